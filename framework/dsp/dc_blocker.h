#pragma once
// First-order DC blocker: y = x - x1 + pole * y1. A pole of 1 - 2 pi f / fs puts the corner near f.

#include <numbers>

namespace qm::dsp {

inline double DcBlockerPole(double cornerHz, double sampleRate) {
  return 1.0 - 2.0 * std::numbers::pi * cornerHz / sampleRate;
}

template <typename T = double>
struct DcBlocker {
  T x1{};
  T y1{};

  T Process(T x, double pole) {
    const T y = x - x1 + pole * y1;
    x1 = x;
    y1 = y;
    return y;
  }
  void Clear() { x1 = y1 = T{}; }
};

}  // namespace qm::dsp
