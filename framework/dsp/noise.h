#pragma once
// A linear congruential noise generator over 32-bit unsigned state: state = a * state + c
// (mod 2^32). The multiplier, increment and the mapping to a sample are data, so each device
// keeps its own sequence exactly.

#include <cstdint>

namespace qm::dsp {

struct LcgParameters {
  std::uint32_t multiplier;
  std::uint32_t increment;
};

// The generator most devices use (the classic 1664525 / 1013904223 pair).
inline constexpr LcgParameters kLcgNumericalRecipes{1664525u, 1013904223u};

struct LcgNoise {
  std::uint32_t state = 1;

  std::uint32_t Next(LcgParameters p) {
    state = p.multiplier * state + p.increment;
    return state;
  }
  // Uniform in [-1, 1): the state as a fraction of 2^31, less one.
  double NextBipolar(LcgParameters p) { return static_cast<double>(Next(p)) * (1.0 / 2147483648.0) - 1.0; }
  // Uniform in [0, 1).
  double NextUnipolar(LcgParameters p) { return static_cast<double>(Next(p)) * (1.0 / 4294967296.0); }
};

}  // namespace qm::dsp
