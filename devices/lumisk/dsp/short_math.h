#pragma once
// Exponential, logarithm and tanh with a short dependency chain, for the cell's feedback loop:
// every sub-sample the cell's gain feeds the detector, whose envelope sets the next gain through
// a tanh, an exponential and a power, so the loop runs only as fast as their latency allows. Small
// tables split off most of the argument; short polynomials do the rest. They agree with the
// framework's versions to about 1e-15 relative (e^x - 1 and tanh just above 0, and powers with a
// large exponent, to about 1e-14) and fall back to them at the range ends.

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "framework/dsp/fast_math.h"

namespace qm::lumisk::shortmath {

struct Tables {
  std::array<double, 64> exp2;      // 2^(j/64)
  std::array<double, 128> inverse;  // 1 / c_j, c_j the middle of the j-th 1/128 of [1, 2)
  std::array<double, 128> logInverse;  // ln of the above
};
// Made before main; no static object may use them while being constructed.
extern const Tables kTables;

inline constexpr double kRoundMagic = 6755399441055744.0;  // 1.5 * 2^52: adding it rounds to an integer
inline constexpr double kExpScale = 92.33248261689366;     // 64 / ln 2
inline constexpr double kLn2By64Hi = 0.01083042469326756;   // ln 2 / 64, its upper 32 bits
inline constexpr double kLn2By64Lo = 2.9815858269852933e-12;
inline constexpr double kLn2Hi = 6.93147180369123816490e-01;
inline constexpr double kLn2Lo = 1.90821492927058770002e-10;

namespace detail {
// e^x as scale (1 + p): scale = 2^(n/64) exactly, p = e^r - 1 for the remainder r.
struct SplitExp {
  double scale, p;
};
inline SplitExp Split(double x) {
  const double shifted = x * kExpScale + kRoundMagic;
  const double n = shifted - kRoundMagic;  // the nearest integer to 64 x / ln 2
  const double r = (x - n * kLn2By64Hi) - n * kLn2By64Lo;  // |r| <= ln 2 / 128
  // The low mantissa bits of `shifted` hold n + 2^51: its low six bits pick 2^(j/64), the rest is
  // the power of two, added straight into the table value's exponent.
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(shifted) & 0x000FFFFFFFFFFFFFull;
  const std::uint64_t power = ((bits >> 6) - (std::uint64_t{1} << 45)) << 52;
  const double scale = std::bit_cast<double>(std::bit_cast<std::uint64_t>(kTables.exp2[bits & 63]) + power);
  const double r2 = r * r;
  const double high = (1.0 / 2.0 + r * (1.0 / 6.0)) + r2 * (1.0 / 24.0 + r * (1.0 / 120.0));
  return {scale, r + r2 * high};
}
}  // namespace detail

inline double Exp(double x) {
  if (!(x > -708.0 && x < 709.0)) return dsp::Exp(x);
  const detail::SplitExp e = detail::Split(x);
  return e.scale + e.scale * e.p;
}

// e^x - 1 without cancellation near 0, for |x| < 709.
inline double Expm1(double x) {
  const detail::SplitExp e = detail::Split(x);
  return (e.scale - 1.0) + e.scale * e.p;
}

inline double Log(double x) {
  if (!(x >= 2.2250738585072014e-308 && x <= 1.7976931348623157e308)) return dsp::Log(x);
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  const double exponent = static_cast<double>(static_cast<int>(bits >> 52) - 1023);
  const std::uint64_t j = (bits >> 45) & 127;
  const double m = std::bit_cast<double>((bits & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
  const Tables& tables = kTables;
  const double r = m * tables.inverse[j] - 1.0;  // |r| < 1/256
  const double r2 = r * r;
  const double r4 = r2 * r2;
  const double a = -1.0 / 2.0 + r * (1.0 / 3.0);
  const double b = -1.0 / 4.0 + r * (1.0 / 5.0);
  const double c = -1.0 / 6.0 + r * (1.0 / 7.0);
  const double log1p = r + r2 * ((a + r2 * b) + r4 * c);
  return exponent * kLn2Hi + ((log1p - tables.logInverse[j]) + exponent * kLn2Lo);
}

// x^y for x > 0.
inline double Pow(double x, double y) { return Exp(y * Log(x)); }

// x^p for one fixed p and a normal positive x, without a logarithm: x = 2^e m splits into a table
// of 2^(e p), a table of c_j^p for the nearest of 128 points c_j to m, and a short binomial series
// of (m / c_j)^p.
class FixedPower {
 public:
  explicit FixedPower(double p);

  double operator()(double x) const {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const std::uint64_t j = (bits >> 45) & 127;
    const double m = std::bit_cast<double>((bits & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
    const double scale = mExponentPower[bits >> 52] * mCentrePower[j];
    const double r = m * kTables.inverse[j] - 1.0;  // |r| < 1/256
    const double r2 = r * r;
    const double series = r * (mSeries[0] + r * mSeries[1]) + r2 * r * ((mSeries[2] + r * mSeries[3]) + r2 * mSeries[4]);
    return scale + scale * series;
  }

 private:
  std::array<double, 2048> mExponentPower;  // by biased exponent: 2^((e - 1023) p)
  std::array<double, 128> mCentrePower;
  std::array<double, 5> mSeries;            // binomial coefficients of (1 + r)^p, from r^1
};

// tanh |x| = (e^2|x| - 1) / (e^2|x| + 1), with no branch on the size of x; beyond 22 it is 1.
inline double TanhOfMagnitude(double x) {
  const double a = std::fabs(x);
  const double e = Expm1(2.0 * (a < 22.0 ? a : 22.0));
  return e / (e + 2.0);
}

// tanh |x| from 128 Taylor polynomials of degree 12 on [0, 8), one for each 1/16 about its middle
// (the first about 0, so that small arguments keep their relative accuracy): an index, a load and
// a polynomial instead of an exponential and a division. Beyond 8 it takes the exponential form.
class TanhTable {
 public:
  TanhTable();

  double operator()(double x) const {
    const double a = std::fabs(x);
    if (!(a < kEnd)) return TanhOfMagnitude(a);
    const Segment& s = mSegments[static_cast<int>(a * kPerUnit)];
    const double d = a - s.centre;
    const double d2 = d * d;
    const double d4 = d2 * d2;
    const double d8 = d4 * d4;
    const double* c = s.c;
    const double low = ((c[0] + c[1] * d) + (c[2] + c[3] * d) * d2) + ((c[4] + c[5] * d) + (c[6] + c[7] * d) * d2) * d4;
    const double high = ((c[8] + c[9] * d) + (c[10] + c[11] * d) * d2) + c[12] * d4;
    return low + high * d8;
  }

  static constexpr double kEnd = 8.0;
  static constexpr double kPerUnit = 16.0;

 private:
  struct Segment {
    double centre;
    double c[13];
  };
  std::array<Segment, 128> mSegments;
};

}  // namespace qm::lumisk::shortmath
