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

inline bool LanesEqual(Stereo x) { return x[0] == x[1]; }

// out[n] = f(in[n]) for a function f that works lane by lane. Where each of two neighbouring frames
// holds one value in both lanes, as linked sections do, the two frames share one call of f, one
// in each lane.
template <typename F>
void EachFrame(const Stereo* in, Stereo* out, int frames, F f) {
  int n = 0;
  for (; n + 1 < frames; n += 2) {
    const Stereo x = in[n], y = in[n + 1];
    if (LanesEqual(x) && LanesEqual(y)) {
      const Stereo both = f(Stereo(x.Left(), y.Left()));
      out[n] = Stereo(both.Left());
      out[n + 1] = Stereo(both.Right());
    } else {
      out[n] = f(x);
      out[n + 1] = f(y);
    }
  }
  if (n < frames) out[n] = f(in[n]);
}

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
