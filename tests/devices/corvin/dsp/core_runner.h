#pragma once
// Runs the core over generated input in host-sized blocks and keeps every output.

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "devices/corvin/dsp/core.h"

namespace qm::corvin::fixture {

struct Outputs {
  std::array<std::vector<double>, Core::kNumOutputs> channel;
  const std::vector<double>& operator[](int i) const { return channel[static_cast<std::size_t>(i)]; }
};

// `input(n, left, right)` fills frame n; `beforeBlock(core, firstFrame)` may change parameters.
inline Outputs RunCore(Core& core, int frames, double rate, const std::function<void(int, double&, double&)>& input,
                   const std::function<void(Core&, int)>& beforeBlock = {}, int block = 256) {
  Outputs out;
  for (auto& c : out.channel) c.resize(static_cast<std::size_t>(frames));
  std::vector<double> left(static_cast<std::size_t>(block)), right(static_cast<std::size_t>(block));
  for (int start = 0; start < frames; start += block) {
    const int n = std::min(block, frames - start);
    if (beforeBlock) beforeBlock(core, start);
    for (int i = 0; i < n; ++i) input(start + i, left[static_cast<std::size_t>(i)], right[static_cast<std::size_t>(i)]);
    const double* ins[2] = {left.data(), right.data()};
    double* outs[Core::kNumOutputs];
    for (int k = 0; k < Core::kNumOutputs; ++k) outs[k] = out.channel[static_cast<std::size_t>(k)].data() + start;
    core.Perform(ins, outs, n, rate);
  }
  return out;
}

inline std::function<void(int, double&, double&)> Sine(double dbfs, double hz, double rate) {
  const double amplitude = std::pow(10.0, dbfs / 20.0);
  return [=](int n, double& l, double& r) { l = r = amplitude * std::sin(2.0 * std::numbers::pi * hz * n / rate); };
}

// The level of a steady sine as the peak it would have: 10 log10(2 x mean square), in dB.
inline double SineLevelDb(const std::vector<double>& x, int from, int to) {
  double sum = 0.0;
  for (int n = from; n < to; ++n) sum += x[static_cast<std::size_t>(n)] * x[static_cast<std::size_t>(n)];
  return 10.0 * std::log10(2.0 * sum / (to - from));
}

inline double Mean(const std::vector<double>& x, int from, int to) {
  double sum = 0.0;
  for (int n = from; n < to; ++n) sum += x[static_cast<std::size_t>(n)];
  return sum / (to - from);
}

}  // namespace qm::corvin::fixture
