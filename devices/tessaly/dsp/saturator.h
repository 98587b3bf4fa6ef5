#pragma once
// The saturator of one section: a soft clip with a ceiling at the clip level plus a square-law
// term, optionally run at two or four times the rate between polyphase half-band all-pass
// filters, followed by a 5 Hz DC blocker. Each section has one before and one after its
// compressor, sharing the curve.

#include <cmath>

#include "framework/dsp/allpass.h"
#include "framework/dsp/fast_math.h"
#include "framework/dsp/glide.h"

namespace qm::tessaly {

// The curve's clip level and square-law coefficient, redone when their inputs change.
struct SaturationCurve {
  double lastOdd = -1.0, lastHeadroomDb = -999.0, lastEven = -1.0;
  double clipLevel = 1.0, evenCoefficient = 0.0;

  void Update(double odd, double headroomDb, double even);

  double Shape(double v) const {
    const double u = v / clipLevel;
    const double m = std::fabs(u);
    double s = m <= 0.9 ? m : 0.9 + 0.1 * dsp::Tanh(10.0 * (m - 0.9));
    if (!(u >= 0.0)) s = -s;
    return clipLevel * (s + evenCoefficient * u * u);
  }
};

// The half-band pair of the first factor of two, and the shorter pair of the second.
inline constexpr dsp::HalfbandCoefficients<3> kFirstHalfband{
    {0.06029739095712437, 0.4125907203610563, 0.7727156537429234},
    {0.21597144456092948, 0.6043586264658363, 0.9238861386532906}};
inline constexpr std::array<double, 2> kSecondHalfbandPath1{0.08143002317661586, 0.7097708001024772};
inline constexpr std::array<double, 1> kSecondHalfbandPath2{0.31565984021665966};

// The second factor of two in the 4x path, for one sub-sample of the first.
struct InnerOversampler {
  dsp::AllpassChain<2> up1, down1;
  dsp::AllpassChain<1> up2, down2;

  template <typename Shape>
  double Process(double x, const Shape& shape) {
    const double h1 = up1.Process(x, kSecondHalfbandPath1);
    const double h2 = up2.Process(x, kSecondHalfbandPath2);
    const double s1 = shape(h1), s2 = shape(h2);
    return 0.5 * (down1.Process(s2, kSecondHalfbandPath1) + down2.Process(s1, kSecondHalfbandPath2));
  }
};

// One saturator instance: its two filter sets (only the committed factor's runs) and DC blocker.
struct Saturator {
  dsp::HalfbandInterpolator<3> up2x;
  dsp::HalfbandDecimator<3> down2x;
  dsp::HalfbandInterpolator<3> up4x;
  dsp::HalfbandDecimator<3> down4x;
  InnerOversampler inner4x[2];
  dsp::Glide<double> dcLevel;

  // The saturated, DC-blocked sample for `oversampling` 0, 1 or 2.
  double Process(double v, const SaturationCurve& curve, double oversampling, double dcShare) {
    const auto shape = [&curve](double x) { return curve.Shape(x); };
    double y;
    if (oversampling < 0.5) {
      y = shape(v);
    } else {
      double h1, h2;
      if (oversampling < 1.5) {
        up2x.Process(v, kFirstHalfband, h1, h2);
        y = down2x.Process(shape(h1), shape(h2), kFirstHalfband);
      } else {
        up4x.Process(v, kFirstHalfband, h1, h2);
        const double r1 = inner4x[0].Process(h1, shape);
        const double r2 = inner4x[1].Process(h2, shape);
        y = down4x.Process(r1, r2, kFirstHalfband);
      }
    }
    const double z = y - dcLevel.value;
    dcLevel.Step(y, dcShare);
    return z;
  }
  void FlushBelow(double floor);
};

}  // namespace qm::tessaly
