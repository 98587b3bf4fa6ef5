#pragma once
// The field-effect transistor's smooth channel law: a softplus S of the gate drive and its slope,
// the logistic sigma, with the guards that keep both finite for any drive.

#include <emmintrin.h>

#include <cstdint>

#include "framework/dsp/fast_math.h"
#include "framework/dsp/stereo.h"

namespace qm::amberlin {

using dsp::Stereo;

namespace detail {
using Lanes = Stereo::Lanes;
using Mask = std::int64_t __attribute__((vector_size(16)));
// Per lane: `a` where the mask is set, else `b`.
inline Lanes Select(Mask m, Lanes a, Lanes b) { return m ? a : b; }
}  // namespace detail

inline constexpr double kKappa = 25.31360986433627;      // channel constant
inline constexpr double kTwoKappa = 50.62721972867254;
inline constexpr double kRestBias = 2.9767063972912418;  // B0: gate bias with no control voltage

// Above this drive S = x and sigma = 1; at or below kLinearFloor S = 0 and sigma = e^x; at or
// below kUnderflowFloor both are 0.
inline constexpr double kSaturated = 40.0;
inline constexpr double kLinearFloor = -37.0;
inline constexpr double kUnderflowFloor = -700.0;

// Lane-wise a > b ? a : b, without branches.
inline Stereo LaneMax(Stereo a, Stereo b) { return Stereo(_mm_max_pd(a.v, b.v)); }
// Both lanes take the larger of the two.
inline Stereo LargerLane(Stereo a) { return LaneMax(a, Stereo(_mm_shuffle_pd(a.v, a.v, 1))); }

// Newton's stopping rule of both solvers: a step that moved the value by no more than this share
// of it (plus a floor for values near 0) has converged, and the next one would only round.
inline constexpr double kConvergedShare = 1e-10;
inline constexpr double kConvergedFloor = 1e-19;

// True when the step from `previous` to `next` has converged in both lanes.
[[gnu::always_inline]] inline bool BothConverged(Stereo previous, Stereo next) {
  const Stereo moved = dsp::Abs(next - previous);
  const Stereo allowed = kConvergedShare * dsp::Abs(next) + kConvergedFloor;
  return _mm_movemask_pd(_mm_cmple_pd(moved.v, allowed.v)) == 3;
}

struct SoftPair {
  double plus;      // S = ln(1 + e^x)
  double logistic;  // sigma = e^x / (1 + e^x)
};

inline SoftPair Soft(double x) {
  if (x > kSaturated) return {x, 1.0};
  const double e = x > kUnderflowFloor ? dsp::ExpFinite(x) : 0.0;
  if (x > kLinearFloor) {
    const double onePlus = 1.0 + e;
    return {dsp::LogNormal(onePlus), e / onePlus};
  }
  return {0.0, e};
}

struct SoftLanes {
  Stereo plus;
  Stereo logistic;
};

// Both lanes at once, with the same values as the scalar form. Branch-free: a mispredicted branch
// would throw away the work of the other solver chain running alongside.
[[gnu::always_inline]] inline SoftLanes Soft(Stereo x) {
  using detail::Lanes;
  using detail::Mask;
  const Mask saturated = x.v > kSaturated;
  const Mask linear = x.v <= kLinearFloor;
  const Mask underflow = x.v <= kUnderflowFloor;
  const Lanes bounded = _mm_min_pd(_mm_max_pd(x.v, Lanes{} + kUnderflowFloor), Lanes{} + kSaturated);
  const Lanes e = dsp::ExpFinite(Stereo(bounded)).v;
  const Lanes onePlus = 1.0 + e;
  const Lanes plus = dsp::LogNormal(Stereo(onePlus)).v;
  const Lanes logistic = e / onePlus;  // exactly 1 where saturated
  return {Stereo(detail::Select(saturated, x.v, detail::Select(linear, Lanes{}, plus))),
          Stereo(detail::Select(linear, detail::Select(underflow, Lanes{}, e), logistic))};
}

}  // namespace qm::amberlin
