#pragma once
// tanh of both lanes at once and without branches, for the limiter that every sample passes:
// e = e^(2|x|) - 1 from a table of 2^(j/64) - 1 and a short polynomial, then e / (e + 2) with the
// sign of x. It agrees with the library's tanh to a few parts in 1e16 over the whole range.

#include <cstdint>

#include "framework/dsp/stereo.h"

namespace qm::verrow {

namespace stereo_tanh {

using Bits = std::uint64_t __attribute__((vector_size(16)));
using Lanes = dsp::Stereo::Lanes;

inline constexpr double kRoundingShift = 6755399441055744.0;  // 1.5 * 2^52: adding it rounds to an integer
inline constexpr double kTableOverLn2 = 92.33248261689366;     // 64 / ln 2
inline constexpr double kLn2OverTableHi = 0x1.62e42fef00000p-7;  // ln 2 / 64, upper bits
inline constexpr double kLn2OverTableLo = 0x1.473de6af278edp-40;
inline constexpr double kSaturation = 22.0;  // beyond it tanh is 1 in double precision

// 2^(j/64) - 1, correctly rounded: kept apart from the 1 so that e^z - 1 stays accurate for small z.
inline constexpr double kExp2FractionMinusOne[64] = {
    0x0.0p+0, 0x1.64d1f3bc03077p-7, 0x1.66c34c5615d0fp-6, 0x1.0e8a30eb37901p-5,
    0x1.6ab0d9f3121ecp-5, 0x1.c7d865a7a3440p-5, 0x1.1301d0125b50ap-4, 0x1.429aaea92ddfbp-4,
    0x1.72b83c7d517aep-4, 0x1.a35beb6fcb754p-4, 0x1.d4873168b9aa8p-4, 0x1.031dc431466b2p-3,
    0x1.1c3d373ab11c3p-3, 0x1.35a2b2f13e6e9p-3, 0x1.4f4efa8fef709p-3, 0x1.6942d3720185ap-3,
    0x1.837f0518db8a9p-3, 0x1.9e0459320b7fap-3, 0x1.b8d39b9d54e55p-3, 0x1.d3ed9a72cffb7p-3,
    0x1.ef5326091a112p-3, 0x1.0582887dcb8a8p-2, 0x1.13821818624b4p-2, 0x1.21a8ad704f340p-2,
    0x1.2ff6b54d8a89cp-2, 0x1.3e6c9da74b29bp-2, 0x1.4d0ad5a753e07p-2, 0x1.5bd1cdad49f6ap-2,
    0x1.6ac1f752150a5p-2, 0x1.79dbc56b48522p-2, 0x1.891fac0e95613p-2, 0x1.988e209548892p-2,
    0x1.a827999fcef32p-2, 0x1.b7ec8f19468bcp-2, 0x1.c7dd7a3b17dcfp-2, 0x1.d7fad59099f23p-2,
    0x1.e8451cfac061bp-2, 0x1.f8bccdb3d3988p-2, 0x1.04b1332999c25p-1, 0x1.0d1b3368925d9p-1,
    0x1.159ca845541b7p-1, 0x1.1e35d322aee6cp-1, 0x1.26e6f619b8bcap-1, 0x1.2fb053fbc9c9fp-1,
    0x1.389230547e120p-1, 0x1.418ccf6bbcac9p-1, 0x1.4aa07647c4ab9p-1, 0x1.53cd6aaf3fb7fp-1,
    0x1.5d13f32b5a75bp-1, 0x1.66745709e2bf6p-1, 0x1.6feede5f6bc8ep-1, 0x1.7983d209783a4p-1,
    0x1.83337bb0aa538p-1, 0x1.8cfe25cafa297p-1, 0x1.96e41b9df20d2p-1, 0x1.a0e5a940f12f7p-1,
    0x1.ab031b9f7490ep-1, 0x1.b53cc07b6650bp-1, 0x1.bf92e66f736bdp-1, 0x1.ca05dcf167fecp-1,
    0x1.d495f454921b3p-1, 0x1.df437dcc2b44fp-1, 0x1.ea0ecb6dc8a81p-1, 0x1.f4f83033d21b0p-1,
};

}  // namespace stereo_tanh

inline dsp::Stereo Tanh(dsp::Stereo x) {
  using namespace stereo_tanh;
  constexpr std::uint64_t kSign = 0x8000000000000000ull;
  const Bits bits = reinterpret_cast<Bits>(x.v);
  const Lanes magnitude = reinterpret_cast<Lanes>(bits & ~kSign);
  const Lanes limited = magnitude < kSaturation ? magnitude : Lanes{kSaturation, kSaturation};
  const Lanes z = limited + limited;
  // z = (n / 64) ln 2 + r with n the nearest integer, |r| <= ln 2 / 128.
  const Lanes shifted = z * kTableOverLn2 + kRoundingShift;
  const Lanes n = shifted - kRoundingShift;
  const Lanes r = (z - n * kLn2OverTableHi) - n * kLn2OverTableLo;
  // The low mantissa bits of `shifted` hold n + 2^51: the low six pick 2^(j/64), the rest is
  // the power of two 2^k, built straight as a double.
  const Bits low = reinterpret_cast<Bits>(shifted) & 0x000FFFFFFFFFFFFFull;
  const Bits exponent = ((low >> 6) - (std::uint64_t{1} << 45) + 1023) << 52;
  const Lanes power = reinterpret_cast<Lanes>(exponent);
  const Lanes fractionMinusOne = {kExp2FractionMinusOne[low[0] & 63], kExp2FractionMinusOne[low[1] & 63]};
  // e^r - 1 to degree 7, in three parts that run side by side.
  const Lanes r2 = r * r, r4 = r2 * r2;
  const Lanes p = (r + r2 * (0.5 + r * (1.0 / 6.0))) + r4 * ((1.0 / 24.0 + r * (1.0 / 120.0)) + r2 * (1.0 / 720.0 + r * (1.0 / 5040.0)));
  // e^z - 1 = 2^k (2^(j/64) (1 + p) - 1) + (2^k - 1).
  const Lanes e = power * (fractionMinusOne + (fractionMinusOne + 1.0) * p) + (power - 1.0);
  const Lanes t = e / (e + 2.0);
  return dsp::Stereo(reinterpret_cast<Lanes>(reinterpret_cast<Bits>(t) | (bits & kSign)));
}

}  // namespace qm::verrow
