#pragma once
// One-pole glides: a control value follows its target by a fixed share per step,
// value += k * (target - value). Parameter changes use them to move without zipper noise.

#include <cmath>
#include <type_traits>

namespace qm::dsp {

// The share k that makes a one-pole settle with `ratePerSecond` (the reciprocal time constant)
// when stepped `stepsPerSecond` times a second: 1 - exp(-rate / steps).
inline double OnePoleShare(double ratePerSecond, double stepsPerSecond) {
  return 1.0 - std::exp(-ratePerSecond / stepsPerSecond);
}

// A smoothed value. `Step` moves it; `StepSnapped` also lands it on the target once closer than
// `snapDistance`, so that a settled glide is exactly at its target.
template <typename T = double>
struct Glide {
  T value{};

  T Step(T target, double share) {
    value = value + share * (target - value);
    return value;
  }
  // With the share already in both lanes of a T (for Stereo), read whole; the same arithmetic.
  T Step(T target, const T& share)
    requires(!std::is_arithmetic_v<T>)
  {
    value = value + share * (target - value);
    return value;
  }
};

template <>
struct Glide<double> {
  double value = 0.0;

  double Step(double target, double share) {
    value = value + share * (target - value);
    return value;
  }
  double StepSnapped(double target, double share, double snapDistance = 1e-12) {
    value = value + share * (target - value);
    if (std::fabs(value - target) < snapDistance) value = target;
    return value;
  }
  bool Settled(double target) const { return value == target; }
};

// Stores magnitudes below `floor` as 0, keeping slow recursive states out of subnormal numbers.
inline double FlushBelow(double x, double floor) { return std::fabs(x) < floor ? 0.0 : x; }

}  // namespace qm::dsp
