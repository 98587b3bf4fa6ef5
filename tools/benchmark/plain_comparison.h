#pragma once
// A core beside its plain transcription at one setting: both fresh, given the same parameters,
// fed the same blocks of the test programme in turn, their outputs compared block by block. When
// rounds are asked for, each round times a run of blocks through one and then the other (the
// order swapped every round, so that neither always follows the other's cache traffic), and the
// medians of the rounds are kept: a round that the system interrupted does not count.
//
// A pair names the two: `Core`, `Params`, and `Plain`, constructed from the parameters and
// offering `Perform(inputs, outputs, frames, sampleRate)` with the core's outputs.

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "tools/benchmark/test_signal.h"

namespace qm::bench {

struct ComparisonRun {
  int settleBlocks = 48;  // compared, not timed
  int rounds = 0;         // timed rounds; none for a comparison alone
  int blocksPerRound = 8;
};

struct Comparison {
  double coreNs = 0.0, plainNs = 0.0;  // median nanoseconds per stereo frame
  double audioResidueDb = -400.0;      // the worst difference of the audio pair, in dB of its peak
  double meterResidueDb = -400.0;      // the same over the other outputs
};

// The worst difference as dB of the peak (a silent output counts as a peak of -60 dBFS).
inline double ResidueDb(double worst, double peak) {
  return worst > 0.0 ? 20.0 * std::log10(worst / std::max(peak, 1e-3)) : -400.0;
}

template <class Pair>
Comparison CompareWithPlain(const typename Pair::Params& params, const ComparisonRun& run) {
  using Core = typename Pair::Core;
  using Plain = typename Pair::Plain;
  constexpr int kOutputs = Core::kNumOutputs;
  auto core = std::make_unique<Core>();
  core->Init();
  core->params = params;
  auto plain = std::make_unique<Plain>(params);

  static const TestSignal signal(static_cast<int>(kRate) * 2);
  const int blocks = std::max(run.blocksPerRound, 1);
  const std::size_t span = static_cast<std::size_t>(blocks) * kBlock;
  std::array<std::vector<double>, kOutputs> coreOut, plainOut;
  for (int k = 0; k < kOutputs; ++k) coreOut[k].assign(span, 0.0), plainOut[k].assign(span, 0.0);
  double peak[2] = {0.0, 0.0}, worst[2] = {0.0, 0.0};  // audio, meters

  int offset = 0;
  // `count` blocks from `from` through `processor`, its outputs at the start of `out`; seconds.
  const auto play = [&](auto& processor, std::array<std::vector<double>, kOutputs>& out, int from, int count) {
    const auto start = std::chrono::steady_clock::now();
    for (int b = 0; b < count; ++b) {
      const int at = (from + b * kBlock) % (static_cast<int>(signal.left.size()) - kBlock);
      const double* ins[2] = {signal.left.data() + at, signal.right.data() + at};
      double* outs[kOutputs];
      for (int k = 0; k < kOutputs; ++k) outs[k] = out[k].data() + static_cast<std::size_t>(b) * kBlock;
      processor.Perform(ins, outs, kBlock, kRate);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  const auto compare = [&](int count) {
    const std::size_t frames = static_cast<std::size_t>(count) * kBlock;
    for (int k = 0; k < kOutputs; ++k) {
      const int group = k < 2 ? 0 : 1;
      for (std::size_t i = 0; i < frames; ++i) {
        peak[group] = std::max(peak[group], std::fabs(plainOut[k][i]));
        worst[group] = std::max(worst[group], std::fabs(coreOut[k][i] - plainOut[k][i]));
      }
    }
  };

  for (int done = 0; done < run.settleBlocks;) {
    const int count = std::min(blocks, run.settleBlocks - done);
    play(*core, coreOut, offset, count);
    play(*plain, plainOut, offset, count);
    compare(count);
    offset += count * kBlock, done += count;
  }
  std::vector<double> coreSeconds, plainSeconds;
  for (int round = 0; round < run.rounds; ++round) {
    if (round % 2 == 0) {
      coreSeconds.push_back(play(*core, coreOut, offset, blocks));
      plainSeconds.push_back(play(*plain, plainOut, offset, blocks));
    } else {
      plainSeconds.push_back(play(*plain, plainOut, offset, blocks));
      coreSeconds.push_back(play(*core, coreOut, offset, blocks));
    }
    compare(blocks);
    offset += blocks * kBlock;
  }

  Comparison result;
  const auto median = [&](std::vector<double> seconds) {
    if (seconds.empty()) return 0.0;
    std::nth_element(seconds.begin(), seconds.begin() + static_cast<long>(seconds.size() / 2), seconds.end());
    return seconds[seconds.size() / 2] * 1e9 / static_cast<double>(span);
  };
  result.coreNs = median(coreSeconds);
  result.plainNs = median(plainSeconds);
  result.audioResidueDb = ResidueDb(worst[0], peak[0]);
  result.meterResidueDb = kOutputs > 2 ? ResidueDb(worst[1], peak[1]) : -400.0;
  return result;
}

}  // namespace qm::bench
