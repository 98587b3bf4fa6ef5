// The core against its plain transcription: every output within rounding while controls move,
// modes change and the rate changes, and at the shared settings of the speed comparison.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "tests/devices/pellan/dsp/plain_core.h"
#include "tools/benchmark/plain/pellan.h"
#include "tools/benchmark/plain_comparison.h"

namespace qm::pellan {
namespace {

constexpr int kOutputs = Core::kNumOutputs;

// A programme with a slow swing, loud bursts that reach the clippers, and the right channel
// silent for a quarter of each second.
void Programme(int n, double rate, double& l, double& r) {
  // The swing stays between 0.05 and 0.95, so it never silences the left channel by itself.
  const double t = n / rate, swing = 0.5 + 0.45 * std::sin(2.0 * std::numbers::pi * 0.9 * t);
  // Integer division numbers stretches of about 0.3 s, and every fourth one, starting with number
  // 2, is four times louder. The first burst runs from about 0.6 s to 0.9 s. It applies to the
  // left channel only, which can then approach 4 * 0.95 * 0.8 = 3.04.
  const double burst = (n / static_cast<int>(rate * 0.3)) % 4 == 2 ? 4.0 : 1.0;
  l = burst * swing * (0.5 * std::sin(2.0 * std::numbers::pi * 70.0 * t) + 0.3 * std::sin(2.0 * std::numbers::pi * 2900.0 * t));
  r = (n % static_cast<int>(rate) < rate * 0.25) ? 0.0 : swing * 0.6 * std::sin(2.0 * std::numbers::pi * 210.0 * t);
}

struct Scenario {
  const char* name;
  double rate;
  int block;
  // Fields it leaves alone keep their value from the block before, since the record is not reset
  // between blocks.
  std::function<void(Params&, int block)> set;  // before each block
  double rateAfterHalf = 0.0;                     // 0: the rate holds
};

TEST(PellanPlain, CoreMatchesTheTranscriptionWhileControlsMove) {
  const Scenario scenarios[] = {
      {"defaults", 48000.0, 256, [](Params&, int) {}},
      {"thresholds and compression sweep, two channels", 44100.0, 128,
       [](Params& p, int b) {
         // One swing takes about 157 blocks. thrL runs between -33 and 7 while thrR mirrors it, so
         // the two channels are driven apart.
         const double phase = std::sin(0.04 * b);
         p.cmode = 1, p.thrL = -13 + 20 * phase, p.thrR = -13 - 20 * phase;
         p.ratL = 0.5 + 0.5 * phase, p.ratR = 0.5 - 0.45 * phase, p.ogR = 10 * phase, p.igL = -6 * phase;
         p.mixL = 50 + 50 * phase, p.hpR = b / 40 % 2;
       }},
      {"modes, monitor and meter cycle", 48000.0, 200,
       [](Params& p, int b) {
         // The three selectors step every 30, 45 and 20 blocks, so their combined pattern repeats
         // after 180 blocks, four times in this run of 720.
         p.cmode = b / 30 % 3, p.monsel = b / 45 % 4, p.metersel = b / 20 % 3;
         p.thrL = -25, p.thrR = -10, p.hpL = 1, p.noiseamt = b / 50 % 2 ? 70 : 0;
       }},
      {"calibration, knee, rates and distortion move", 96000.0, 512,
       [](Params& p, int b) {
         p.refdbfs = b % 40 < 20 ? -20 : -14, p.clipdbu = b % 30 < 15 ? 18 : 28, p.knee = b / 25 % 4 * 2;
         // Both rates step on every block, relrate through 60 to 240 and attrate through 400 to
         // 120. gratt is zero for 33 blocks out of 99, starting with block 0.
         p.relrate = 60 + b % 7 * 30, p.attrate = 400 - b % 5 * 70, p.gratt = b / 33 % 3 == 0 ? 0.0 : 3.0;
         p.thd2 = 0.02, p.thd3 = 0.015, p.thrL = -30, p.intrim = b % 60 < 30 ? 12 : -6, p.outtrim = 3;
       }},
      {"bypass and back, mid/side", 32000.0, 64,
       [](Params& p, int b) { p.cmode = 2, p.active = b / 70 % 2 ? 0.0 : 1.0, p.thrL = -20, p.thrR = -35; }},
      {"rate change midway", 48000.0, 333, [](Params& p, int b) { p.cmode = 1, p.thrL = -20, p.igR = b % 2 ? 6 : -6; },
       88200.0},
  };
  for (const Scenario& sc : scenarios) {
    Core core;
    core.Init();
    test::PlainCore plain;
    plain.Init();
    double rate = sc.rate;
    const int frames = static_cast<int>(3 * sc.rate);
    std::vector<double> inL(sc.block), inR(sc.block);
    std::array<std::vector<double>, kOutputs> a, b;
    for (int k = 0; k < kOutputs; ++k) a[k].resize(sc.block), b[k].resize(sc.block);
    std::array<double, kOutputs> peak{}, worst{};
    for (int start = 0, block = 0; start < frames; start += sc.block, ++block) {
      // The new rate takes effect at the first block starting at or after the midpoint, with no
      // second Init, so both cores carry their state across the change.
      if (sc.rateAfterHalf > 0.0 && start >= frames / 2) rate = sc.rateAfterHalf;
      sc.set(core.params, block);
      plain.params = core.params;
      // The programme keeps the starting rate, so the input samples run on without a jump when the
      // processing rate changes.
      for (int i = 0; i < sc.block; ++i) Programme(start + i, sc.rate, inL[i], inR[i]);
      const double* ins[2] = {inL.data(), inR.data()};
      double* outsA[kOutputs];
      double* outsB[kOutputs];
      for (int k = 0; k < kOutputs; ++k) outsA[k] = a[k].data(), outsB[k] = b[k].data();
      core.Perform(ins, outsA, sc.block, rate);
      plain.Perform(ins, outsB, sc.block, rate);
      for (int k = 0; k < kOutputs; ++k)
        for (int i = 0; i < sc.block; ++i) {
          // The buffers are overwritten by the next block, so the maxima are gathered here. They
          // cover the whole run, including the start.
          peak[k] = std::max(peak[k], std::fabs(b[k][i]));
          worst[k] = std::max(worst[k], std::fabs(a[k][i] - b[k][i]));
        }
    }
    // Each output is measured against its own peak, so a loud output cannot hide an error in a
    // quiet one.
    for (int k = 0; k < kOutputs; ++k) EXPECT_LT(bench::ResidueDb(worst[k], peak[k]), -120.0) << sc.name << ", output " << k;
  }
}

TEST(PellanPlain, CoreMatchesTheTranscriptionAtTheSharedSettings) {
  for (const Params& p : bench::PellanPair::Settings()) {
    const bench::Comparison c = bench::CompareWithPlain<bench::PellanPair>(p, {.settleBlocks = 190});
    EXPECT_LT(c.audioResidueDb, -120.0) << "mode " << p.cmode << ", threshold " << p.thrL;
    EXPECT_LT(c.meterResidueDb, -120.0) << "mode " << p.cmode << ", threshold " << p.thrL;
  }
}

}  // namespace
}  // namespace qm::pellan
