#pragma once
// The saturator of one section: a soft clip with a ceiling at the clip level plus a square-law
// term, optionally run at two or four times the rate between polyphase half-band all-pass
// filters, followed by a 5 Hz DC blocker. Each section has one before and one after its
// compressor, sharing the curve.

#include <cmath>

#include "framework/dsp/allpass.h"
#include "framework/dsp/fast_math.h"
#include "framework/dsp/glide.h"
#include "framework/dsp/stereo.h"

namespace qm::tessaly {

using dsp::Stereo;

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
  // The same on each lane; the bend is worked out only when a lane reaches it.
  Stereo Shape(Stereo v) const {
    const Stereo u = v / clipLevel;
    const Stereo m = dsp::Abs(u);
    Stereo s = m;
    if (AnyGreater(m, 0.9))
      s = PerLane(m, [](double lane) { return lane <= 0.9 ? lane : 0.9 + 0.1 * dsp::Tanh(10.0 * (lane - 0.9)); });
    s = Stereo(u.v >= 0.0 ? s.v : -s.v);
    return Stereo(clipLevel) * (s + Stereo(evenCoefficient) * u * u);
  }
};

// The half-band pair of the first factor of two (its paths in the lanes of one value), and the
// shorter pair of the second, each coefficient in both lanes for the two sub-samples of the first.
inline const std::array<Stereo, 3> kFirstHalfband = dsp::PathLanes(dsp::HalfbandCoefficients<3>{
    {0.06029739095712437, 0.4125907203610563, 0.7727156537429234},
    {0.21597144456092948, 0.6043586264658363, 0.9238861386532906}});
inline const std::array<Stereo, 2> kSecondHalfbandPath1{Stereo(0.08143002317661586), Stereo(0.7097708001024772)};
inline const std::array<Stereo, 1> kSecondHalfbandPath2{Stereo(0.31565984021665966)};

// The second factor of two in the 4x path, for both sub-samples of the first in the lanes.
struct InnerOversampler {
  dsp::AllpassChain<2, Stereo> up1, down1;
  dsp::AllpassChain<1, Stereo> up2, down2;

  Stereo Process(Stereo x, const SaturationCurve& curve) {
    const Stereo s1 = curve.Shape(up1.Process(x, kSecondHalfbandPath1));
    const Stereo s2 = curve.Shape(up2.Process(x, kSecondHalfbandPath2));
    return Stereo(0.5) * (down1.Process(s2, kSecondHalfbandPath1) + down2.Process(s1, kSecondHalfbandPath2));
  }
};

// One saturator instance: its two filter sets (only the committed factor's runs) and DC blocker.
struct Saturator {
  dsp::HalfbandInterpolatorLanes<3> up2x;
  dsp::HalfbandDecimatorLanes<3> down2x;
  dsp::HalfbandInterpolatorLanes<3> up4x;
  dsp::HalfbandDecimatorLanes<3> down4x;
  InnerOversampler inner4x;
  dsp::Glide<double> dcLevel;

  // The saturated, DC-blocked sample for `oversampling` 0, 1 or 2.
  double Process(double v, const SaturationCurve& curve, double oversampling, double dcShare) {
    double y;
    if (oversampling < 0.5) {
      y = curve.Shape(v);
    } else if (oversampling < 1.5) {
      y = down2x.Process(curve.Shape(up2x.Process(v, kFirstHalfband)), kFirstHalfband);
    } else {
      y = down4x.Process(inner4x.Process(up4x.Process(v, kFirstHalfband), curve), kFirstHalfband);
    }
    const double z = y - dcLevel.value;
    dcLevel.Step(y, dcShare);
    return z;
  }
  void FlushBelow(double floor);
};

}  // namespace qm::tessaly
