// A second module of the small device under another name and code, so that tests can load two
// modules into one process.
#include "framework/host/device_module.h"
#include "tests/framework/host/tinydevice/tiny_device.h"

namespace {
const qm::DeviceDescriptor kTwinDescriptor = [] {
  qm::DeviceDescriptor d = qm::tiny::kDescriptor;
  d.pluginName = "Twin";
  d.displayName = "Tiny Twin";
  d.subCategory = "Fx|EQ";
  d.deviceCode = qm::FourCC("Twin");
  return d;
}();
}  // namespace

QM_DEVICE_MODULE(qm::tiny::Core, kTwinDescriptor, qm::tiny::kParams, qm::tiny::kDspParams)
