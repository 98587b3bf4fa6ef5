#pragma once
// The twice-oversampled section's half-bands: each strip has an up-sampler and two down-samplers
// (wet and dry, so that the mix compares signals with the same delay), each made of two paths of
// four first-order all-pass sections.

#include <array>

#include "framework/dsp/allpass.h"
#include "framework/dsp/stereo.h"

namespace qm::lumisk {

using dsp::Stereo;

inline constexpr dsp::HalfbandCoefficients<4> kHalfband{
    {0.0190590055578, 0.15595824835, 0.365053690197, 0.575501079792},
    {0.0735024345365, 0.256499199756, 0.473278984795, 0.668809501436}};

// The coefficients in both lanes, as data that the chains read whole.
struct HalfbandLanes {
  std::array<Stereo, 4> path1, path2;
  HalfbandLanes() {
    for (int k = 0; k < 4; ++k) path1[k] = kHalfband.path1[k], path2[k] = kHalfband.path2[k];
  }
};

// Up-sampling: path 1 gives the first sub-sample, path 2 the second.
struct Upsampler {
  dsp::AllpassChain<4, Stereo> path1;
  dsp::AllpassChain<4, Stereo> path2;

  void Process(Stereo x, const HalfbandLanes& c, Stereo& subSample1, Stereo& subSample2) {
    subSample1 = path1.Process(x, c.path1);
    subSample2 = path2.Process(x, c.path2);
  }
};

// Down-sampling in which the second path hears the previous frame's second sub-sample: the first
// sub-sample enters path 1, the held one path 2, and the frame's value is half their sum.
struct HeldDecimator {
  dsp::AllpassChain<4, Stereo> path1;
  dsp::AllpassChain<4, Stereo> path2;
  Stereo held;

  Stereo Process(Stereo subSample1, Stereo subSample2, const HalfbandLanes& c) {
    const Stereo a = path1.Process(subSample1, c.path1);
    const Stereo b = path2.Process(held, c.path2);
    held = subSample2;
    return 0.5 * (a + b);
  }
};

}  // namespace qm::lumisk
