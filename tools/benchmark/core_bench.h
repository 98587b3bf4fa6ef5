#pragma once
// Shared harness of the core benchmarks: runs a core over 256-frame blocks of a signal that keeps
// a compressor working and reports nanoseconds and yardstick steps per stereo frame.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/benchmark/yardstick.h"

namespace qm::bench {

inline constexpr int kBlock = 256;
inline constexpr double kRate = 48000.0;

// A -6 dBFS programme: two tones with a slow level swing, different in each channel.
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

// Times `core` (already set up by the caller) over the test signal. `prepare(core, block)` runs
// before each block, for automation.
template <typename Core, typename Prepare>
void RunCore(benchmark::State& state, Core& core, Prepare prepare) {
  static const double yardstick = YardstickNanoseconds();
  const int frames = static_cast<int>(kRate) * 2;
  const TestSignal signal(frames);
  std::vector<std::vector<double>> outs(Core::kNumOutputs, std::vector<double>(kBlock));
  std::vector<double*> outPtrs;
  for (auto& o : outs) outPtrs.push_back(o.data());
  long block = 0;
  int offset = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    prepare(core, block++);
    const double* ins[2] = {signal.left.data() + offset, signal.right.data() + offset};
    core.Perform(ins, outPtrs.data(), kBlock, kRate);
    benchmark::DoNotOptimize(outs[0][kBlock - 1]);
    offset = (offset + kBlock) % (frames - kBlock);
  }
  const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  const double nsPerFrame = ns / (static_cast<double>(state.iterations()) * kBlock);
  state.counters["ns_per_frame"] = nsPerFrame;
  state.counters["steps_per_frame"] = nsPerFrame / yardstick;
  state.counters["yardstick_ns"] = yardstick;
}

}  // namespace qm::bench
