#pragma once
// The two-strip compressor. Each host frame is split into two sub-samples by a polyphase
// half-band; per sub-sample both strips (as the two lanes of one value) run the input stage and
// detector, then their gain computers, then the gain stage and the wet/dry mix. The sub-samples
// are joined again, DC-blocked, crossfaded with the bypass path and decoded from M/S. While the
// controls rest, frames run in chunks, one stage over the whole chunk before the next.
//
// Outputs: 0 and 1 audio; 2 and 3 the strips' gain reduction in dB; 4 the distortion indicator
// in percent. Runs on the audio thread only.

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
  };

  // The glided controls of both strips as lanes, rebuilt only when a setting or glide moves.
  struct LaneControls {
    Stereo inputGain, audioHighPass, mix, off;
    dsp::TanhKnee ceilings[2];
    DetectorSwitches detector;
    GainStageControls gainStage;
  };

  // One sub-sample after the input stage and the detector.
  struct Front {
    Stereo dry;  // the interpolated sub-sample, for the wet/dry mix
    InputStage::Output input;
    StripLevels levels[2];
    Stereo ripple, meanSquare;
  };

  // Both strips' gain computers after one sub-sample.
  struct Reduction {
    Stereo fastDb, slowDb;
  };

  static constexpr int kChunk = 64;

  // What one pass leaves for the next, frame by frame over a chunk; [f][s] is frame f, sub-sample s.
  struct Chunk {
    StereoModeSwitch mode[kChunk];  // as it stood in each frame
    Stereo dry[kChunk];
    Stereo inputNoise[kChunk][2], outputNoise[kChunk][2];
    Front front[kChunk][2];
    Reduction reduction[kChunk][2];
    Stereo totalReductionDb[kChunk][2];
    Stereo wet[kChunk][2];  // after the wet/dry mix
  };

  void UpdateControls(double sampleRate);
  void UpdateLaneControls();
  void RunSplits(const double* const* inputs, int offset, int n);
  void RunInputs(int n);
  void RunDetectors(int n);
  void RunGainComputers(int n);
  void RunReductionSums(double* const* outputs, int offset, int n);
  void RunAmplifiers(double* const* outputs, int offset, int n);
  void RunJoins(double* const* outputs, int offset, int n);
  // One sub-sample of each pass, inline in its loop so that the lanes stay in registers.
  [[gnu::always_inline]] void RunInput(Front& front, Stereo inputNoise);
  [[gnu::always_inline]] void RunDetector(Front& front);
  [[gnu::always_inline]] Reduction RunGainComputers(const Front& front, double sideOffsetDb);
  [[gnu::always_inline]] Stereo RunReductionSum(const Front& front, const Reduction& reduction);
  [[gnu::always_inline]] Stereo RunAmplifier(const Front& front, Stereo totalReductionDb, Stereo outputNoise, bool first);
  double DistortionMeter() const;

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
  ReductionSum mReductionSum;
  AmplifierModel mAmplifier;
  Stereo mMeterHoldDb;
  dsp::HalfbandDecimator<4, Stereo> mDecimator;
  dsp::DcBlocker<Stereo> mDcBlocker;

  const StripSettings* mSettings[2] = {nullptr, nullptr};
  bool mImageLink = false;
  Params mParamsSeen{};
  bool mControlsAtRest = false;  // nothing moved in the last update
  bool mControlsMoved = true;
  LaneControls mLanes{};
  Chunk mChunk{};
};

}  // namespace qm::corvin
