#pragma once
// The preamplifier and equaliser as a plug-in: its host parameters, the DSP parameters they feed
// and the device's constants. Every DSP parameter has a host parameter, written unscaled.

#include "devices/sarrow/dsp/core.h"
#include "framework/host/device_plugin.h"

namespace qm::sarrow {

enum ParamIndex {
  kNoise, kOutput, kPhase, kEq, kHighPass, kLfGain, kLfFreq, kMidGain, kMidFreq, kHfGain, kGain,
  kNumParams
};

inline constexpr int kNumDspParams = static_cast<int>(kDspParamNames.size());

extern const DeviceDescriptor kDescriptor;
extern const ParamSpec<Params> kParams[kNumParams];
extern const DspParamRow<Params> kDspParams[kNumDspParams];

using Sarrow = Device<Core>;

}  // namespace qm::sarrow
