#pragma once
// The control laws and the output amplifier's saturation curves. The laws are measured tables,
// read with linear interpolation. The curves (1 + t^p)^e fall smoothly from 1 towards 0; below
// t = 8 they are read from 256-per-unit tables of value and slope by cubic Hermite interpolation.

#include <array>

#include "framework/dsp/fast_math.h"

namespace qm::lumisk {

inline constexpr int kLawLength = 101;
extern const std::array<double, kLawLength> kGainLaw;
extern const std::array<double, kLawLength> kPeakLaw;

// The law value at a control position, clamped to 0 .. 100, between neighbouring entries.
double Law(const std::array<double, kLawLength>& table, double position);

struct CurveShape {
  double power, exponent;            // C(t) = (1 + t^power)^exponent
  double slopePower, slopeExponent;  // its derivative's powers: power - 1 and exponent - 1
};

// One side of the output amplifier's saturation: y = v (bend C(t) + straight) for t = v scale,
// the straight part negative on the positive side; bend + straight is 1, so small signals pass
// unbent. The tables step t by 1/256 up to 8.
struct SaturationSide {
  CurveShape shape;
  double bend, straight;
  double scale;       // t per v
  double tableScale;  // table steps per v: 256 scale
};
inline constexpr SaturationSide kPositiveSide{
    {10.295338023514175, -0.09713134213913488, 9.295338023514175, -1.0971313421391349},
    1.0230776668051689, -0.023077666805168814, 0.6942529031299792, 0.6942529031299792 * 256.0};
inline constexpr SaturationSide kNegativeSide{
    {4.6846363320672335, -0.21346374171134871, 3.6846363320672335, -1.2134637417113487},
    0.9534937647716235, 0.04650623522837651, -0.5776799740014952, -147.88607334438277};

inline constexpr int kCurveLength = 2050;
inline constexpr int kCurveSegments = kCurveLength - 1;
inline constexpr double kCurveStep = 0.00390625;  // 1/256
inline constexpr double kCurveTableEnd = 2048.0;  // t = 8, in table steps

// One table interval as the cubic in its fraction f: y0 + f (d0 + f (c2 + f c3)), where d0 is the
// slope entry and c2, c3 the Hermite terms built from both ends.
struct HermiteSegment {
  double y0, d0, c2, c3;
};

// Both sides' factors y / v = bend C(t) + straight, the curve read from its value and slope
// tables by cubic Hermite interpolation, with the bend and the straight part folded into the
// segments: the positive side's segments first, then the negative side's.
struct SaturationCurves {
  static constexpr int kNegativeStart = kCurveSegments;
  std::array<HermiteSegment, 2 * kCurveSegments> segments;

  // The factor at table position x = 256 t (x >= 0) of the side whose segments start at `start`;
  // t is used beyond the table.
  double Factor(const SaturationSide& side, int start, double x, double t) const {
    if (x < kCurveTableEnd) {
      const int i = static_cast<int>(x);
      const double f = x - i;
      const HermiteSegment& s = segments[start + i];
      return s.y0 + f * (s.d0 + f * (s.c2 + f * s.c3));
    }
    return side.bend * dsp::Pow(1.0 + dsp::Pow(t, side.shape.power), side.shape.exponent) + side.straight;
  }

  // The tables depend on nothing, so every instance reads one copy, made on first use.
  static const SaturationCurves& Shared();

 private:
  SaturationCurves();
};

}  // namespace qm::lumisk
