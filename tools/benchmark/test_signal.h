#pragma once
// The programme every benchmark plays: 48 kHz in 256-frame blocks, two tones per channel with a
// slow level swing at about -6 dBFS, loud enough to keep a compressor working.

#include <cmath>
#include <numbers>
#include <vector>

namespace qm::bench {

inline constexpr int kBlock = 256;
inline constexpr double kRate = 48000.0;

// Two tones with a slow level swing, different in each channel.
struct TestSignal {
  std::vector<double> left, right;
  explicit TestSignal(int frames) : left(frames), right(frames) {
    for (int n = 0; n < frames; ++n) {
      const double t = n / kRate, swing = 0.5 + 0.45 * std::sin(2.0 * std::numbers::pi * 0.7 * t);
      left[n] = swing * (0.5 * std::sin(2.0 * std::numbers::pi * 110.0 * t) + 0.3 * std::sin(2.0 * std::numbers::pi * 2300.0 * t));
      right[n] = swing * (0.5 * std::sin(2.0 * std::numbers::pi * 147.0 * t) + 0.3 * std::sin(2.0 * std::numbers::pi * 3100.0 * t));
    }
  }
};

}  // namespace qm::bench
