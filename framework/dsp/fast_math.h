#pragma once
// Inline exponential, logarithm and friends for the sample loops. They agree with the standard
// library to a few parts in 1e16 and cost a fraction of the MinGW run-time's calls, so both
// targets get the same speed. Both reduce their argument to a 128-entry table and a short
// polynomial, keeping the dependent chain short. Parameter designs outside the sample loop may keep
// using <cmath>.

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "framework/dsp/fast_math_tables.h"

namespace qm::dsp {

namespace detail {
inline constexpr double kRoundingShift = 6755399441055744.0;  // 1.5 * 2^52
inline constexpr double kTableOverLn2 = 184.6649652337873;    // 128 / ln 2
inline constexpr double kLn2OverTableHi = 0x1.62e42fef00000p-8;  // ln 2 / 128, upper 33 bits
inline constexpr double kLn2OverTableLo = 0x1.473de6af278edp-41;
inline constexpr double kLn2Hi = 0x1.62e42fee00000p-1;           // ln 2, upper 32 bits
inline constexpr double kLn2Lo = 0x1.a39ef35793c76p-33;
inline constexpr double kInvLn10 = 0.43429448190325182765;

// 2^k for an integer k in the normal range.
inline double PowerOfTwo(std::int64_t k) { return std::bit_cast<double>(static_cast<std::uint64_t>(k + 1023) << 52); }

// ln(1 + f) for |f| < 1/64 by its series, where the table path would cancel.
inline double Log1pNearZero(double f) {
  double p = -1.0 / 12.0;
  p = p * f + 1.0 / 11.0;
  p = p * f - 1.0 / 10.0;
  p = p * f + 1.0 / 9.0;
  p = p * f - 1.0 / 8.0;
  p = p * f + 1.0 / 7.0;
  p = p * f - 1.0 / 6.0;
  p = p * f + 1.0 / 5.0;
  p = p * f - 1.0 / 4.0;
  p = p * f + 1.0 / 3.0;
  p = p * f - 0.5;
  return f + f * f * p;
}
}  // namespace detail

[[gnu::always_inline]] inline double Exp(double x) {
  if (!(x < 709.782712893384)) return x != x ? x : std::numeric_limits<double>::infinity();
  if (x < -745.1332191019412) return 0.0;
  // x = (n / 128) ln 2 + r with n rounded to the nearest integer (by adding and removing 1.5 * 2^52;
  // the default rounding mode holds on every thread that runs a core), so |r| <= ln 2 / 256.
  const double n = (x * detail::kTableOverLn2 + detail::kRoundingShift) - detail::kRoundingShift;
  const double r = (x - n * detail::kLn2OverTableHi) - n * detail::kLn2OverTableLo;
  const auto ni = static_cast<std::int64_t>(n);
  const double scale = detail::kExp2Fraction[ni & (detail::kTableSize - 1)];
  const std::int64_t e = ni >> detail::kTableBits;  // floor division: arithmetic shift
  // e^r - 1 to degree 5, in two halves that run side by side.
  const double r2 = r * r;
  const double p = r + r2 * (0.5 + r * (1.0 / 6.0)) + (r2 * r2) * (1.0 / 24.0 + r * (1.0 / 120.0));
  const double m = scale + scale * p;
  if (e < -1021) return m * detail::PowerOfTwo(e + 600) * detail::PowerOfTwo(-600);
  if (e > 1022) return m * detail::PowerOfTwo(e - 2) * 4.0;
  return m * detail::PowerOfTwo(e);
}

[[gnu::always_inline]] inline double Log(double x) {
  if (!(x > 0.0)) return x == 0.0 ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN();
  if (x == std::numeric_limits<double>::infinity()) return x;
  if (std::fabs(x - 1.0) < 0.015625) return detail::Log1pNearZero(x - 1.0);
  std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  std::int64_t exponent = 0;
  if (bits < (std::uint64_t{1} << 52)) {  // subnormal: scale into the normal range first
    bits = std::bit_cast<std::uint64_t>(x * 18014398509481984.0);  // 2^54
    exponent = -54;
  }
  // x = m 2^e with m in [0.6875, 1.375): subtracting the pattern of 0.6875 lines the intervals up.
  constexpr std::uint64_t kRangeStart = 0x3FE6000000000000ull;
  const std::uint64_t shifted = bits - kRangeStart;
  const int i = static_cast<int>((shifted >> (52 - detail::kTableBits)) & (detail::kTableSize - 1));
  exponent += static_cast<std::int64_t>(shifted) >> 52;
  const double m = std::bit_cast<double>(bits - (shifted & 0xFFF0000000000000ull));
  // ln m = ln c + ln(1 + r) for the centre c of m's interval, r = (m - c) / c, |r| < 1/256.
  const double r = (m - detail::kLogCentre[i]) * detail::kLogInverseCentre[i];
  const double r2 = r * r;
  const double p = r - 0.5 * r2 + (r2 * r) * (1.0 / 3.0 - 0.25 * r) + (r2 * r2 * r) * (0.2 - r * (1.0 / 6.0) + r2 * (1.0 / 7.0));
  const double e = static_cast<double>(exponent);
  return (e * detail::kLn2Hi + detail::kLogOfCentre[i]) + (p + e * detail::kLn2Lo);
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
