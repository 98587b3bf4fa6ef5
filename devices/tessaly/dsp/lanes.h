#pragma once
// The two sections as the two lanes of one value. Where both sections' filters have the same
// design, a chunk runs them as one filter over `Stereo` samples: the states move into the lanes
// before the chunk and back after it, and each lane computes exactly what its own filter would.

#include "framework/dsp/glide.h"
#include "framework/dsp/iir.h"
#include "framework/dsp/stereo.h"

namespace qm::tessaly {

using dsp::Stereo;

inline Stereo SwapLanes(Stereo x) { return Stereo(x.Right(), x.Left()); }

// The coefficients of two filters of one order side by side, `a` left.
template <int N>
dsp::IirLaneCoefficients<N> CoefficientLanes(const dsp::IirCoefficients<N>& a, const dsp::IirCoefficients<N>& b) {
  dsp::IirLaneCoefficients<N> lanes;
  for (int k = 0; k <= N; ++k) {
    lanes.b[k] = Stereo(a.b[k], b.b[k]);
    lanes.a[k] = Stereo(a.a[k], b.a[k]);
  }
  return lanes;
}

template <int N>
void ToLanes(const dsp::IirTdf2<N>& a, const dsp::IirTdf2<N>& b, dsp::IirTdf2<N, Stereo>& lanes) {
  for (int k = 0; k < N; ++k) lanes.s[k] = Stereo(a.s[k], b.s[k]);
}

template <int N>
void FromLanes(const dsp::IirTdf2<N, Stereo>& lanes, dsp::IirTdf2<N>& a, dsp::IirTdf2<N>& b) {
  for (int k = 0; k < N; ++k) {
    a.s[k] = lanes.s[k].Left();
    b.s[k] = lanes.s[k].Right();
  }
}

// Flushes the lanes whose flag is set.
inline Stereo FlushLanes(Stereo x, bool laneA, bool laneB, double floor) {
  return Stereo(laneA ? dsp::FlushBelow(x.Left(), floor) : x.Left(), laneB ? dsp::FlushBelow(x.Right(), floor) : x.Right());
}

// Flushes the states of the lanes whose flag is set.
template <int N>
void FlushLanes(dsp::IirTdf2<N, Stereo>& lanes, bool laneA, bool laneB, double floor) {
  for (Stereo& s : lanes.s) {
    const double a = s.Left(), b = s.Right();
    s = Stereo(laneA ? dsp::FlushBelow(a, floor) : a, laneB ? dsp::FlushBelow(b, floor) : b);
  }
}

}  // namespace qm::tessaly
