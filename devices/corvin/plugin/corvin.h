#pragma once
// The two-strip compressor as a plug-in: its host parameters, the DSP parameters they feed and
// the device's constants. Strip 1's settings are the first side, strip 2's the side "R"; the
// shared settings act on both.

#include "devices/corvin/dsp/core.h"
#include "framework/host/device_plugin.h"

namespace qm::corvin {

enum ParamIndex {
  kStereoMode, kJumper, kSideThreshold, kMix, kHeadroom, kPower, kBritish, kImageLink, kBypass, kAudio,
  kDetector, kRatio, kOutput, kRelease, kAttack, kInput,
  kMixR, kBritishR, kBypassR, kAudioR, kDetectorR, kRatioR, kOutputR, kReleaseR, kAttackR, kInputR,
  kSliceView, kSliceLink,
  kNumParams
};

extern const DeviceDescriptor kDescriptor;
extern const ParamSpec<Params> kParams[kNumParams];
extern const DspParamRow<Params> kDspParams[kNumDspParams];

using Corvin = Device<Core>;

}  // namespace qm::corvin
