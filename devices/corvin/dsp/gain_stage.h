#pragma once
// The gain stage of both strips (as lanes) at the oversampled rate: the total gain reduction, then
// the amplifier model that applies it (an even-order term growing with reduction, British
// harmonics, a reduction-dependent term, the two distortion modes, a third-order term and
// asymmetric soft clippers around the output gain) with the output noise. Alongside, the
// non-linear residual is tracked for the distortion indicator.

#include "devices/corvin/dsp/lanes.h"
#include "devices/corvin/dsp/rate_constants.h"
#include "framework/dsp/glide.h"
#include "framework/dsp/soft_clip.h"

namespace qm::corvin {

// Per frame, from both strips' settings and glides.
struct GainStageControls {
  // Reduction sum.
  Stereo british;             // b, smoothed
  Stereo britishThresholdDb;  // B
  Stereo levelReductionFactor;
  // Amplifier.
  Stereo rippleDepth;
  Stereo evenOrder;           // even-order weight at no reduction, lower in British mode
  Stereo harmonicWeight;
  Stereo reductionAmount;     // weight of the reduction-dependent term for the current distortion mode
  Stereo reductionKneeDb;     // where that term starts to fade
  Stereo reductionFadeDb;     // and how fast
  Stereo distortion2, distortion3;
  Stereo outputGain;
};

// The sum of the fast and slow reductions, the British extra and a relief that grows with the
// programme's RMS level.
class ReductionSum {
 public:
  Stereo Process(Stereo fastDb, Stereo slowDb, Stereo levelDb, Stereo meanSquare, const GainStageControls& k,
                 const RateConstants& c);
  void FlushDecayed() { mSlowFollower.value = dsp::PerLane(mSlowFollower.value, [](double x) { return dsp::FlushBelow(x, 1e-12); }); }
  void Reset() { *this = {}; }

 private:
  dsp::Glide<Stereo> mSlowFollower;  // of the fast reduction, for the British term
  Stereo mRmsDb;                     // smoothed RMS level
};

// Positive excursions bend into 14.2, negative ones into -16.25.
struct AsymmetricClipper {
  dsp::TanhKnee positive{13.2, 14.2};
  dsp::TanhKnee negative{15.0, 16.25};
  double operator()(double x) const { return x >= 0.0 ? positive(x) : negative(x); }
};

class AmplifierModel {
 public:
  // `trackResidual` is set on the first sub-sample of a frame: the residual statistics run once per
  // frame.
  Stereo Process(Stereo audio, Stereo ceilingResidual, Stereo reductionDb, Stereo ripple, Stereo noise,
                 const GainStageControls& k, const RateConstants& c, bool trackResidual);

  // RMS of the residual part not correlated with the output, relative to the output, in percent.
  double DistortionPercent(int strip) const;
  double ClipFlag(int strip) const { return mClipFlag[strip]; }
  void FlushDecayed() { mClipFlag = dsp::PerLane(mClipFlag, [](double x) { return dsp::FlushBelow(x, 1e-12); }); }
  void Reset() { *this = {}; }

 private:
  Stereo DistortionModes(Stereo a, Stereo e, Stereo yc, Stereo gz, const GainStageControls& k, Stereo& z) const;

  Stereo mAudioPeak;
  Stereo mClipFlag;
  Stereo mResidualMean;
  Stereo mResidualSquare;   // Sqq
  Stereo mOutputResidual;   // Soq
  Stereo mOutputSquare;     // Soo
};

}  // namespace qm::corvin
