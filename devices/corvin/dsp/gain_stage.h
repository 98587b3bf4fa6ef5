#pragma once
// The gain stage of both strips (as lanes) at the oversampled rate: the total gain reduction, then
// the amplifier model that applies it (an even-order term growing with reduction, British
// harmonics, a reduction-dependent term, the two distortion modes, a third-order term and
// asymmetric soft clippers around the output gain) with the output noise. Alongside, the
// non-linear residual is tracked for the distortion indicator.

#include <algorithm>
#include <cmath>

#include "devices/corvin/dsp/lanes.h"
#include "devices/corvin/dsp/rate_constants.h"
#include "framework/dsp/fast_math.h"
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
  [[gnu::always_inline]] Stereo Process(Stereo fastDb, Stereo slowDb, Stereo levelDb, Stereo meanSquare,
                                        const GainStageControls& k, const RateConstants& c);
  void FlushDecayed() { mSlowFollower.value = FlushBelow(mSlowFollower.value, 1e-12); }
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
  // frame. Inline, as every stage of the sample loop, so that the two lanes stay in registers on
  // every target.
  [[gnu::always_inline]] Stereo Process(Stereo audio, Stereo ceilingResidual, Stereo reductionDb, Stereo ripple,
                                        Stereo noise, const GainStageControls& k, const RateConstants& c,
                                        bool trackResidual);

  // Per strip: 100 while the output clips, else the RMS of the residual part not correlated with
  // the output, relative to the output, in percent.
  Stereo DistortionPercent() const;
  void FlushDecayed() { mClipFlag = FlushBelow(mClipFlag, 1e-12); }
  void Reset() { *this = {}; }

 private:
  static constexpr double kDbToNepers = 0.1151292546497023;  // ln(10) / 20
  static constexpr double kClipFlagPositive = 14.2 * 1.12;
  static constexpr double kClipFlagNegative = -16.25 * 1.12;
  static constexpr double kCubicLimit = 10.78;
  static constexpr double kCubicCeiling = 5.445;
  static constexpr double kCubicSoftness = 0.1;
  static constexpr AsymmetricClipper kClipper{};
  static const dsp::PowerLaw kReductionLaw;  // how the reduction-dependent term grows with Gz

  // Gz^0.45 for Gz > 0; the two-lane table form gives the same values.
  static double ReductionPower(double gz);
  // Both lanes inside the clipper's linear part pass unchanged.
  static Stereo Clip(Stereo x) { return BothAtMost(dsp::Abs(x), kClipper.positive.knee) ? x : dsp::PerLane(x, kClipper); }
  static double Sign(double x) { return x > 0.0 ? 1.0 : (x < 0.0 ? -1.0 : 0.0); }

  [[gnu::always_inline]] Stereo DistortionModes(Stereo a, Stereo e, Stereo yc, Stereo gz, const GainStageControls& k,
                                                Stereo& z) const;

  Stereo mAudioPeak;
  Stereo mClipFlag;
  Stereo mResidualMean;
  Stereo mResidualSquare;   // Sqq
  Stereo mOutputResidual;   // Soq
  Stereo mOutputSquare;     // Soo
};

inline Stereo ReductionSum::Process(Stereo fastDb, Stereo slowDb, Stereo levelDb, Stereo meanSquare,
                             const GainStageControls& k, const RateConstants& c) {
  const Stereo follower = mSlowFollower.Step(fastDb, c.slowFollowerShare);
  // A strip out of British mode adds exactly 0 here.
  Stereo britishDb;
  if (AnyNonZero(k.british)) {
    const Stereo x = levelDb - (k.britishThresholdDb + 8.0);
    britishDb = (x + Sqrt(x * x + 4.0)) * k.british * 0.125;
  }
  Stereo total = fastDb + slowDb + britishDb + 0.5 * k.british * dsp::Max(fastDb - follower, Stereo(0.0));

  const Stereo rmsDb = LevelDb(dsp::SelectGreater(meanSquare * 2.0, 0.0, Sqrt(2.0 * meanSquare), 0.0));
  const Stereo share = dsp::SelectGreater(rmsDb, mRmsDb, c.levelRiseShare, c.levelFallShare);
  mRmsDb = mRmsDb + share * (rmsDb - mRmsDb);
  const Stereo above = mRmsDb - 25.0;
  const Stereo relief = (Sqrt(above * above + 16.0) + above) * k.levelReductionFactor * 0.165;
  return dsp::Max(total - dsp::Min(relief, total / 2.0), Stereo(0.0));
}

inline Stereo AmplifierModel::Process(Stereo e, Stereo ceilingResidual, Stereo reductionDb, Stereo ripple, Stereo noise,
                               const GainStageControls& k, const RateConstants& c, bool trackResidual) {
  mAudioPeak = dsp::Max(mAudioPeak * c.audioPeakDecay, dsp::Abs(e));

  const Stereo gz = reductionDb * (1.0 + k.rippleDepth * ripple);
  const Stereo gain = Exp(-gz * kDbToNepers);
  const Stereo y = gain * e;
  const Stereo yc = Clamp(y, -25.0, 25.0);
  const Stereo gc = dsp::Min(gz, Stereo(30.0));

  Stereo a = (dsp::Min(gc, Stereo(12.0)) * 1e-4 + k.evenOrder) * y * yc;
  if (AnyNonZero(k.british)) {
    const Stereo u = y / (1.0 + 0.0069 * y * y);
    const Stereo wb = k.harmonicWeight, b = k.british;
    a += 0.0016 * wb * b * (u * u * y - 0.35 * y * u) + 0.0009599999999999999 * wb * b * gc * y * u -
         5.9999999999999995e-05 * wb * b * gc * y * u * u;
  }
  // The reduction-dependent term, in a lane only while that strip reduces; elsewhere it is 0.
  const bool reduces[2] = {gz[0] > 0.0 && k.reductionAmount[0] != 0.0, gz[1] > 0.0 && k.reductionAmount[1] != 0.0};
  if (reduces[0] || reduces[1]) {
    const Stereo w = e / dsp::Max(mAudioPeak, Stereo(1e-5));
    // Lane by lane where one strip does not reduce (its term is 0) or Gz is too small for the table.
    const Stereo power = reduces[0] && reduces[1] && detail::BothNormal(gz)
                             ? kReductionLaw(gz)
                             : Stereo(reduces[0] ? ReductionPower(gz[0]) : 0.0, reduces[1] ? ReductionPower(gz[1]) : 0.0);
    double fade[2];
    for (int i = 0; i < 2; ++i) {
      const double over = gz[i] - k.reductionKneeDb[i];
      fade[i] = over > 0.0 ? dsp::Exp(-std::max(over, 0.0) / k.reductionFadeDb[i]) : 1.0;
    }
    a -= (w * w - 0.5) * power * 0.0013 * k.reductionAmount * y * Stereo(fade[0], fade[1]);
  }
  Stereo z = trackResidual ? gain * ceilingResidual + a : Stereo(0.0);
  a = a + y;
  if (AnyNonZero(k.distortion2) || AnyNonZero(k.distortion3)) a = DistortionModes(a, e, yc, gz, k, z);

  const Stereo ac = Clamp(a, -25.0, 25.0);
  const Stereo t3 = -2.52e-4 * a * ac * ac;
  a = a + t3;
  z = z + t3;
  const Stereo clipped = Clip(a);
  z = z + (clipped - a);
  a = clipped;

  const Stereo o = k.outputGain * a;
  const Stereo ob = Clip(o);
  const auto clipping = (o.v > kClipFlagPositive) | (o.v < kClipFlagNegative);
  mClipFlag = Stereo(clipping ? Stereo(1.0).v : mClipFlag.v * c.clipDecay);
  const Stereo out = ob + noise;
  if (trackResidual) {
    const Stereo rz = k.outputGain * z + (ob - o);
    mResidualMean = mResidualMean + c.residualMeanShare * (rz - mResidualMean);
    const Stereo q = rz - mResidualMean;
    const double share = c.statisticsShare;
    mResidualSquare = mResidualSquare + share * (q * q - mResidualSquare);
    mOutputResidual = mOutputResidual + share * (out * q - mOutputResidual);
    mOutputSquare = mOutputSquare + share * (out * out - mOutputSquare);
  }
  return out;
}

// Distortion 2 and 3 add level- and reduction-dependent terms; distortion 3 also crossfades into
// a cubic stage with a soft, slightly asymmetric ceiling. A lane with neither mode adds 0.
inline Stereo AmplifierModel::DistortionModes(Stereo a, Stereo e, Stereo yc, Stereo gz, const GainStageControls& k,
                                       Stereo& z) const {
  const Stereo d2 = k.distortion2, d3 = k.distortion3;
  const Stereo hY = Clamp(gz / 2.0, 0.0, 1.0);
  const Stereo p = 1.0 / (1.0 + mAudioPeak * mAudioPeak * 0.006944444444444444);
  const Stereo ec = Clamp(e, -60.0, 60.0);
  const Stereo ea = dsp::Min(dsp::Abs(e), Stereo(60.0));
  const Stereo gzr = Clamp(gz / 12.0, 0.0, 1.0);
  const Stereo t = -(yc * yc) * d2 * 3.15e-4 * a + d3 * 5.011e-4 * hY * p * a * ec * ea -
                   yc * (d3 * 0.015313 + d2 * 0.003694) * gzr * a + ec * (d3 * 0.002098 + d2 * 0.003544) * hY * p * a +
                   (d2 * 2.61e-4 + d3 * 9e-4) * a * yc;
  a = a + t;
  z = z + t;
  const Stereo cubic = dsp::PerLane(Clamp(a, -kCubicLimit, kCubicLimit), [](double v) {
    const double c = v - 0.002865 * v * v * v;
    const double threshold = kCubicCeiling * (1.0 - 0.002 * Sign(c));
    return std::fabs(c) > threshold ? dsp::TanhKnee{threshold, threshold + kCubicSoftness}(c) : c;
  });
  const Stereo change = (cubic - a) * d3;
  z = z + change;
  return a + change;
}

inline Stereo AmplifierModel::DistortionPercent() const {
  using Lanes = Stereo::Lanes;
  const Lanes square = mOutputSquare.v, power = 1e-6 + square, residual = mOutputResidual.v;
  const Lanes excess = (mResidualSquare.v - residual * residual / power) / power;
  const Stereo v(excess < 0.0 ? Stereo(0.0).v : excess);
  const Lanes percent = (v.v > 0.0) & (square >= 0.01) ? (100.0 * dsp::Sqrt(v)).v : Stereo(0.0).v;
  const Lanes clip = mClipFlag.v > 0.5 ? Stereo(100.0).v : Stereo(0.0).v;
  return Stereo(clip < percent ? percent : clip);
}

}  // namespace qm::corvin
