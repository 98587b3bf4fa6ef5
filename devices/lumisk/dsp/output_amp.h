#pragma once
// The output amplifier after the cell: make-up gain, an asymmetric soft saturation with a small
// second harmonic, a bias that drifts with the peaks above 0.45 and pushes the following
// sub-samples down, then a low-pass and a DC blocker. Both strips run in the two lanes.

#include <cmath>

#include "devices/lumisk/dsp/curves.h"
#include "framework/dsp/iir.h"
#include "framework/dsp/stereo.h"

namespace qm::lumisk {

using dsp::Stereo;

struct OutputAmpCoefficients {
  Stereo biasChargeShare;  // kBiasCharge times the charge gain
  Stereo kBiasLeak;
  dsp::BiquadCoefficients lowPass;
  dsp::BiquadCoefficients dcBlocker;
};

class OutputAmp {
  using Mask = long long __attribute__((vector_size(16)));
  using Lanes = Stereo::Lanes;
  // A constant in both lanes, loaded whole rather than spread from one lane at every use.
  static constexpr Lanes Both(double k) { return Lanes{k, k}; }

 public:
  // One sub-sample: `input` scaled by the cell's gain and the make-up gain.
  Stereo Process(Stereo input, Stereo cellGain, Stereo makeUpGain, const OutputAmpCoefficients& c,
                 const SaturationCurves& curves) {
    const Stereo v = input * cellGain * makeUpGain - mBias;
    // Below |v| of 1e-100 the square vanishes against v itself, so the term needs no test.
    const Stereo saturated = Saturate(v, curves) + Stereo(v.v * (v.v * Both(kSecondHarmonic)));
    const Mask charging = v.v > Both(kBiasKnee);
    const Stereo charge(charging ? c.biasChargeShare.v * (v.v - Both(kBiasKnee)) : Both(0.0));
    mBias = (mBias + charge) - mBias * c.kBiasLeak;
    return mDcBlocker.Process(mLowPass.Process(saturated, c.lowPass), c.dcBlocker);
  }

  // Both lanes at once: the side and the knee are chosen by masks rather than branches, since the
  // signal crosses them all the time; only the table reads are per lane.
  static Stereo Saturate(Stereo v, const SaturationCurves& curves) {
    const Lanes x = v.v;
    const Mask negative = x < Both(0.0);
    const Lanes tableX = negative ? x * Both(kNegativeTableScale) : (x * Both(kPositiveScale)) * Both(256.0);
    const Mask inTable = tableX < Both(kCurveTableEnd);
    if (!(inTable[0] && inTable[1])) return Stereo(Saturate(v[0], curves), Saturate(v[1], curves));
    const int i0 = static_cast<int>(tableX[0]), i1 = static_cast<int>(tableX[1]);
    const HermiteSegment& s0 = (negative[0] ? curves.negative : curves.positive)[i0];
    const HermiteSegment& s1 = (negative[1] ? curves.negative : curves.positive)[i1];
    const Lanes f = tableX - Lanes{static_cast<double>(i0), static_cast<double>(i1)};
    const Lanes h = Lanes{s0.y0, s1.y0} + f * (Lanes{s0.d0, s1.d0} + f * (Lanes{s0.c2, s1.c2} + f * Lanes{s0.c3, s1.c3}));
    const Lanes bend = negative ? Both(kNegativeBend) : Both(kPositiveBend);
    const Lanes straight = negative ? Both(kNegativeStraight) : Both(-kPositiveStraight);
    const Lanes curved = h * x * bend + x * straight;
    const Mask beyondKnee = negative ? x < Both(kNegativeKnee) : x > Both(kPositiveKnee);
    return Stereo(beyondKnee ? curved : x);
  }

  // One value, with the curve formula beyond the tables.
  static double Saturate(double v, const SaturationCurves& curves) {
    if (v >= 0.0) {
      if (!(v > kPositiveKnee)) return v;
      const double t = v * kPositiveScale;
      const double h = SaturationCurves::Value(curves.positive, kPositiveShape, t * 256.0, t);
      return h * v * kPositiveBend - v * kPositiveStraight;
    }
    if (!(v < kNegativeKnee)) return v;
    const double t = v * kNegativeScale;
    const double h = SaturationCurves::Value(curves.negative, kNegativeShape, v * kNegativeTableScale, t);
    return h * v * kNegativeBend + v * kNegativeStraight;
  }

  double Bias(int lane) const { return mBias[lane]; }
  const dsp::BiquadDf1<Stereo>& LowPass() const { return mLowPass; }
  const dsp::BiquadDf1<Stereo>& DcBlocker() const { return mDcBlocker; }

 private:
  static constexpr double kPositiveKnee = 0.04062479135976557;
  static constexpr double kPositiveScale = 0.6942529031299792;
  static constexpr double kPositiveBend = 1.0230776668051689;
  static constexpr double kPositiveStraight = 0.023077666805168814;
  static constexpr double kNegativeKnee = -0.0006801204342648168;
  static constexpr double kNegativeScale = -0.5776799740014952;
  static constexpr double kNegativeTableScale = -147.88607334438277;
  static constexpr double kNegativeBend = 0.9534937647716235;
  static constexpr double kNegativeStraight = 0.04650623522837651;
  static constexpr double kSecondHarmonic = 0.0018514755011537782;
  static constexpr double kBiasKnee = 0.4499577928607486;

  Stereo mBias;
  dsp::BiquadDf1<Stereo> mLowPass;
  dsp::BiquadDf1<Stereo> mDcBlocker;
};

}  // namespace qm::lumisk
