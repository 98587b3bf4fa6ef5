#pragma once
// Makes a device's class the one class of its module: include this in exactly one source file of
// the device and write
//
//   QM_DEVICE_MODULE(corvin::Core, corvin::kDescriptor, corvin::kParams, corvin::kDspParams)
//
// at namespace scope outside any namespace.

#include <type_traits>

#include "framework/host/device_plugin.h"
#include "platform/vst3/factory.h"

namespace qm {

template <DspCore Core, class Params = decltype(Core::params)>
vst3::IAudioProcessor* CreateDevice(const DeviceDescriptor& descriptor,
                                    std::type_identity_t<std::span<const ParamSpec<Params>>> params,
                                    std::type_identity_t<std::span<const DspParamRow<Params>>> dspParams) {
  auto* plugin = new Device<Core>(descriptor, params, dspParams);
  if (!plugin->Started()) {
    plugin->release();
    return nullptr;
  }
  return static_cast<vst3::IAudioProcessor*>(plugin);
}

}  // namespace qm

#define QM_DEVICE_MODULE(CoreType, descriptor, params, dspParams)                                              \
  const qm::vst3::ClassRecord& qm::vst3::ModuleClass() {                                                       \
    static const qm::vst3::ClassRecord record{                                                                 \
        qm::vst3::DeviceClassId(qm::FourCC("Qlmr"), (descriptor).deviceCode),                                  \
        qm::kMakerName,                                                                                        \
        (descriptor).displayName,                                                                              \
        (descriptor).subCategory,                                                                              \
        qm::kVersionText,                                                                                      \
        [] { return qm::CreateDevice<CoreType>((descriptor), std::span(params), std::span(dspParams)); }};    \
    return record;                                                                                             \
  }
