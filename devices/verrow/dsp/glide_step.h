#pragma once
// One 8 ms step of the programme section's glide: each value moves 30 % of the way to its
// target until it is close, then lands on it.

#include <array>
#include <cmath>

#include "devices/verrow/dsp/programme_design.h"

namespace qm::verrow {

inline constexpr double kGlideShare = 0.3;
inline constexpr double kGlideLanding = 0.0001;

// A section's five coefficients move together until all five are within the landing distance,
// then land together: moved one by one, a section can leave its stable region in mid-glide.
// True when the section moved.
inline bool GlideSection(SectionCoefficients& value, const SectionCoefficients& target) {
  bool far = false;
  for (int i = 0; i < 5; ++i)
    if (std::fabs(target[i] - value[i]) > kGlideLanding) far = true;
  if (!far) {
    value = target;
    return false;
  }
  for (int i = 0; i < 5; ++i) value[i] = value[i] + kGlideShare * (target[i] - value[i]);
  return true;
}

// A gain lands once within the landing distance relative to its target (at least 1).
inline bool GlideGain(double& gain, double target) {
  const double d = target - gain;
  if (std::fabs(d) > kGlideLanding * std::fmax(std::fabs(target), 1.0)) {
    gain = gain + kGlideShare * d;
    return true;
  }
  gain = target;
  return false;
}

}  // namespace qm::verrow
