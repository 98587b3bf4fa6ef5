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
  double biasChargeShare = 0.0;  // kBiasCharge times the charge gain
  double kBiasLeak = 0.0;
  dsp::BiquadCoefficients lowPass;
  dsp::BiquadCoefficients dcBlocker;
};

class OutputAmp {
 public:
  // One sub-sample: `input` scaled by the cell's gain and the make-up gain.
  Stereo Process(Stereo input, Stereo cellGain, Stereo makeUpGain, const OutputAmpCoefficients& c,
                 const SaturationCurves& curves) {
    const Stereo v = input * cellGain * makeUpGain - mBias;
    const double v0 = v[0], v1 = v[1];
    // Below |v| of 1e-100 the square vanishes against v itself, so the term needs no test.
    const Stereo saturated = Stereo(Saturate(v0, curves), Saturate(v1, curves)) + v * (v * kSecondHarmonic);
    const Stereo charge(Charge(v0, c), Charge(v1, c));
    mBias = (mBias + charge) - mBias * c.kBiasLeak;
    return mDcBlocker.Process(mLowPass.Process(saturated, c.lowPass), c.dcBlocker);
  }

  double Bias(int lane) const { return mBias[lane]; }
  const dsp::BiquadDf1<Stereo>& LowPass() const { return mLowPass; }
  const dsp::BiquadDf1<Stereo>& DcBlocker() const { return mDcBlocker; }

  static double Charge(double v, const OutputAmpCoefficients& c) {
    return v > kBiasKnee ? c.biasChargeShare * (v - kBiasKnee) : 0.0;
  }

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
