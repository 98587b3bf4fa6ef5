#pragma once
// The output amplifier after the cell: make-up gain, an asymmetric soft saturation with a small
// second harmonic, a bias that drifts with the peaks above 0.45 and pushes the following
// sub-samples down, then a low-pass and a DC blocker. Both strips run in the two lanes.

#include <emmintrin.h>

#include <cmath>

#include "devices/lumisk/dsp/curves.h"
#include "framework/dsp/iir.h"
#include "framework/dsp/stereo.h"

namespace qm::lumisk {

using dsp::Stereo;

inline constexpr double kPositiveKnee = 0.04062479135976557;  // below it (and above the negative
inline constexpr double kNegativeKnee = -0.0006801204342648168;  // knee) the curve is 1 to rounding
inline constexpr double kSecondHarmonic = 0.0018514755011537782;
inline constexpr double kBiasKnee = 0.4499577928607486;
inline constexpr double kBiasChargeGain = 0.004522130046098379;

// Everything the stage multiplies or compares the lanes with, held in both lanes, so that each
// operation reads it whole from memory instead of spreading a scalar at every sub-sample.
struct OutputAmpCoefficients {
  Stereo biasChargeShare;  // kBiasCharge times the charge gain
  Stereo kBiasLeak;
  dsp::IirLaneCoefficients<2> lowPass;
  dsp::IirLaneCoefficients<2> dcBlocker;
  Stereo positiveKnee{kPositiveKnee};
  Stereo negativeKnee{kNegativeKnee};
  Stereo positiveTableScale{kPositiveSide.tableScale};
  Stereo negativeTableScale{kNegativeSide.tableScale};
  Stereo tableEnd{kCurveTableEnd};
  Stereo secondHarmonic{kSecondHarmonic};
  Stereo biasKnee{kBiasKnee};
};

class OutputAmp {
  using Mask = long long __attribute__((vector_size(16)));
  using Lanes = Stereo::Lanes;

 public:
  // One sub-sample: `input` scaled by the cell's gain and the make-up gain.
  [[gnu::always_inline]] Stereo Process(Stereo input, Stereo cellGain, Stereo makeUpGain,
                                        const OutputAmpCoefficients& c, const SaturationCurves& curves) {
    const Stereo v = input * cellGain * makeUpGain - mBias;
    // Below |v| of 1e-100 the square vanishes against v itself, so the term needs no test.
    const Stereo saturated = Saturate(v, c, curves) + Stereo(v.v * (v.v * c.secondHarmonic.v));
    const Mask charging = v.v > c.biasKnee.v;
    const Stereo charge(charging ? c.biasChargeShare.v * (v.v - c.biasKnee.v) : Lanes{});
    mBias = (mBias + charge) - mBias * c.kBiasLeak;
    return mDcBlocker.Process(mLowPass.Process(saturated, c.lowPass), c.dcBlocker);
  }

  // Both lanes at once: the side and the knee are chosen by masks rather than branches, since the
  // signal crosses them all the time; the table position is cut to whole steps in both lanes at
  // once, and only the segment reads are per lane.
  [[gnu::always_inline]] static Stereo Saturate(Stereo v, const OutputAmpCoefficients& c,
                                                const SaturationCurves& curves) {
    const Lanes x = v.v;
    const Mask negative = x < Lanes{};
    const Lanes tableX = x * (negative ? c.negativeTableScale.v : c.positiveTableScale.v);
    if (_mm_movemask_pd(tableX < c.tableEnd.v) != 3) return Stereo(Saturate(v[0], curves), Saturate(v[1], curves));
    const __m128i whole = _mm_cvttpd_epi32(tableX);  // the steps of both lanes, in its low half
    const Lanes f = tableX - _mm_cvtepi32_pd(whole);
    // The negative side's segments follow the positive side's.
    const __m128i sides = _mm_and_si128(_mm_shuffle_epi32(reinterpret_cast<__m128i>(negative), 0x08),
                                        _mm_set_epi32(0, 0, SaturationCurves::kNegativeStart,
                                                      SaturationCurves::kNegativeStart));
    const auto indexes = static_cast<unsigned long long>(_mm_cvtsi128_si64(_mm_add_epi32(whole, sides)));
    const HermiteSegment& s0 = curves.segments[indexes & 0xFFFFFFFFu];
    const HermiteSegment& s1 = curves.segments[indexes >> 32];
    const Lanes factor =
        Lanes{s0.y0, s1.y0} + f * (Lanes{s0.d0, s1.d0} + f * (Lanes{s0.c2, s1.c2} + f * Lanes{s0.c3, s1.c3}));
    const Mask beyondKnee = (x > c.positiveKnee.v) | (x < c.negativeKnee.v);
    return Stereo(beyondKnee ? x * factor : x);
  }

  // One value, with the curve formula beyond the tables.
  static double Saturate(double v, const SaturationCurves& curves) {
    if (v >= 0.0) {
      if (!(v > kPositiveKnee)) return v;
      return v * curves.Factor(kPositiveSide, 0, v * kPositiveSide.tableScale, v * kPositiveSide.scale);
    }
    if (!(v < kNegativeKnee)) return v;
    return v * curves.Factor(kNegativeSide, SaturationCurves::kNegativeStart, v * kNegativeSide.tableScale,
                             v * kNegativeSide.scale);
  }

  double Bias(int lane) const { return mBias[lane]; }
  const dsp::BiquadDf1<Stereo>& LowPass() const { return mLowPass; }
  const dsp::BiquadDf1<Stereo>& DcBlocker() const { return mDcBlocker; }

 private:
  Stereo mBias;
  dsp::BiquadDf1<Stereo> mLowPass;
  dsp::BiquadDf1<Stereo> mDcBlocker;
};

}  // namespace qm::lumisk
