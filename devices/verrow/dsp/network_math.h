#pragma once
// The small arithmetic of the network designs. The designs are fitted and factored numerically,
// and the fits of higher order are badly conditioned, so every operation here rounds exactly as
// written: complex values are plain pairs, never std::complex (whose products and quotients
// take other paths), and the guards return the fixed values the designs expect.

#include <cmath>
#include <limits>

namespace qm::verrow {

inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kTwoPiKilo = 6283.185307179586;  // 2 pi 1000: the designs work in kHz

struct Complex {
  double re = 0.0, im = 0.0;
};

inline Complex Add(Complex a, Complex b) { return {a.re + b.re, a.im + b.im}; }
inline Complex Sub(Complex a, Complex b) { return {a.re - b.re, a.im - b.im}; }
inline Complex Mul(Complex a, Complex b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
inline Complex Conj(Complex a) { return {a.re, -a.im}; }

// sqrt(a^2 + b^2), 0 unless the sum is above 0.
inline double Magnitude(double a, double b) {
  const double sum = a * a + b * b;
  return sum > 0.0 ? std::sqrt(sum) : 0.0;
}
inline double Magnitude(Complex a) { return Magnitude(a.re, a.im); }

// (a + jb) / (c + jd); 0 when the divisor is 0.
inline Complex Div(Complex n, Complex d) {
  const double den = d.re * d.re + d.im * d.im;
  if (den == 0.0) return {};
  return {(d.re * n.re + d.im * n.im) / den, (d.re * n.im - d.im * n.re) / den};
}

// Only the infinities count as not finite; a not-a-number passes.
inline bool NotInfinite(double a) { return std::fabs(a) != std::numeric_limits<double>::infinity(); }

inline double Clip01(double a) { return a >= 0.0 ? (a > 1.0 ? 1.0 : a) : 0.0; }
inline double AtLeastMilli(double a) { return a >= 0.001 ? a : 0.001; }
inline double MagAtLeastMilli(double a) { return std::fabs(a) >= 0.001 ? a : 0.001; }

// lo when a is not at least lo (also not-a-number), hi when a is not below hi.
inline double Clamp(double a, double lo, double hi) {
  if (!(a >= lo)) return lo;
  if (!(a < hi)) return hi;
  return a;
}

// A selector's entry: the value rounded half up, limited to 0 .. n - 1.
inline int Position(double a, int n) {
  const double p = std::floor(a + 0.5);
  if (!(p >= 0.0)) return 0;
  if (p > n - 1) return n - 1;
  return static_cast<int>(p);
}

inline double SafeSqrt(double a) { return a > 0.0 ? std::sqrt(a) : 0.0; }

// The largest level difference in dB that a zero and a pole make between 0.02 and 20 kHz; a
// complex root stands for its conjugate pair too. 1e300 where the two cannot be compared.
double PoleZeroDeviation(Complex zero, Complex pole);

}  // namespace qm::verrow
