#pragma once
// The two-channel compressor as a plug-in: its host parameters, the DSP parameters they feed and
// the device's constants. The first six parameters are channel 1's, the next six channel 2's;
// the calibration settings (Ref Level to Clip Level) are kept from automation.

#include <array>
#include <string>

#include "devices/pellan/dsp/core.h"
#include "framework/host/device_plugin.h"

namespace qm::pellan {

enum ParamIndex {
  kThresholdL,
  kCompressionL,
  kOutputGainL,
  kInputL,
  kMixL,
  kHighPassL,
  kThresholdR,
  kCompressionR,
  kOutputGainR,
  kInputR,
  kMixR,
  kHighPassR,
  kNoise,
  kMeter,
  kCompMode,
  kMonitor,
  kRefLevel,
  kReleaseRate,
  kAttackRate,
  kGrAttack,
  kKneeWidth,
  kVcaH2,
  kVcaH3,
  kClipLevel,
  kInLevel,
  kOutLevel,
  kNumParams
};

inline constexpr int kNumDspParams = static_cast<int>(kDspStateNames.size());
// One UI group per panel control; none is named, none starts hidden.
inline constexpr int kNumUiGroups = 27;

extern const DeviceDescriptor kDescriptor;
extern const ParamSpec<Params> kParams[kNumParams];
extern const std::array<DspParamRow<Params>, kNumDspParams> kDspParams;

// Display texts of the calibration settings.
void FormatDbPerSec(double value, std::string& text);
void FormatMs(double value, std::string& text);
void FormatFixed5(double value, std::string& text);
void FormatDbu(double value, std::string& text);

using Pellan = Device<Core>;

}  // namespace qm::pellan
