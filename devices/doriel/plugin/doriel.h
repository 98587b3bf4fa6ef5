#pragma once
// The stereo bus compressor as a plug-in: its 25 host parameters, the DSP parameters they feed,
// the device's constants and its class.

#include <array>
#include <string>

#include "devices/doriel/dsp/core.h"
#include "framework/host/device_plugin.h"

namespace qm::doriel {

enum ParamIndex {
  kSideThresh, kStereoMode, kOutputStage, kAnalog, kCalibration, kTilt, kMeter, kMix, kBlend, kMakeupGain,
  kGainMode, kBypass, kCompIn, kLinkShape, kLink, kType, kThrust, kKnee, kVariableRelease, kRelease, kRatio,
  kAttack, kThreshold, kSideLevel, kMidLevel,
  kNumParams
};

// DSP outputs: the audio pair, the two needles and the activity lamp.
enum DspOutput { kOutLeft, kOutRight, kNeedleLeft, kNeedleRight, kLamp };

// jsui indexes of the panel: the front plate, the two meters, then one per control.
inline constexpr int kNumUi = 29;

extern const DeviceDescriptor kDescriptor;
extern const ParamSpec<Params> kParams[kNumParams];
extern const std::array<DspParamRow<Params>, kNumDspParams> kDspParams;

// "Variable Release" in ms below a second, else in seconds; "Threshold" in dBu.
void FormatReleaseTime(double value, std::string& text);
void FormatDbu(double value, std::string& text);

// The calibration level in dBu of a "Calibration" position: 12 + 2 per step.
inline double CalibrationDbu(double position) {
  return static_cast<double>(static_cast<long long>(2.0 * static_cast<double>(static_cast<long long>(position)) + 12.0));
}

// The plug-in. Every host value reaches its DSP parameter as it stands, except the calibration
// position, which becomes a level in dBu.
class Doriel final : public Device<Core> {
 public:
  Doriel() : Device<Core>(kDescriptor, kParams, kDspParams) {}

 protected:
  void CoreApplyHostValues(const double* hostValues) override;
};

}  // namespace qm::doriel
