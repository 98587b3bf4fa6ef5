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
  Stereo Shape(Stereo v) const { return Shape(v, clipLevel, evenCoefficient); }
  // The same with a curve of its own in each lane.
  static Stereo Shape(Stereo v, Stereo clipLevel, Stereo evenCoefficient) {
    const Stereo u = v / clipLevel;
    const Stereo m = dsp::Abs(u);
    Stereo s = m;
    if (AnyGreater(m, 0.9)) s = SelectGreater(m, 0.9, Stereo(0.9) + Stereo(0.1) * TanhAbove(m - 0.9), m);
    s = Stereo(u.v >= 0.0 ? s.v : -s.v);
    return clipLevel * (s + evenCoefficient * u * u);
  }

 private:
  // tanh(10 x) for x >= 0 on each lane, as dsp::Tanh works it out: the series below 0.0625, the
  // exponential form up to 22, 1 beyond. Lanes at or below 0 give values that are not used.
  static Stereo TanhAbove(Stereo x) {
    const Stereo a = Stereo(10.0) * x;
    const Stereo a2 = a * a;
    Stereo p(-1382.0 / 155925.0);
    p = p * a2 + 62.0 / 2835.0;
    p = p * a2 - 17.0 / 315.0;
    p = p * a2 + 2.0 / 15.0;
    p = p * a2 - 1.0 / 3.0;
    const Stereo series = a + a * a2 * p;
    const Stereo exponential =
        Stereo(1.0) - Stereo(2.0) / (dsp::ExpFinite(Stereo(2.0) * dsp::Min(a, 22.0)) + 1.0);
    return SelectGreater(0.0625, a, series, SelectGreater(22.0, a, exponential, 1.0));
  }

 public:
};

// The half-band pair of the first factor of two (its paths in the lanes of one value), and the
// shorter pair of the second, each coefficient in both lanes for the two sub-samples of the first.
inline const std::array<Stereo, 3> kFirstHalfband = dsp::PathLanes(dsp::HalfbandCoefficients<3>{
    {0.06029739095712437, 0.4125907203610563, 0.7727156537429234},
    {0.21597144456092948, 0.6043586264658363, 0.9238861386532906}});
inline const std::array<Stereo, 2> kSecondHalfbandPath1{Stereo(0.08143002317661586), Stereo(0.7097708001024772)};
inline const std::array<Stereo, 1> kSecondHalfbandPath2{Stereo(0.31565984021665966)};

// The second factor of two in the 4x path, for both sub-samples of the first in the lanes: the
// up-sampling paths 1 and 2 and their down-sampling twins.
struct InnerOversampler {
  dsp::AllpassChain<2, Stereo> up1, down1;
  dsp::AllpassChain<1, Stereo> up2, down2;
};

// One saturator instance: its two filter sets (only the committed factor's runs) and DC blocker.
// It saturates a block at a time, one stage after the other over the block's frames, so that a
// stage waits only on its own recursion and the frames of a stage overlap.
struct Saturator {
  dsp::HalfbandInterpolatorLanes<3> up2x;
  dsp::HalfbandDecimatorLanes<3> down2x;
  dsp::HalfbandInterpolatorLanes<3> up4x;
  dsp::HalfbandDecimatorLanes<3> down4x;
  InnerOversampler inner4x;
  dsp::Glide<double> dcLevel;

  // A block: frames `begin` to `end` of the per-frame values, the curve of each frame, whether
  // the saturator runs on it, and whether its states are flushed after it.
  struct Block {
    int begin, end;
    const double* clipLevel;
    const double* evenCoefficient;
    const bool* runs;
    const bool* flushes;

    SaturationCurve CurveAt(int n) const { return {.clipLevel = clipLevel[n], .evenCoefficient = evenCoefficient[n]}; }
  };
  // Room for the values between the stages, one per frame.
  struct Workspace {
    Stereo* subSamples;
    Stereo* inner1;
    Stereo* inner2;
    double* saturated;
  };

  // The saturated, DC-blocked sample out[n] of in[n] for every frame on which the saturator runs,
  // at `oversampling` 0, 1 or 2; the other frames of `out` are left as they are. Flushed states
  // become 0 below `floor`.
  void Process(const double* in, double* out, const Block& b, double oversampling, double dcShare, double floor,
               const Workspace& w);
  // The flushes of a block on which the saturator does not run: its states hold still through it.
  void FlushIdle(const Block& b, double floor);
  void FlushBelow(double floor);

 private:
  void TwoTimes(const double* in, const Block& b, const Workspace& w, double floor);
  void FourTimes(const double* in, const Block& b, const Workspace& w, double floor);
};

}  // namespace qm::tessaly
