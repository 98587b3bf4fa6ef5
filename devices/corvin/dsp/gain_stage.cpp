#include "devices/corvin/dsp/gain_stage.h"

#include <algorithm>
#include <cmath>

#include "devices/corvin/dsp/lanes.h"
#include "framework/dsp/fast_math.h"

namespace qm::corvin {
namespace {

constexpr double kDbToNepers = 0.1151292546497023;  // ln(10) / 20
constexpr double kClipFlagPositive = 14.2 * 1.12;
constexpr double kClipFlagNegative = -16.25 * 1.12;
constexpr double kCubicLimit = 10.78;
constexpr double kCubicCeiling = 5.445;
constexpr double kCubicSoftness = 0.1;

// Output noise, uniform within +/-2.51e-5 on the raised level.
double OutputNoise(std::uint32_t u) { return static_cast<double>(u >> 8) * 2.9921531677246094e-12 - 2.51e-5; }

double Sign(double x) { return x > 0.0 ? 1.0 : (x < 0.0 ? -1.0 : 0.0); }

}  // namespace

double ReductionSum::Process(double fastDb, double slowDb, double levelDb, double meanSquare, double british,
                             const StripSettings& s, const RateConstants& c) {
  const double follower = mSlowFollower.Step(fastDb, c.slowFollowerShare);
  double britishDb = 0.0;
  if (british != 0.0) {
    const double x = levelDb - (s.curve.britishThresholdDb() + 8.0);
    britishDb = (x + std::sqrt(x * x + 4.0)) * british * 0.125;
  }
  double total = fastDb + slowDb + britishDb + 0.5 * british * std::max(fastDb - follower, 0.0);

  const double rmsDb = LevelDb(meanSquare * 2.0 > 0.0 ? std::sqrt(2.0 * meanSquare) : 0.0);
  mRmsDb = mRmsDb + (rmsDb > mRmsDb ? c.levelRiseShare : c.levelFallShare) * (rmsDb - mRmsDb);
  const double above = mRmsDb - 25.0;
  const double relief = (std::sqrt(above * above + 16.0) + above) * s.levelReductionFactor * 0.165;
  total = std::max(total - std::min(relief, total / 2.0), 0.0);
  return total;
}

double AmplifierModel::Process(double e, double ceilingResidual, double reductionDb, double ripple,
                               std::uint32_t noise, const AmplifierControls& k, const StripSettings& s,
                               const RateConstants& c, bool trackResidual) {
  mAudioPeak = std::max(mAudioPeak * c.audioPeakDecay, std::fabs(e));

  const double gz = reductionDb * (1.0 + s.rippleDepth * ripple);
  const double gain = gz == 0.0 ? 1.0 : dsp::Exp(-gz * kDbToNepers);
  const double y = gain * e;
  const double yc = std::clamp(y, -25.0, 25.0);
  const double gc = std::min(gz, 30.0);
  const double b = k.british, d2 = k.distortion2, d3 = k.distortion3;

  double a = (std::min(gc, 12.0) * 1e-4 + k.evenOrder) * y * yc;
  if (b != 0.0) {
    const double u = y / (1.0 + 0.0069 * y * y);
    const double wb = s.harmonicWeight;
    a += 0.0016 * wb * b * (u * u * y - 0.35 * y * u) + 0.0009599999999999999 * wb * b * gc * y * u -
         5.9999999999999995e-05 * wb * b * gc * y * u * u;
  }
  if (gz > 0.0) {
    const double base = s.distortionBase;
    const double amount = base + d2 * (s.distortion2Amount - base) + d3 * (s.distortion3Amount - base);
    if (amount != 0.0) {
      const double knee = s.distortionKnee + d3 * (s.distortionKnee3 - s.distortionKnee);
      const double w = e / std::max(mAudioPeak, 1e-5);
      const double fade = gz > knee ? dsp::Exp(-std::max(gz - knee, 0.0) / (9.0 - 3.0 * d3)) : 1.0;
      a -= (w * w - 0.5) * dsp::Pow(gz, 0.45) * 0.0013 * amount * y * fade;
    }
  }
  double z = trackResidual ? gain * ceilingResidual + a : 0.0;
  a = a + y;

  if (d2 != 0.0 || d3 != 0.0) {
    const double hY = std::clamp(gz / 2.0, 0.0, 1.0);
    const double p = 1.0 / (1.0 + mAudioPeak * mAudioPeak * 0.006944444444444444);
    const double ec = std::clamp(e, -60.0, 60.0);
    const double ea = std::min(std::fabs(e), 60.0);
    const double gzr = std::clamp(gz / 12.0, 0.0, 1.0);
    const double t = -(yc * yc) * d2 * 3.15e-4 * a + d3 * 5.011e-4 * hY * p * a * ec * ea -
                     yc * (d3 * 0.015313 + d2 * 0.003694) * gzr * a + ec * (d3 * 0.002098 + d2 * 0.003544) * hY * p * a +
                     (d2 * 2.61e-4 + d3 * 9e-4) * a * yc;
    a = a + t;
    z = z + t;
    // Distortion 3 crossfades into a cubic stage with a soft, slightly asymmetric ceiling.
    const double v = std::clamp(a, -kCubicLimit, kCubicLimit);
    double cubic = v - 0.002865 * v * v * v;
    const double threshold = kCubicCeiling * (1.0 - 0.002 * Sign(cubic));
    if (std::fabs(cubic) > threshold) cubic = dsp::TanhKnee{threshold, threshold + kCubicSoftness}(cubic);
    const double change = (cubic - a) * d3;
    a = a + change;
    z = z + change;
  }

  const double ac = std::clamp(a, -25.0, 25.0);
  const double t3 = -2.52e-4 * a * ac * ac;
  a = a + t3;
  z = z + t3;
  const double clipped = kClipper(a);
  z = z + (clipped - a);
  a = clipped;

  const double o = k.outputGain * a;
  const double ob = kClipper(o);
  mClipFlag = (o > kClipFlagPositive || o < kClipFlagNegative) ? 1.0 : mClipFlag * c.clipDecay;
  const double out = ob + OutputNoise(noise);
  if (trackResidual) {
    const double rz = k.outputGain * z + (ob - o);
    mResidualMean = mResidualMean + c.residualMeanShare * (rz - mResidualMean);
    const double q = rz - mResidualMean;
    const double share = c.statisticsShare;
    mResidualSquare = mResidualSquare + share * (q * q - mResidualSquare);
    mOutputResidual = mOutputResidual + share * (out * q - mOutputResidual);
    mOutputSquare = mOutputSquare + share * (out * out - mOutputSquare);
  }
  return out;
}

double AmplifierModel::DistortionPercent() const {
  const double power = 1e-6 + mOutputSquare;
  const double v = std::max((mResidualSquare - mOutputResidual * mOutputResidual / power) / power, 0.0);
  return (v > 0.0 && mOutputSquare >= 0.01) ? 100.0 * std::sqrt(v) : 0.0;
}

}  // namespace qm::corvin
