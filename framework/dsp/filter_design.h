/*
 * Turns a frequency, a sharpness and a gain into plain coefficient sets, and can read a set back
 * as a response in dB. The second-order designs share one path: Warp derives the angle terms, the
 * design forms six raw coefficients, and Normalised divides them by a0. The first-order designs
 * rest on a single tangent and write their sets directly. Nothing here keeps state, so a design
 * can be redone while the filter that uses it keeps its memory. Inputs are not checked: q and
 * sampleRate must be above 0, and frequency between 0 and sampleRate / 2.
 */
#pragma once
// Filter designs that fill IirCoefficients: the second-order audio-equaliser forms (bilinear
// transform with frequency pre-warping, a0 normalised to 1) and first-order bilinear sections.
// Frequencies in Hz, gains in dB.

#include <cmath>
#include <complex>
#include <numbers>

#include "framework/dsp/iir.h"

namespace qm::dsp {

namespace detail {
inline BiquadCoefficients Normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
  BiquadCoefficients c;
  c.b = {b0 / a0, b1 / a0, b2 / a0};
  c.a = {1.0, a1 / a0, a2 / a0};
  return c;
}
// Within those limits sin(w) is positive, so alpha is too, which keeps a0 above 0 and the poles
// inside the unit circle. At a quarter of the sample rate w is pi/2, giving cosW near 0 and alpha
// = 1 / (2q).
struct Warp {
  double cosW, alpha;
  Warp(double frequency, double q, double sampleRate) {
    const double w = 2.0 * std::numbers::pi * frequency / sampleRate;
    cosW = std::cos(w);
    alpha = std::sin(w) / (2.0 * q);
  }
};
}  // namespace detail

inline BiquadCoefficients DesignLowPass(double frequency, double q, double sampleRate) {
  const detail::Warp w(frequency, q, sampleRate);
  // The numerator sums to 2 (1 - cosW), the same as the denominator, so the gain at 0 Hz is 1.
  const double b1 = 1.0 - w.cosW;
  return detail::Normalised(b1 / 2.0, b1, b1 / 2.0, 1.0 + w.alpha, -2.0 * w.cosW, 1.0 - w.alpha);
}

inline BiquadCoefficients DesignHighPass(double frequency, double q, double sampleRate) {
  const detail::Warp w(frequency, q, sampleRate);
  const double b1 = -(1.0 + w.cosW);
  return detail::Normalised(-b1 / 2.0, b1, -b1 / 2.0, 1.0 + w.alpha, -2.0 * w.cosW, 1.0 - w.alpha);
}

// Band-pass with 0 dB at the centre.
inline BiquadCoefficients DesignBandPass(double frequency, double q, double sampleRate) {
  const detail::Warp w(frequency, q, sampleRate);
  return detail::Normalised(w.alpha, 0.0, -w.alpha, 1.0 + w.alpha, -2.0 * w.cosW, 1.0 - w.alpha);
}

inline BiquadCoefficients DesignPeaking(double frequency, double q, double gainDb, double sampleRate) {
  const detail::Warp w(frequency, q, sampleRate);
  // The divisor is 40 because amp multiplies alpha above and divides it below, so the centre gain
  // is amp squared: 12 dB gives amp of about 1.995 and a gain of about 3.98. Negating gainDb swaps
  // numerator and denominator, so a cut undoes an equal boost.
  const double amp = std::pow(10.0, gainDb / 40.0);
  return detail::Normalised(1.0 + w.alpha * amp, -2.0 * w.cosW, 1.0 - w.alpha * amp, 1.0 + w.alpha / amp,
                            -2.0 * w.cosW, 1.0 - w.alpha / amp);
}

// Shelves with quality q (1/sqrt(2) is the steepest without overshoot).
inline BiquadCoefficients DesignLowShelf(double frequency, double q, double gainDb, double sampleRate) {
  const detail::Warp w(frequency, q, sampleRate);
  const double amp = std::pow(10.0, gainDb / 40.0);
  const double root = 2.0 * std::sqrt(amp) * w.alpha;
  // The gain is amp squared at 0 Hz and 1 at half the sample rate.
  return detail::Normalised(amp * ((amp + 1.0) - (amp - 1.0) * w.cosW + root),
                            2.0 * amp * ((amp - 1.0) - (amp + 1.0) * w.cosW),
                            amp * ((amp + 1.0) - (amp - 1.0) * w.cosW - root),
                            (amp + 1.0) + (amp - 1.0) * w.cosW + root, -2.0 * ((amp - 1.0) + (amp + 1.0) * w.cosW),
                            (amp + 1.0) + (amp - 1.0) * w.cosW - root);
}

inline BiquadCoefficients DesignHighShelf(double frequency, double q, double gainDb, double sampleRate) {
  const detail::Warp w(frequency, q, sampleRate);
  const double amp = std::pow(10.0, gainDb / 40.0);
  const double root = 2.0 * std::sqrt(amp) * w.alpha;
  // The low shelf mirrored in frequency: cosW changes sign throughout, and so do the two middle
  // coefficients.
  return detail::Normalised(amp * ((amp + 1.0) + (amp - 1.0) * w.cosW + root),
                            -2.0 * amp * ((amp - 1.0) + (amp + 1.0) * w.cosW),
                            amp * ((amp + 1.0) + (amp - 1.0) * w.cosW - root),
                            (amp + 1.0) - (amp - 1.0) * w.cosW + root, 2.0 * ((amp - 1.0) - (amp + 1.0) * w.cosW),
                            (amp + 1.0) - (amp - 1.0) * w.cosW - root);
}

// First-order sections by the bilinear transform with pre-warping: t = tan(pi f / fs).
inline FirstOrderCoefficients DesignFirstOrderLowPass(double frequency, double sampleRate) {
  const double t = std::tan(std::numbers::pi * frequency / sampleRate);
  FirstOrderCoefficients c;
  // At a quarter of the sample rate t is 1, giving b = {0.5, 0.5} and a[1] = 0.
  c.b = {t / (1.0 + t), t / (1.0 + t)};
  c.a = {1.0, (t - 1.0) / (1.0 + t)};
  return c;
}

inline FirstOrderCoefficients DesignFirstOrderHighPass(double frequency, double sampleRate) {
  const double t = std::tan(std::numbers::pi * frequency / sampleRate);
  FirstOrderCoefficients c;
  // With the low-pass of the same frequency the numerators add up to the shared denominator, so
  // the two outputs sum to the input.
  c.b = {1.0 / (1.0 + t), -1.0 / (1.0 + t)};
  c.a = {1.0, (t - 1.0) / (1.0 + t)};
  return c;
}

// The all-pass coefficient (t - 1) / (t + 1) of a first-order all-pass with its 90-degree point at
// `frequency`.
inline double FirstOrderAllpassCoefficient(double frequency, double sampleRate) {
  const double t = std::tan(std::numbers::pi * frequency / sampleRate);
  return (t - 1.0) / (t + 1.0);
}

// The magnitude of a filter's response at `frequency`, in dB.
template <int N>
double MagnitudeDb(const IirCoefficients<N>& c, double frequency, double sampleRate) {
  const std::complex<double> zInv = std::polar(1.0, -2.0 * std::numbers::pi * frequency / sampleRate);
  std::complex<double> num = 0.0, den = 0.0, power = 1.0;
  for (int k = 0; k <= N; ++k) {
    num += c.b[k] * power;
    // The filters never read a[0], so 1 stands in for whatever it holds.
    den += (k == 0 ? 1.0 : c.a[k]) * power;
    power *= zInv;
  }
  // A zero of the response gives minus infinity, as for a high-pass at 0 Hz.
  return 20.0 * std::log10(std::abs(num / den));
}

}  // namespace qm::dsp
