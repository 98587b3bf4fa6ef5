#pragma once
// Inline exponential, logarithm and friends for the sample loops. They agree with the standard
// library to a few parts in 1e16 and cost a fraction of the MinGW run-time's calls, so both
// targets get the same speed. Both reduce their argument to a 128-entry table and a short
// polynomial, keeping the dependent chain short; each has a two-lane form that works on both
// channels of a Stereo value at once. Parameter designs outside the sample loop may keep using
// <cmath>.

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "framework/dsp/fast_math_tables.h"
#include "framework/dsp/stereo.h"

namespace qm::dsp {

namespace detail {
inline constexpr double kRoundingShift = 6755399441055744.0;  // 1.5 * 2^52
inline constexpr double kTableOverLn2 = 184.6649652337873;    // 128 / ln 2
inline constexpr double kLn2OverTableHi = 0x1.62e42fef00000p-8;  // ln 2 / 128, upper 33 bits
inline constexpr double kLn2OverTableLo = 0x1.473de6af278edp-41;
inline constexpr double kLn2Hi = 0x1.62e42fee00000p-1;           // ln 2, upper 32 bits
inline constexpr double kLn2Lo = 0x1.a39ef35793c76p-33;
inline constexpr double kInvLn10 = 0.43429448190325182765;
// Logarithms split the mantissa range [0.6875, 1.375), which starts at this bit pattern.
inline constexpr std::uint64_t kLogRangeStart = 0x3FE6000000000000ull;
inline constexpr std::uint64_t kExponentField = 0xFFF0000000000000ull;
inline constexpr double kExponentMagic = 4503599627370496.0 + 1023.0;  // 2^52 + bias

using Lanes = Stereo::Lanes;
using Bits = std::uint64_t __attribute__((vector_size(16)));
using SignedBits = std::int64_t __attribute__((vector_size(16)));

// e^r - 1 for |r| <= ln 2 / 256, to degree 5 in two halves that run side by side.
template <typename T>
[[gnu::always_inline]] inline T ExpReducedMinusOne(T r) {
  const T r2 = r * r;
  return r + r2 * (0.5 + r * (1.0 / 6.0)) + (r2 * r2) * (1.0 / 24.0 + r * (1.0 / 120.0));
}

// ln(1 + r) for -1/256 <= r < 1/128, to degree 8 in Estrin's order.
template <typename T>
[[gnu::always_inline]] inline T Log1pReduced(T r) {
  const T r2 = r * r;
  const T r4 = r2 * r2;
  return r + r2 * (-0.5 + r * (1.0 / 3.0)) + r4 * ((-0.25 + r * 0.2) + r2 * (-1.0 / 6.0 + r * (1.0 / 7.0)) + r4 * -0.125);
}
}  // namespace detail

namespace detail {
// e^x as a fraction f in [1, 2) times (1 + p) and a whole number of octaves: e^x = f (1 + p) 2^octaves.
struct ExpParts {
  double fraction, p;
  std::int64_t octaves;
};
[[gnu::always_inline]] inline ExpParts ExpReduce(double x) {
  // x = (n / 128) ln 2 + r with n rounded to the nearest integer (by adding and removing 1.5 * 2^52;
  // the default rounding mode holds on every thread that runs a core), so |r| <= ln 2 / 256.
  const double shifted = x * kTableOverLn2 + kRoundingShift;
  const auto n = static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(shifted) - std::bit_cast<std::uint64_t>(kRoundingShift));
  const double nd = shifted - kRoundingShift;
  const double r = (x - nd * kLn2OverTableHi) - nd * kLn2OverTableLo;
  return {kExp2Fraction[n & (kTableSize - 1)], ExpReducedMinusOne(r), n >> kTableBits};
}
}  // namespace detail

// e^x for -708 < x < 709, without range checks.
[[gnu::always_inline]] inline double ExpFinite(double x) {
  const detail::ExpParts e = detail::ExpReduce(x);
  // The whole octaves go straight into the fraction's exponent field.
  const double scale = std::bit_cast<double>(std::bit_cast<std::uint64_t>(e.fraction) + (static_cast<std::uint64_t>(e.octaves) << 52));
  return scale + scale * e.p;
}

// e^x on each lane, -708 < x < 709, without range checks.
[[gnu::always_inline]] inline Stereo ExpFinite(Stereo x) {
  using namespace detail;
  const Lanes shifted = x.v * kTableOverLn2 + kRoundingShift;
  const Bits n = std::bit_cast<Bits>(shifted) - std::bit_cast<std::uint64_t>(kRoundingShift);
  const Lanes nd = shifted - kRoundingShift;
  const Lanes r = (x.v - nd * kLn2OverTableHi) - nd * kLn2OverTableLo;
  const Bits fraction =
      std::bit_cast<Bits>(Lanes{kExp2Fraction[n[0] & (kTableSize - 1)], kExp2Fraction[n[1] & (kTableSize - 1)]});
  const Bits octaves = std::bit_cast<Bits>(std::bit_cast<SignedBits>(n) >> kTableBits) << 52;
  const Lanes scale = std::bit_cast<Lanes>(fraction + octaves);
  return Stereo(scale + scale * ExpReducedMinusOne(r));
}

[[gnu::always_inline]] inline double Exp(double x) {
  if (x > -708.0 && x < 709.0) return ExpFinite(x);
  if (!(x < 709.782712893384)) return x != x ? x : std::numeric_limits<double>::infinity();
  if (x < -745.1332191019412) return 0.0;
  // The edges of the range: scale in two steps, so that a subnormal result is rounded once.
  const detail::ExpParts e = detail::ExpReduce(x);
  const double m = e.fraction + e.fraction * e.p;
  auto power = [](std::int64_t k) { return std::bit_cast<double>(static_cast<std::uint64_t>(k + 1023) << 52); };
  return e.octaves < 0 ? m * power(e.octaves + 600) * power(-600) : m * power(e.octaves - 2) * 4.0;
}

// e^x - 1, keeping its relative accuracy near 0 (to about 4e-14 just beyond ln 2 / 256, where the
// table's rounding shows against the small result; closer in, to a few parts in 1e16).
[[gnu::always_inline]] inline double Expm1(double x) {
  if (!(x > -708.0 && x < 709.0)) return x < 0.0 ? -1.0 : Exp(x);
  const detail::ExpParts e = detail::ExpReduce(x);
  const double scale = std::bit_cast<double>(std::bit_cast<std::uint64_t>(e.fraction) + (static_cast<std::uint64_t>(e.octaves) << 52));
  return (scale - 1.0) + scale * e.p;
}

// ln x for finite normal x > 0, without checks.
[[gnu::always_inline]] inline double LogNormal(double x) {
  using namespace detail;
  // x = m 2^e with m in [0.6875, 1.375): subtracting the pattern of 0.6875 lines the intervals up.
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  const std::uint64_t shifted = bits - kLogRangeStart;
  const int i = static_cast<int>((shifted >> (52 - kTableBits)) & (kTableSize - 1));
  const double e = static_cast<double>(static_cast<std::int64_t>(shifted) >> 52);
  const double m = std::bit_cast<double>(bits - (shifted & kExponentField));
  // ln m = ln c + ln(1 + r) for the centre c of m's interval, r = (m - c) / c.
  const double r = (m - kLogCentre[i]) * kLogInverseCentre[i];
  return (e * kLn2Hi + kLogOfCentre[i]) + (Log1pReduced(r) + e * kLn2Lo);
}

// ln x on each lane, finite normal x > 0, without checks.
[[gnu::always_inline]] inline Stereo LogNormal(Stereo x) {
  using namespace detail;
  const Bits bits = std::bit_cast<Bits>(x.v);
  const Bits shifted = bits - kLogRangeStart;
  const auto i0 = static_cast<int>((shifted[0] >> (52 - kTableBits)) & (kTableSize - 1));
  const auto i1 = static_cast<int>((shifted[1] >> (52 - kTableBits)) & (kTableSize - 1));
  // The signed exponent as an exact double: (e + bias) placed in the mantissa of 2^52, less both.
  const Bits biased = std::bit_cast<Bits>((std::bit_cast<SignedBits>(shifted) >> 52) + 1023);
  const Lanes e = std::bit_cast<Lanes>(biased | 0x4330000000000000ull) - kExponentMagic;
  const Lanes m = std::bit_cast<Lanes>(bits - (shifted & kExponentField));
  const Lanes r = (m - Lanes{kLogCentre[i0], kLogCentre[i1]}) * Lanes{kLogInverseCentre[i0], kLogInverseCentre[i1]};
  return Stereo((e * kLn2Hi + Lanes{kLogOfCentre[i0], kLogOfCentre[i1]}) + (Log1pReduced(r) + e * kLn2Lo));
}

[[gnu::always_inline]] inline double Log(double x) {
  if (x >= std::numeric_limits<double>::min() && x < std::numeric_limits<double>::infinity()) return LogNormal(x);
  if (x > 0.0 && x < std::numeric_limits<double>::infinity()) return LogNormal(x * 18014398509481984.0) - 37.42994775023705;  // subnormal: x 2^54
  if (x == 0.0) return -std::numeric_limits<double>::infinity();
  return x > 0.0 ? x : std::numeric_limits<double>::quiet_NaN();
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

// tanh with a short dependent chain, for feedback loops that wait on it: 257 Taylor polynomials
// of degree 7 on [0, 8), one about each multiple of 1/32 (the first about 0, so that small
// arguments keep their relative accuracy), in the distance u from that point in 1/32 steps. The
// point is found by rounding, so the distance is ready early, and the table read overlaps the
// first products; an index, a load and a short polynomial replace an exponential and a division.
// Beyond 8 it takes the exponential form. About 2e-15 relative.
class TanhTable {
 public:
  TanhTable() {
    // The k-th derivative of tanh is a polynomial P_k in t = tanh: P_0 = t, P_(k+1) = P_k' (1 - t^2).
    long double derivative[kDegree + 1][kDegree + 3] = {};
    derivative[0][1] = 1.0L;
    for (int k = 0; k < kDegree; ++k) {
      for (int n = 1; n <= k + 1; ++n) {
        const long double slope = n * derivative[k][n];  // d/dt of t^n
        derivative[k + 1][n - 1] += slope;
        derivative[k + 1][n + 1] -= slope;
      }
    }
    for (int j = 0; j < kSegments; ++j) {
      const long double t = std::tanh(static_cast<long double>(j) / kPerUnit);
      long double factorial = 1.0L, step = 1.0L;
      for (int k = 0; k <= kDegree; ++k) {
        if (k > 0) factorial *= k, step /= kPerUnit;
        long double value = 0.0L;
        for (int n = kDegree + 2; n >= 0; --n) value = value * t + derivative[k][n];
        mSegments[j].c[k] = static_cast<double>(value / factorial * step);
      }
    }
  }

  // One table for every user; made on first use.
  static const TanhTable& Shared() {
    static const TanhTable table;
    return table;
  }

  // tanh |x|.
  [[gnu::always_inline]] double OfMagnitude(double x) const {
    const double a = std::fabs(x);
    if (!(a < kEnd)) {
      const double e = Expm1(2.0 * (a < 22.0 ? a : 22.0));
      return e / (e + 2.0);
    }
    // The nearest point j / 32 by adding and removing 1.5 * 2^52, whose low bits then hold j.
    const double steps = a * kPerUnit;
    const double shifted = steps + detail::kRoundingShift;
    const auto j = std::bit_cast<std::uint64_t>(shifted) - std::bit_cast<std::uint64_t>(detail::kRoundingShift);
    const double u = steps - (shifted - detail::kRoundingShift);  // |u| <= 1/2, exact
    const double* c = mSegments[j].c;
    const double u2 = u * u;
    const double u4 = u2 * u2;
    const double low = (c[0] + c[1] * u) + (c[2] + c[3] * u) * u2;
    const double high = (c[4] + c[5] * u) + (c[6] + c[7] * u) * u2;
    return low + high * u4;
  }

  double operator()(double x) const { return std::copysign(OfMagnitude(x), x); }

 private:
  static constexpr int kDegree = 7;
  static constexpr double kPerUnit = 32.0;
  static constexpr double kEnd = 8.0;
  static constexpr int kSegments = 257;  // up to the point 8, nearest to the last arguments
  struct alignas(64) Segment {
    double c[kDegree + 1];  // Taylor coefficients in u
  };
  std::array<Segment, kSegments> mSegments;
};

// gain x^p for one fixed p and gain and a normal positive x, without a logarithm: x = 2^e m splits
// into a table of 2^(e p), a table of gain c_j^p for the nearest of 128 points c_j in [1, 2) to m,
// and a short binomial series of (m / c_j)^p. About 1e-15 relative for |p| <= 1.
class PowerLaw {
 public:
  explicit PowerLaw(double p, double gain = 1.0) {
    const long double power = p;
    for (int biased = 0; biased < 2048; ++biased) {
      mExponentPower[biased] = static_cast<double>(std::exp2(static_cast<long double>(biased - 1023) * power));
    }
    for (int j = 0; j < 128; ++j) {
      mInverseCentre[j] = 1.0 / (1.0 + (j + 0.5) / 128.0);
      mCentrePower[j] = static_cast<double>(gain * std::pow(1.0L / static_cast<long double>(mInverseCentre[j]), power));
    }
    long double coefficient = 1.0L;
    for (int k = 1; k <= 5; ++k) {
      coefficient = coefficient * (power - (k - 1)) / k;
      mSeries[k - 1] = static_cast<double>(coefficient);
    }
  }

  [[gnu::always_inline]] double operator()(double x) const {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const std::uint64_t j = (bits >> 45) & 127;
    const double m = std::bit_cast<double>((bits & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
    const double scale = mExponentPower[bits >> 52] * mCentrePower[j];
    const double r = m * mInverseCentre[j] - 1.0;  // |r| < 1/256
    const double r2 = r * r;
    const double series = r * (mSeries[0] + r * mSeries[1]) + r2 * r * ((mSeries[2] + r * mSeries[3]) + r2 * mSeries[4]);
    return scale + scale * series;
  }

  // Both lanes at once, each a normal positive x; the same steps, so the same values as lane by lane.
  [[gnu::always_inline]] Stereo operator()(Stereo x) const {
    using Bits = detail::Bits;
    using Lanes = detail::Lanes;
    const Bits bits = std::bit_cast<Bits>(x.v);
    const Bits j = (bits >> 45) & 127;
    const Bits biased = bits >> 52;
    const Lanes m = std::bit_cast<Lanes>((bits & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
    const Lanes scale = Lanes{mExponentPower[biased[0]], mExponentPower[biased[1]]} * Lanes{mCentrePower[j[0]], mCentrePower[j[1]]};
    const Lanes r = m * Lanes{mInverseCentre[j[0]], mInverseCentre[j[1]]} - 1.0;
    const Lanes r2 = r * r;
    const Lanes series = r * (mSeries[0] + r * mSeries[1]) + r2 * r * ((mSeries[2] + r * mSeries[3]) + r2 * mSeries[4]);
    return Stereo(scale + scale * series);
  }

 private:
  std::array<double, 2048> mExponentPower;  // by biased exponent: 2^((e - 1023) p)
  std::array<double, 128> mInverseCentre;   // 1 / c_j
  std::array<double, 128> mCentrePower;     // gain c_j^p
  std::array<double, 5> mSeries;            // binomial coefficients of (1 + r)^p, from r^1
};

}  // namespace qm::dsp
