#pragma once
// Exponential and logarithm for the solvers' serial chains, where latency rather than throughput
// sets the cost: a 128-entry table and a short polynomial in place of a long series. Both agree
// with the standard library to a few parts in 1e16 over the ranges the channel law uses.

#include <array>
#include <bit>
#include <cstdint>

#include "framework/dsp/stereo.h"

namespace qm::amberlin {

namespace detail {

inline constexpr int kTableBits = 7;
inline constexpr int kTableSize = 1 << kTableBits;

// 2^(j / 128), correctly rounded by the compiler.
inline constexpr std::array<double, kTableSize> kExp2Fractions = [] {
  std::array<double, kTableSize> t{};
  for (int j = 0; j < kTableSize; ++j) t[j] = __builtin_exp2(j / static_cast<double>(kTableSize));
  return t;
}();

// For the mantissa interval [1 + j/128, 1 + (j+1)/128): a centre (1 exactly for the first, so
// that arguments near 1 keep their relative accuracy), its reciprocal and its logarithm.
struct LogCentre {
  double centre, reciprocal, log;
};
inline constexpr std::array<LogCentre, kTableSize> kLogCentres = [] {
  std::array<LogCentre, kTableSize> t{};
  for (int j = 0; j < kTableSize; ++j) {
    const double c = j == 0 ? 1.0 : 1.0 + (j + 0.5) / kTableSize;
    t[j] = {c, 1.0 / c, __builtin_log(c)};
  }
  return t;
}();

inline constexpr double kLn2Hi = 6.93147180369123816490e-01;  // 32 significant bits
inline constexpr double kLn2Lo = 1.90821492927058770002e-10;
inline constexpr double kRoundingShift = 6755399441055744.0;   // 1.5 * 2^52

}  // namespace detail

// e^x for -708 < x < 709.
inline double SolverExp(double x) {
  using namespace detail;
  // x = (128 k + j) ln2 / 128 + r, |r| <= ln2 / 256.
  const double shifted = x * (kTableSize / 0.6931471805599453) + kRoundingShift;
  const std::int64_t n = static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(shifted) -
                                                   std::bit_cast<std::uint64_t>(kRoundingShift));
  const double nd = shifted - kRoundingShift;
  const double r = (x - nd * (kLn2Hi / kTableSize)) - nd * (kLn2Lo / kTableSize);
  const double scale = std::bit_cast<double>(std::bit_cast<std::uint64_t>(kExp2Fractions[n & (kTableSize - 1)]) +
                                             (static_cast<std::uint64_t>(n >> kTableBits) << 52));
  // e^r - 1 to degree 5, in Estrin's order.
  const double r2 = r * r;
  const double p = r + r2 * (0.5 + r * (1.0 / 6.0)) + (r2 * r2) * (1.0 / 24.0 + r * (1.0 / 120.0));
  return scale + scale * p;
}

// ln y for finite y >= 1.
inline double SolverLog(double y) {
  using namespace detail;
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(y);
  const double exponent = static_cast<double>(static_cast<int>(bits >> 52) - 1023);
  const LogCentre& c = kLogCentres[(bits >> (52 - kTableBits)) & (kTableSize - 1)];
  const double m = std::bit_cast<double>((bits & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
  const double r = (m - c.centre) * c.reciprocal;  // m - centre is exact
  // ln(1 + r) to degree 8, in Estrin's order.
  const double r2 = r * r;
  const double r4 = r2 * r2;
  const double p = r + r2 * (-0.5 + r * (1.0 / 3.0)) +
                   r4 * ((-0.25 + r * 0.2) + r2 * (-1.0 / 6.0 + r * (1.0 / 7.0)) + r4 * -0.125);
  return (exponent * kLn2Hi + c.log) + (p + exponent * kLn2Lo);
}


// The same functions on both lanes of a Stereo value at once.

namespace detail {
using Lanes = dsp::Stereo::Lanes;
using Bits = std::uint64_t __attribute__((vector_size(16)));
using Mask = std::int64_t __attribute__((vector_size(16)));

inline Bits AsBits(Lanes v) { return std::bit_cast<Bits>(v); }
inline Lanes AsLanes(Bits b) { return std::bit_cast<Lanes>(b); }
inline Lanes Select(Mask m, Lanes a, Lanes b) {
  const Bits mb = std::bit_cast<Bits>(m);
  return AsLanes((mb & AsBits(a)) | (~mb & AsBits(b)));
}
}  // namespace detail

// e^x on each lane, -708 < x < 709.
[[gnu::always_inline]] inline dsp::Stereo SolverExp(dsp::Stereo x) {
  using namespace detail;
  const Lanes shifted = x.v * (kTableSize / 0.6931471805599453) + kRoundingShift;
  const Bits n = AsBits(shifted) - std::bit_cast<std::uint64_t>(kRoundingShift);
  const Lanes nd = shifted - kRoundingShift;
  const Lanes r = (x.v - nd * (kLn2Hi / kTableSize)) - nd * (kLn2Lo / kTableSize);
  const Bits fraction = AsBits(Lanes{kExp2Fractions[n[0] & (kTableSize - 1)], kExp2Fractions[n[1] & (kTableSize - 1)]});
  // n >> 7 as an arithmetic shift, moved into the exponent field.
  const Bits octave = std::bit_cast<Bits>(std::bit_cast<Mask>(n) >> kTableBits) << 52;
  const Lanes scale = AsLanes(fraction + octave);
  const Lanes r2 = r * r;
  const Lanes p = r + r2 * (0.5 + r * (1.0 / 6.0)) + (r2 * r2) * (1.0 / 24.0 + r * (1.0 / 120.0));
  return dsp::Stereo(scale + scale * p);
}

// ln y on each lane, finite y >= 1.
[[gnu::always_inline]] inline dsp::Stereo SolverLog(dsp::Stereo y) {
  using namespace detail;
  const Bits bits = AsBits(y.v);
  // The biased exponent as an exact double: 2^52 + e' - (2^52 + 1023).
  const Lanes exponent = AsLanes((bits >> 52) | 0x4330000000000000ull) - (4503599627370496.0 + 1023.0);
  const LogCentre& c0 = kLogCentres[(bits[0] >> (52 - kTableBits)) & (kTableSize - 1)];
  const LogCentre& c1 = kLogCentres[(bits[1] >> (52 - kTableBits)) & (kTableSize - 1)];
  const Lanes m = AsLanes((bits & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
  const Lanes r = (m - Lanes{c0.centre, c1.centre}) * Lanes{c0.reciprocal, c1.reciprocal};
  const Lanes r2 = r * r;
  const Lanes r4 = r2 * r2;
  const Lanes p = r + r2 * (-0.5 + r * (1.0 / 3.0)) +
                  r4 * ((-0.25 + r * 0.2) + r2 * (-1.0 / 6.0 + r * (1.0 / 7.0)) + r4 * -0.125);
  return dsp::Stereo((exponent * kLn2Hi + Lanes{c0.log, c1.log}) + (p + exponent * kLn2Lo));
}

}  // namespace qm::amberlin
