#pragma once
// The two-strip compressor. Each host frame is split into two sub-samples by a polyphase
// half-band, run through input stage, detector, gain computer and gain stage per strip, mixed with
// the dry signal, and joined again; then DC blocking, the bypass crossfade and M/S decoding.
//
// Outputs: 0 and 1 audio; 2 and 3 the strips' gain reduction in dB; 4 the distortion indicator
// in percent. Runs on the audio thread only.

#include <cstdint>

#include "devices/corvin/dsp/detector.h"
#include "devices/corvin/dsp/gain_computer.h"
#include "devices/corvin/dsp/gain_stage.h"
#include "devices/corvin/dsp/input_stage.h"
#include "devices/corvin/dsp/params.h"
#include "devices/corvin/dsp/rate_constants.h"
#include "devices/corvin/dsp/stereo_mode.h"
#include "devices/corvin/dsp/strip_glides.h"
#include "devices/corvin/dsp/strip_settings.h"
#include "framework/dsp/allpass.h"
#include "framework/dsp/cached_design.h"
#include "framework/dsp/dc_blocker.h"
#include "framework/dsp/glide.h"
#include "framework/dsp/noise.h"

namespace qm::corvin {

class Core {
 public:
  static constexpr int kNumOutputs = 5;

  Params params;

  void Init();
  void Reset();
  void Perform(const double* const* inputs, double* const* outputs, int frames, double sampleRate);

 private:
  struct Strip {
    dsp::CachedDesign<StripKnobs, StripSettings> settings;
    StripGlides glides;
    GainComputer gainComputer;
    ReductionSum reductionSum;
    AmplifierModel amplifier;
    double meterHoldDb = 0.0;
  };

  void UpdateControls(double sampleRate);
  Stereo ProcessSubSample(Stereo dry, bool first);
  void WriteMeters(double* const* outputs, int n) const;

  RateConstants mRate;
  double mHeadroomParam = -1e9;  // the last `p_hr` seen
  double mHeadroomTarget = 12.59;
  dsp::Glide<double> mHeadroom{12.59};
  dsp::LcgNoise mNoise;
  StereoModeSwitch mStereoMode;
  dsp::HalfbandInterpolator<4, Stereo> mInterpolator;
  InputStage mInput;
  Detector mDetector;
  Strip mStrips[2];
  dsp::HalfbandDecimator<4, Stereo> mDecimator;
  dsp::DcBlocker<Stereo> mDcBlocker;

  // Per-frame views of the two strips' settings and glides.
  const StripSettings* mSettings[2] = {nullptr, nullptr};
  bool mImageLink = false;
};

}  // namespace qm::corvin
