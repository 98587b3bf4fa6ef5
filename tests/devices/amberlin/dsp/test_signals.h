/*
 * Makes sine inputs, feeds signals to a core block by block and measures peaks, so that tests can
 * examine the seven output streams.
 */
#pragma once
// Signals and a block runner shared by the limiter's tests.

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace qm::amberlin::test {

inline constexpr double kRate = 48000.0;

inline std::vector<double> Sine(double peak, double hz, int frames, double rate = kRate) {
  std::vector<double> s(frames);
  for (int n = 0; n < frames; ++n) s[n] = peak * std::sin(2.0 * std::numbers::pi * hz * n / rate);
  return s;
}

struct Run {
  std::array<std::vector<double>, 7> out;
};

// Runs `core` over the two inputs in blocks of `block` frames.
template <typename Core>
Run Process(Core& core, const std::vector<double>& left, const std::vector<double>& right, double rate = kRate,
            int block = 512) {
  Run run;
  const int frames = static_cast<int>(left.size());
  for (auto& o : run.out) o.assign(frames, 0.0);
  // The last block may be shorter: 1000 frames in blocks of 512 run as 512 and 488. The count
  // comes from left, so right must be at least as long.
  for (int start = 0; start < frames; start += block) {
    const int n = std::min(block, frames - start);
    const double* ins[2] = {left.data() + start, right.data() + start};
    double* outs[7];
    for (int k = 0; k < 7; ++k) outs[k] = run.out[k].data() + start;
    core.Perform(ins, outs, n, rate);
  }
  return run;
}

// A later start skips the settling; one past the end gives 0.
inline double PeakOf(const std::vector<double>& s, int from) {
  double peak = 0.0;
  for (int n = from; n < static_cast<int>(s.size()); ++n) peak = std::fmax(peak, std::fabs(s[n]));
  return peak;
}

}  // namespace qm::amberlin::test
