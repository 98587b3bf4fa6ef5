#pragma once
// The dual-section bus compressor as a plug-in: its 53 host parameters (section a "L/M" 0 to 20,
// section b "R/S" 21 to 41 in the same order, then the shared ones), the DSP parameters they
// feed unchanged, and the device's constants.

#include <array>
#include <string>

#include "devices/tessaly/dsp/core.h"
#include "framework/host/device_plugin.h"

namespace qm::tessaly {

// Section a's controls; section b's are the same plus kSectionParamCount.
enum SectionParam {
  kThresh, kMakeUp, kAutoGain, kAttack, kAtkMod, kRelease, kRelMod, kRatio, kMix, kCompIn, kScHpf, kScFreq,
  kScGain, kScLpf, kScListen, kSaturation, kSatPosition, kSatMix, kOdd, kEven, kTone
};
enum SharedParam {
  kMode = 2 * kSectionParamCount, kBalance, kWidth, kHeadroom, kInput, kOutput, kInOutLink, kHq, kBypass, kLink,
  kAdvanced, kNumParams
};
static_assert(kNumParams == 53 && kBypass + 1 == kNumDspParams);

inline constexpr int kNumUi = 58;

extern const DeviceDescriptor kDescriptor;
extern const std::array<ParamSpec<Params>, kNumParams> kParams;
extern const std::array<DspParamRow<Params>, kNumDspParams> kDspParams;

// Section gains and thresholds ("10.0 dB"); the side-chain frequencies show through FormatHz.
void FormatDb(double value, std::string& text);

// The plug-in. "Link" decides whether the patch mirrors a section change onto its twin, so when
// the host changes it, the patch hears it before any other change of the same idle pass: a
// section moved in the pass that turns Link off never reaches its twin.
class Tessaly final : public Device<Core> {
 public:
  Tessaly() : Device<Core>(kDescriptor, kParams, kDspParams) {}
  void OnIdle() override;
};

}  // namespace qm::tessaly
