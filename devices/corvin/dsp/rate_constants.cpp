/*
 * Turns a sample rate into the coefficients, shares, decays and counts that the per-sample code
 * reads. RateConstants::For works mostly at fs2, twice that rate, and hands fs2 to the filter
 * designers; a few smoothing values use the plain rate. Nothing is kept between calls, so a new
 * rate needs a new result.
 */
#include "devices/corvin/dsp/rate_constants.h"

#include <cmath>
#include <numbers>

#include "framework/dsp/dc_blocker.h"
#include "framework/dsp/filter_design.h"
#include "framework/dsp/glide.h"

namespace qm::corvin {
namespace {

constexpr double kAudioHighPassHz = 60.0;
constexpr double kDetectorHighPassHz = 100.0;
constexpr double kDcBlockerHz = 2.0;

// Band emphasis: a broad +8.376 dB peak at 6.6 kHz, the result scaled by 0.6926 (see the detector).
constexpr double kBandEmphasisRadiansPerSecond = 41449.54515293301;
constexpr double kBandEmphasisHalfInverseQ = 1.557632398753894;  // 1 / (2 Q)
constexpr double kBandEmphasisAmplitude = 1.6195710309550386;   // 10^(dB / 40)

// Third-order Bessel high-pass poles, normalised to the cut-off: s + p1, s^2 + q1 s + q0.
constexpr double kBesselReal = 0.7560464817376972;
constexpr double kBesselLinear = 0.9996333937747979;
constexpr double kBesselConstant = 0.4771929778094528;

// Both sections by the bilinear transform, the cut-off pre-warped.
void DesignBesselHighPass(double cutoffHz, double rate, dsp::FirstOrderCoefficients& first,
                          dsp::BiquadCoefficients& second) {
  const double k = 2.0 * rate;
  // The tangent cancels the bilinear transform's frequency warping, so the corner lands on
  // cutoffHz, which must stay below rate / 2.
  const double w = k * std::tan(std::numbers::pi * cutoffHz / rate);
  const double b0 = k / (kBesselReal * w + k);
  first.b = {b0, -b0};
  first.a = {1.0, (kBesselReal * w - k) / (kBesselReal * w + k)};
  const double k2 = k * k, w2 = w * w;
  const double d = k2 + kBesselLinear * w * k + kBesselConstant * w2;
  const double c0 = k2 / d;
  // A double zero at DC; at half the rate the section's gain is exactly 1.
  second.b = {c0, -2.0 * c0, c0};
  second.a = {1.0, (2.0 * kBesselConstant * w2 - 2.0 * k2) / d, (k2 - kBesselLinear * w * k + kBesselConstant * w2) / d};
}

dsp::BiquadCoefficients DesignBandEmphasis(double rate) {
  const double w = kBandEmphasisRadiansPerSecond / rate;
  const double alpha = std::sin(w) * kBandEmphasisHalfInverseQ;
  const double amp = kBandEmphasisAmplitude;
  const double a0 = 1.0 + alpha / amp;
  dsp::BiquadCoefficients c;
  c.b = {(1.0 + alpha * amp) / a0, -2.0 * std::cos(w) / a0, (1.0 - alpha * amp) / a0};
  // Sharing the middle coefficient keeps the gain at 1 at DC and at half the rate, while the
  // centre reaches amp squared, 2.623 or +8.376 dB.
  c.a = {1.0, c.b[1], (1.0 - alpha / amp) / a0};
  return c;
}

}  // namespace

RateConstants RateConstants::For(double sampleRate) {
  RateConstants c;
  const double fs2 = 2.0 * sampleRate, g = 1.0 / fs2;
  // Arguments are inverse time constants in 1/s: 250.0 means 4 ms.
  const auto share = [g](double perSecond) { return 1.0 - std::exp(-perSecond * g); };
  const auto decay = [g](double perSecond) { return std::exp(-perSecond * g); };
  c.sampleRate = sampleRate;
  c.subSampleRate = fs2;
  c.g = g;
  c.paramShare = dsp::OnePoleShare(50.0, sampleRate);
  c.switchShare = dsp::OnePoleShare(125.0, sampleRate);

  c.meanSquareShare = share(250.0);
  c.peakDecay = decay(83.333333);
  c.heldDecay = decay(250.0);
  c.rippleHighPassPole = decay(188.49555921538757);
  c.rippleLowPassShare = share(628.3185307179587);
  c.heldHoldSubSamples = 0.012 * fs2;
  // Counts stay fractional: at 48 kHz this limit is 115.2, first exceeded at 116.
  c.quietSubSamples = 0.0012 * fs2;

  c.fastHoldSubSamples = 0.003 * fs2;
  // Growths are exp(+g / tau), above 1, because GainComputer::Plan subtracts 1 for its implicit
  // one-pole weight.
  c.growth2ms = std::exp(500.0 * g);
  // With tau at 1000 s the release all but stands still during its hold.
  c.growthHold = std::exp(0.001 * g);
  c.growth3ms = std::exp(333.33333 * g);
  c.slowRiseShare = share(2.0);
  c.slowFallShare = share(2.380952380952381);
  // The memory rises with a 2 s time constant and fades with 12 s.
  c.memoryRiseShare = share(0.5);
  c.memoryFallShare = share(0.083333333);

  c.slowFollowerShare = share(40.0);
  c.levelRiseShare = dsp::OnePoleShare(20.0, sampleRate);
  c.levelFallShare = dsp::OnePoleShare(3.3333333, sampleRate);
  c.meterDecay = decay(16.666667);
  c.audioPeakDecay = decay(50.0);
  c.clipDecay = decay(6.6666667);
  c.residualMeanShare = share(20.0);
  c.statisticsShare = share(12.5);

  c.rampStep = 66.666667 / sampleRate;
  c.dcBlockerPole = dsp::DcBlockerPole(kDcBlockerHz, sampleRate);

  DesignBesselHighPass(kAudioHighPassHz, fs2, c.audioHighPass1, c.audioHighPass2);
  c.detectorHighPass = dsp::DesignFirstOrderHighPass(kDetectorHighPassHz, fs2);
  c.bandEmphasis = DesignBandEmphasis(fs2);
  return c;
}

}  // namespace qm::corvin
