#pragma once
// The tables of the small test device.

#include <span>

#include "framework/host/device_plugin.h"
#include "tests/framework/host/tinydevice/tiny_core.h"

namespace qm::tiny {

enum ParamIndex { kGain, kMode, kView, kNumParams };

extern const DeviceDescriptor kDescriptor;
extern const ParamSpec<Params> kParams[kNumParams];
extern const DspParamRow<Params> kDspParams[3];

using TinyDevice = Device<Core>;

}  // namespace qm::tiny
