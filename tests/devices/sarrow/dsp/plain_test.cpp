// The core against its plain transcription: within rounding while controls move, steps change
// and the rate changes, and at the shared settings of the speed comparison.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "tests/devices/sarrow/dsp/plain_core.h"
#include "tools/benchmark/plain/sarrow.h"
#include "tools/benchmark/plain_comparison.h"

namespace qm::sarrow {
namespace {

// A programme with a slow swing, bursts that reach the clippers at high gain, and a silent
// stretch on the right.
void Programme(int n, double rate, double& l, double& r) {
  const double t = n / rate, swing = 0.5 + 0.45 * std::sin(2.0 * std::numbers::pi * 0.9 * t);
  // Time is cut into pieces of 0.3 s and the third of every four is six times louder: 0.6 to 0.9
  // s, then 1.8 to 2.1 s.
  const double burst = (n / static_cast<int>(rate * 0.3)) % 4 == 2 ? 6.0 : 1.0;
  l = burst * swing * (0.3 * std::sin(2.0 * std::numbers::pi * 90.0 * t) + 0.2 * std::sin(2.0 * std::numbers::pi * 5100.0 * t));
  r = (n % static_cast<int>(rate) < rate * 0.25) ? 0.0 : swing * 0.4 * std::sin(2.0 * std::numbers::pi * 330.0 * t);
}

struct Scenario {
  const char* name;
  double rate;
  int block;
  // Gets the core's own Params and the block index; whatever it leaves alone keeps its value from
  // the block before.
  std::function<void(Params&, int block)> set;  // before each block
  double rateAfterHalf = 0.0;                     // 0: the rate holds
};

TEST(SarrowPlain, CoreMatchesTheTranscriptionWhileControlsMove) {
  const Scenario scenarios[] = {
      {"defaults", 48000.0, 256, [](Params&, int) {}},
      {"knobs sweep, steps cycle", 44100.0, 128,
       [](Params& p, int b) {
         const double phase = std::sin(0.05 * b);
         p.p_hf = 16 * phase, p.p_midg = -18 * phase, p.p_lfg = 12 * std::cos(0.07 * b);
         // The division comes first, so p_midf holds each step for 40 blocks and runs through 0 to
         // 6 in 280. About 1034 blocks are played, enough for each switch to reach all its steps,
         // off included.
         p.p_midf = b / 40 % 7, p.p_lff = b / 55 % 5, p.p_hpf = b / 70 % 5;
         p.p_out = -20 + 15 * phase;
       }},
      {"gain steps through off, mic and line", 48000.0, 200,
       [](Params& p, int b) {
         // Each step lasts 25 blocks of 200 samples, about 104 ms, against a glide time constant
         // of 6 ms. Steps 7 and 15 are off.
         const double steps[] = {4, 7, 14, 15, 21, 0, 9, 6, 18};
         p.p_gain = steps[b / 25 % 9];
         p.p_noise = b / 60 % 2;
       }},
      {"switches flip: eq, phase, noise, output to silence", 96000.0, 512,
       [](Params& p, int b) {
         // Periods of 17, 23, 31 and 29 blocks have no common factor, so the switches meet in
         // changing combinations.
         p.p_eq = b / 17 % 2, p.p_phase = b / 23 % 2, p.p_noise = b / 31 % 2;
         p.p_out = b / 29 % 3 == 1 ? -40 : -3;
         p.p_midg = 9, p.p_lfg = -8, p.p_hf = 5, p.p_hpf = 3;
       }},
      {"mic 80 into the clippers, 7.2 kHz at a low rate", 22050.0, 64,
       [](Params& p, int) { p.p_gain = 21, p.p_midf = 6, p.p_midg = 18, p.p_hf = 16, p.p_lff = 4, p.p_lfg = 16; }},
      {"rate change midway", 48000.0, 333,
       [](Params& p, int b) { p.p_gain = 12, p.p_midg = b % 2 ? 6 : -6, p.p_lff = 1, p.p_lfg = 10; }, 88200.0},
  };
  for (const Scenario& sc : scenarios) {
    Core core;
    core.Init();
    test::PlainCore plain;
    plain.Init();
    double rate = sc.rate;
    const int frames = static_cast<int>(3 * sc.rate);
    std::vector<double> inL(sc.block), inR(sc.block), a0(sc.block), a1(sc.block), b0(sc.block), b1(sc.block);
    double peak = 0.0, worst = 0.0;
    for (int start = 0, block = 0; start < frames; start += sc.block, ++block) {
      // The new rate starts on a block boundary: with 144000 frames in blocks of 333, the first
      // such block begins at 72261.
      if (sc.rateAfterHalf > 0.0 && start >= frames / 2) rate = sc.rateAfterHalf;
      sc.set(core.params, block);
      // Copied after set has run, so both models see the same controls from the first sample of
      // the block.
      plain.params = core.params;
      // Uses the starting rate throughout, which keeps the input signal continuous when the
      // processing rate changes.
      for (int i = 0; i < sc.block; ++i) Programme(start + i, sc.rate, inL[i], inR[i]);
      const double* ins[2] = {inL.data(), inR.data()};
      double* outsA[2] = {a0.data(), a1.data()};
      double* outsB[2] = {b0.data(), b1.data()};
      core.Perform(ins, outsA, sc.block, rate);
      plain.Perform(ins, outsB, sc.block, rate);
      for (int i = 0; i < sc.block; ++i) {
        // Both figures gather over the whole scenario and both channels, with the plain output as
        // the reference.
        peak = std::max({peak, std::fabs(b0[i]), std::fabs(b1[i])});
        worst = std::max({worst, std::fabs(a0[i] - b0[i]), std::fabs(a1[i] - b1[i])});
      }
    }
    EXPECT_LT(bench::ResidueDb(worst, peak), -120.0) << sc.name;
  }
}

TEST(SarrowPlain, CoreMatchesTheTranscriptionAtTheSharedSettings) {
  // Settings added to the benchmark's list are checked here as well.
  for (const Params& p : bench::SarrowPair::Settings()) {
    const bench::Comparison c = bench::CompareWithPlain<bench::SarrowPair>(p, {.settleBlocks = 190});
    EXPECT_LT(c.audioResidueDb, -120.0) << "gain step " << p.p_gain << ", mid " << p.p_midf << " at " << p.p_midg;
  }
}

}  // namespace
}  // namespace qm::sarrow
