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
inline constexpr CurveShape kPositiveShape{10.295338023514175, -0.09713134213913488, 9.295338023514175,
                                           -1.0971313421391349};
inline constexpr CurveShape kNegativeShape{4.6846363320672335, -0.21346374171134871, 3.6846363320672335,
                                           -1.2134637417113487};

inline constexpr int kCurveLength = 2050;
inline constexpr int kCurveSegments = kCurveLength - 1;
inline constexpr double kCurveStep = 0.00390625;  // 1/256
inline constexpr double kCurveTableEnd = 2048.0;  // t = 8, in table steps

// One table interval as the cubic in its fraction f: y0 + f (d0 + f (c2 + f c3)), where d0 is the
// slope entry and c2, c3 the Hermite terms built from both ends.
struct HermiteSegment {
  double y0, d0, c2, c3;
};

struct SaturationCurves {
  std::array<HermiteSegment, kCurveSegments> positive;
  std::array<HermiteSegment, kCurveSegments> negative;

  // Curve value at table position x = 256 t (x >= 0); t is used beyond the table.
  static double Value(const std::array<HermiteSegment, kCurveSegments>& segments, const CurveShape& shape,
                      double x, double t) {
    if (x < kCurveTableEnd) {
      const int i = static_cast<int>(x);
      const double f = x - i;
      const HermiteSegment& s = segments[i];
      return s.y0 + f * (s.d0 + f * (s.c2 + f * s.c3));
    }
    return dsp::Pow(1.0 + dsp::Pow(t, shape.power), shape.exponent);
  }

  // The tables depend on nothing, so every instance reads one copy, made on first use.
  static const SaturationCurves& Shared();

 private:
  SaturationCurves();
};

}  // namespace qm::lumisk
