#pragma once
// The programme equaliser as a plug-in: its 20 host parameters, each feeding the DSP parameter of
// the same meaning unchanged (stepped selectors as positions, the core rounds them), the DSP
// parameters in the engine record's order, and the device's constants. `armed` has no host
// parameter: only the patch sets it.

#include <array>
#include <string>

#include "devices/verrow/dsp/core.h"
#include "framework/host/device_plugin.h"

namespace qm::verrow {

enum ParamIndex {
  kInputGain, kLfFrequency, kLfBoost, kLfAtten, kHfFrequency, kHfBandwidth, kHfBoost, kHfAttenFrequency, kHfAtten,
  kOutputGain, kValveStage, kMeLowFreq, kMeLowPeak, kMeMidFreq, kMeMidDip, kMeHighFreq, kMeHighPeak, kMeOutputGain,
  kMeIn, kPeIn,
  kNumParams
};

// One UI group per panel control.
inline constexpr int kNumUi = 22;

extern const DeviceDescriptor kDescriptor;
extern const ParamSpec<Params> kParams[kNumParams];
// In the engine record's order, which is also the dump's.
extern const std::array<DspParamRow<Params>, kNumDspParams> kDspParams;

using Verrow = Device<Core>;

}  // namespace qm::verrow
