#pragma once
// The twice-oversampled section's half-bands: each strip has an up-sampler and two down-samplers
// (wet and dry, so that the mix compares signals with the same delay), each made of two paths of
// four first-order all-pass sections.

#include "framework/dsp/allpass.h"
#include "framework/dsp/stereo.h"

namespace qm::lumisk {

using dsp::Stereo;

inline constexpr dsp::HalfbandCoefficients<4> kHalfband{
    {0.0190590055578, 0.15595824835, 0.365053690197, 0.575501079792},
    {0.0735024345365, 0.256499199756, 0.473278984795, 0.668809501436}};

using Upsampler = dsp::HalfbandInterpolator<4, Stereo>;

// Down-sampling in which the second path hears the previous frame's second sub-sample: the first
// sub-sample enters path 1, the held one path 2, and the frame's value is half their sum.
struct HeldDecimator {
  dsp::AllpassChain<4, Stereo> path1;
  dsp::AllpassChain<4, Stereo> path2;
  Stereo held;

  Stereo Process(Stereo subSample1, Stereo subSample2) {
    const Stereo a = path1.Process(subSample1, kHalfband.path1);
    const Stereo b = path2.Process(held, kHalfband.path2);
    held = subSample2;
    return 0.5 * (a + b);
  }
};

}  // namespace qm::lumisk
