#pragma once
// The two-strip levelling amplifier as a plug-in: its 20 host parameters (slice A and the
// device-wide controls, then slice B's copies "R/S" 12 to 17, then the side-chain controls), the
// DSP parameters they feed, the device's constants and its class.

#include <array>
#include <string>

#include "devices/lumisk/dsp/core.h"
#include "framework/host/device_plugin.h"

namespace qm::lumisk {

enum ParamIndex {
  kPower, kMeter, kSlope, kMix, kEmphasis, kPeakReduction, kGain, kStereo, kInTrim, kOutTrim, kLinkLR, kLinkMS,
  kGainB, kPeakReductionB, kSlopeB, kEmphasisB, kInTrimB, kOutTrimB, kSideThreshold, kScHpf,
  kNumParams
};

// jsui indexes of the panel: 24 for strip 1, the same plus 24 for strip 2.
inline constexpr int kStripUi = 24;
inline constexpr int kNumUi = 2 * kStripUi;

extern const DeviceDescriptor kDescriptor;
extern const ParamSpec<Params> kParams[kNumParams];
extern const std::array<DspParamRow<Params>, kNumDspParams> kDspParams;


// The link that the core runs with: the link of the stereo mode the host values select.
inline bool EffectiveLink(const double* hostValues) {
  return (hostValues[kStereo] > 0.5 ? hostValues[kLinkMS] : hostValues[kLinkLR]) > 0.5;
}

// The plug-in. The host values reach their DSP parameters as they stand, except the two slopes,
// which the core counts from 1, and the link, which follows the host's links in every block, so
// an offline render right after a restore already runs with the restored link.
class Lumisk final : public Device<Core> {
 public:
  Lumisk() : Device<Core>(kDescriptor, kParams, kDspParams) {}

 protected:
  void CoreApplyHostValues(const double* hostValues) override;
};

}  // namespace qm::lumisk
