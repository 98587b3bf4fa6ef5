#pragma once
// Inline exponential, logarithm and friends for the sample loops. They agree with the standard
// library to about 1e-15 relative (Pow to about 1e-13 for large results) and cost a fraction of
// the MinGW run-time's calls, so both targets get the same speed. Parameter designs outside the
// sample loop may keep using <cmath>.

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace qm::dsp {

namespace detail {
inline constexpr double kLn2Hi = 6.93147180369123816490e-01;  // ln 2, upper bits
inline constexpr double kLn2Lo = 1.90821492927058770002e-10;  // ln 2, the rest
inline constexpr double kInvLn2 = 1.44269504088896338700e+00;
inline constexpr double kInvLn10 = 0.43429448190325182765;

// 2^k for an integer k in the normal range.
inline double PowerOfTwo(int k) { return std::bit_cast<double>(static_cast<std::uint64_t>(k + 1023) << 52); }
}  // namespace detail

inline double Exp(double x) {
  if (!(x < 709.782712893384)) return x != x ? x : std::numeric_limits<double>::infinity();
  if (x < -745.1332191019412) return 0.0;
  // x = k ln2 + r with |r| <= ln2 / 2, then e^r by its Taylor series to degree 13.
  const double k = std::nearbyint(x * detail::kInvLn2);
  const double r = (x - k * detail::kLn2Hi) - k * detail::kLn2Lo;
  double p = 1.0 / 6227020800.0;
  p = p * r + 1.0 / 479001600.0;
  p = p * r + 1.0 / 39916800.0;
  p = p * r + 1.0 / 3628800.0;
  p = p * r + 1.0 / 362880.0;
  p = p * r + 1.0 / 40320.0;
  p = p * r + 1.0 / 5040.0;
  p = p * r + 1.0 / 720.0;
  p = p * r + 1.0 / 120.0;
  p = p * r + 1.0 / 24.0;
  p = p * r + 1.0 / 6.0;
  p = p * r + 0.5;
  p = p * r * r + r;
  const double er = 1.0 + p;
  const int ki = static_cast<int>(k);
  if (ki < -1021) return er * detail::PowerOfTwo(ki + 600) * detail::PowerOfTwo(-600);
  if (ki > 1023) return er * detail::PowerOfTwo(ki - 1) * 2.0;
  return er * detail::PowerOfTwo(ki);
}

inline double Log(double x) {
  if (!(x > 0.0)) return x == 0.0 ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN();
  if (x == std::numeric_limits<double>::infinity()) return x;
  std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  int exponent = 0;
  if (bits < (std::uint64_t{1} << 52)) {  // subnormal: scale into the normal range first
    x *= 18014398509481984.0;               // 2^54
    bits = std::bit_cast<std::uint64_t>(x);
    exponent = -54;
  }
  exponent += static_cast<int>(bits >> 52) - 1023;
  double m = std::bit_cast<double>((bits & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);  // [1, 2)
  if (m > 1.4142135623730951) {
    m *= 0.5;
    ++exponent;
  }
  // ln m = 2 atanh(s) with s = (m - 1) / (m + 1), |s| <= 0.1716.
  const double f = m - 1.0;
  const double s = f / (m + 1.0);
  const double s2 = s * s;
  double p = 1.0 / 23.0;
  p = p * s2 + 1.0 / 21.0;
  p = p * s2 + 1.0 / 19.0;
  p = p * s2 + 1.0 / 17.0;
  p = p * s2 + 1.0 / 15.0;
  p = p * s2 + 1.0 / 13.0;
  p = p * s2 + 1.0 / 11.0;
  p = p * s2 + 1.0 / 9.0;
  p = p * s2 + 1.0 / 7.0;
  p = p * s2 + 1.0 / 5.0;
  p = p * s2 + 1.0 / 3.0;
  // 2 atanh(s) = f - s f + 2 s^3 p(s^2): keeps the leading term exact.
  const double logM = f - s * f + 2.0 * s * s2 * p;
  const double e = static_cast<double>(exponent);
  return e * detail::kLn2Hi + (logM + e * detail::kLn2Lo);
}

inline double Log10(double x) { return Log(x) * detail::kInvLn10; }

// x^y for x > 0 (0 and negative bases take the standard library's path).
inline double Pow(double x, double y) {
  if (!(x > 0.0) || x == std::numeric_limits<double>::infinity()) return std::pow(x, y);
  return Exp(y * Log(x));
}

// 10^(dB / 20): decibels to a gain factor.
inline double DbToGain(double db) { return Exp(db * 0.11512925464970229); }
// 20 log10(gain): a gain factor to decibels.
inline double GainToDb(double gain) { return Log(gain) * 8.685889638065035; }

inline double Tanh(double x) {
  const double a = std::fabs(x);
  double t;
  if (a < 0.0625) {
    const double a2 = a * a;
    // Series to a^11: 1 - a^2/3 + 2a^4/15 - 17a^6/315 + 62a^8/2835 - 1382a^10/155925
    double p = -1382.0 / 155925.0;
    p = p * a2 + 62.0 / 2835.0;
    p = p * a2 - 17.0 / 315.0;
    p = p * a2 + 2.0 / 15.0;
    p = p * a2 - 1.0 / 3.0;
    t = a + a * a2 * p;
  } else if (a < 22.0) {
    t = 1.0 - 2.0 / (Exp(2.0 * a) + 1.0);
  } else {
    t = 1.0;
  }
  return x < 0.0 ? -t : t;
}

}  // namespace qm::dsp
