#pragma once
// Shared harness of the core benchmarks: runs a core over 256-frame blocks of a signal that keeps
// a compressor working and reports nanoseconds and yardstick steps per stereo frame.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "tools/benchmark/test_signal.h"
#include "tools/benchmark/yardstick.h"

namespace qm::bench {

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

// Settings: those Init() leaves. Between blocks: no change.
inline constexpr auto kAtDefaults = [](auto&) {};
inline constexpr auto kSteady = [](auto&, long) {};

// Times a fresh core, initialised and given its settings by `set(core)`, with `prepare` before
// each block as above. The core lives on the heap, as a plug-in's does.
template <typename Core, typename Set, typename Prepare = decltype(kSteady)>
void RunFreshCore(benchmark::State& state, Set set, Prepare prepare = kSteady) {
  const auto core = std::make_unique<Core>();
  core->Init();
  set(*core);
  RunCore(state, *core, prepare);
}

// Times a fresh core at its defaults.
template <typename Core>
void RunDefaults(benchmark::State& state) {
  RunFreshCore<Core>(state, kAtDefaults);
}

}  // namespace qm::bench
