#pragma once
// The two-strip limiter as a plug-in: its host parameters, the DSP parameters they feed and the
// device's constants. Strip 1's own controls are the plain names, strip 2's the names ending in
// "R"; the shared controls act on both strips, and "Strip Link" makes strip 2 follow strip 1.

#include <string>

#include "devices/amberlin/dsp/core.h"
#include "framework/host/device_plugin.h"

namespace qm::amberlin {

enum ParamIndex {
  kStereoMode, kStereoLink, kModel, kMeter, kRatio4, kRatio3, kRatio2, kRatio1,
  kHeadroom, kSideThresh, kMix, kRelease, kAttack, kOutput, kInput, kOutTrim, kInTrim,
  kStripLink, kRatio4R, kRatio3R, kRatio2R, kRatio1R, kReleaseR, kAttackR, kOutputR, kInputR,
  kScHpf,
  kNumParams
};

extern const DeviceDescriptor kDescriptor;
extern const ParamSpec<Params> kParams[kNumParams];
extern const DspParamRow<Params> kDspParams[kNumDspParams];

using Amberlin = Device<Core>;

}  // namespace qm::amberlin
