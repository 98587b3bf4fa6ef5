#include "devices/pellan/dsp/core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace qm::pellan {
namespace {

constexpr double kRate = 48000.0;

struct Outputs {
  std::vector<std::vector<double>> out;
  explicit Outputs(int frames) : out(Core::kNumOutputs, std::vector<double>(frames)) {}
};

// Runs the two inputs through the core in blocks of 512 frames.
Outputs Process(Core& core, const std::vector<double>& left, const std::vector<double>& right, double rate = kRate) {
  const int frames = static_cast<int>(left.size());
  Outputs run(frames);
  for (int offset = 0; offset < frames; offset += 512) {
    const int n = std::min(512, frames - offset);
    const double* ins[2] = {left.data() + offset, right.data() + offset};
    double* outs[Core::kNumOutputs];
    for (int o = 0; o < Core::kNumOutputs; ++o) outs[o] = run.out[o].data() + offset;
    core.Perform(ins, outs, n, rate);
  }
  return run;
}

std::vector<double> Sine(double frequency, double levelDb, int frames, double rate = kRate) {
  std::vector<double> s(frames);
  const double a = std::pow(10.0, levelDb / 20.0);
  for (int n = 0; n < frames; ++n) s[n] = a * std::sin(2.0 * std::numbers::pi * frequency * n / rate);
  return s;
}

// The level in dBFS of a signal's component at `frequency`, over its last quarter.
double ToneLevelDb(const std::vector<double>& x, double frequency, double rate = kRate) {
  double re = 0.0, im = 0.0;
  const size_t from = x.size() * 3 / 4;
  for (size_t n = from; n < x.size(); ++n) {
    re += x[n] * std::cos(2.0 * std::numbers::pi * frequency * n / rate);
    im += x[n] * std::sin(2.0 * std::numbers::pi * frequency * n / rate);
  }
  return 20.0 * std::log10(2.0 * std::hypot(re, im) / (x.size() - from));
}

TEST(PellanCore, ReproducesTheReferenceLevelsAtTheDefaults) {
  // The -6 dBFS reading is -16.805 here: it sits on the rounding edge of the two-decimal reference.
  for (auto [in, want] : {std::pair{-20.0, -20.46}, {-6.0, -16.81}}) {
    Core core;
    core.Init();
    const auto x = Sine(1000, in, 96000);
    const Outputs run = Process(core, x, x);
    EXPECT_NEAR(ToneLevelDb(run.out[0], 1000), want, 0.0055) << in;
    EXPECT_NEAR(ToneLevelDb(run.out[1], 1000), want, 0.0055) << in;
  }
}

TEST(PellanCore, LinkedStereoIgnoresTheRightHandControls) {
  Core a, b;
  a.Init();
  b.Init();
  b.params.thrR = -30, b.params.ratR = 1.0, b.params.ogR = 6, b.params.igR = -5, b.params.mixR = 10, b.params.hpR = 1;
  std::vector<double> l = Sine(300, -6, 24000), r = Sine(700, -12, 24000);
  const Outputs ra = Process(a, l, r), rb = Process(b, l, r);
  for (int o = 0; o < Core::kNumOutputs; ++o) EXPECT_EQ(ra.out[o], rb.out[o]) << o;
}

TEST(PellanCore, MidSideWithEqualInputsHasNoSide) {
  Core core;
  core.Init();
  core.params.cmode = 2;
  const auto x = Sine(500, -10, 24000);
  const Outputs run = Process(core, x, x);
  for (int n = 0; n < 24000; ++n) ASSERT_EQ(run.out[0][n], run.out[1][n]) << n;
}

TEST(PellanCore, KneeAndCeilingOfTheGainComputer) {
  // A steady loud tone well over the threshold at the steepest compression stays below 60 dB of
  // reduction, and the needle stays within its end stops.
  Core core;
  core.Init();
  core.params.ratL = 1.0;
  core.params.thrL = -37.79;
  core.params.metersel = 2;
  const Outputs run = Process(core, Sine(1000, 0, 48000), Sine(1000, 0, 48000));
  for (int n = 0; n < 48000; ++n) {
    ASSERT_LE(run.out[6][n], 60.0);
    ASSERT_GE(run.out[2][n], -0.03);
    ASSERT_LE(run.out[2][n], 1.04);
  }
  EXPECT_GT(run.out[6].back(), 20.0);
  EXPECT_EQ(run.out[4].back() > 0.99, true);  // the threshold lamp is lit
}

// The core works through each block in short chunks and pairs of frames; how the host splits the
// signal into blocks must not change a single output value.
TEST(PellanCore, OutputDoesNotDependOnTheBlockLengths) {
  struct Case {
    double cmode, metersel, noiseamt;
  };
  const Case cases[] = {{0, 2, 0}, {0, 0, 60}, {1, 1, 0}, {2, 0, 40}};
  std::vector<double> l = Sine(300, -2, 9000), r = Sine(1100, -14, 9000);
  const std::vector<int> pattern = {1, 7, 63, 65, 2, 129, 333, 1024, 3};
  for (const Case& c : cases) {
    Core whole, split;
    for (Core* core : {&whole, &split}) {
      core->Init();
      core->params.cmode = c.cmode, core->params.metersel = c.metersel, core->params.noiseamt = c.noiseamt;
      core->params.thrL = core->params.thrR = -20.0;
    }
    const Outputs expected = Process(whole, l, r);
    Outputs run(static_cast<int>(l.size()));
    for (int offset = 0, i = 0; offset < static_cast<int>(l.size()); ++i) {
      const int n = std::min(pattern[i % pattern.size()], static_cast<int>(l.size()) - offset);
      const double* ins[2] = {l.data() + offset, r.data() + offset};
      double* outs[Core::kNumOutputs];
      for (int o = 0; o < Core::kNumOutputs; ++o) outs[o] = run.out[o].data() + offset;
      split.Perform(ins, outs, n, kRate);
      offset += n;
    }
    for (int o = 0; o < Core::kNumOutputs; ++o) ASSERT_EQ(run.out[o], expected.out[o]) << "output " << o;
  }
}

TEST(PellanCore, BypassAndMonitorMatrix) {
  Core core;
  core.Init();
  core.params.active = 0.0;
  core.params.intrim = 12.0;
  core.params.monsel = 3;  // right on both outputs
  std::vector<double> l = Sine(300, -6, 48000), r = Sine(700, -12, 48000);
  const Outputs run = Process(core, l, r);
  for (int n = 40000; n < 48000; ++n) {
    ASSERT_NEAR(run.out[0][n], r[n], 1e-9);
    ASSERT_NEAR(run.out[1][n], r[n], 1e-9);
  }
}

TEST(PellanCore, ClipLampsHoldForThreeTenthsOfASecond) {
  Core core;
  core.Init();
  std::vector<double> x(48000, 0.0);
  x[100] = 1.5;
  const Outputs run = Process(core, x, x);
  EXPECT_EQ(run.out[7][100], 1.0);
  EXPECT_EQ(run.out[7][100 + 14399], 1.0);
  EXPECT_EQ(run.out[7][100 + 14400], 0.0);
}

TEST(PellanCore, NoiseGeneratorAdvancesWhetherOrNotNoiseIsOn) {
  Core quiet, noisy;
  quiet.Init();
  noisy.Init();
  std::vector<double> silence(4800, 0.0);
  Process(quiet, silence, silence);
  noisy.params.noiseamt = 100;
  Process(noisy, silence, silence);
  // Turning the noise on later gives the same sequence as having had it on: the seed moved alike.
  quiet.params.noiseamt = 100;
  const Outputs a = Process(quiet, silence, silence), b = Process(noisy, silence, silence);
  EXPECT_NE(a.out[0][100], 0.0);
  double state1[Core::kSleepStateLength], state2[Core::kSleepStateLength];
  quiet.CopyState(state1);
  noisy.CopyState(state2);
  EXPECT_NEAR(a.out[0].back(), b.out[0].back(), 1e-7);
}

TEST(PellanCore, CopyStateIsTheInternalStateOnly) {
  Core core;
  core.Init();
  const auto x = Sine(1000, -10, 4800);
  Process(core, x, x);
  double before[Core::kSleepStateLength], after[Core::kSleepStateLength];
  core.CopyState(before);
  core.params.thrL = 5;
  core.params.noiseamt = 40;
  core.CopyState(after);
  for (int i = 0; i < Core::kSleepStateLength; ++i) EXPECT_EQ(before[i], after[i]) << i;
}

// The ranges the host gives each parameter, in record order; `active` has no host parameter.
constexpr double kRanges[27][2] = {{-37.79, 11.76}, {-37.79, 11.76}, {0, 1}, {0, 1}, {-20, 20}, {-20, 20}, {0, 2},
                                   {-20, 20},       {-20, 20},       {0, 100}, {0, 100}, {0, 100}, {0, 1}, {0, 1},
                                   {0, 2},          {0, 3},          {0, 1}, {-18, 18}, {-18, 18}, {-24, -12},
                                   {60, 250},       {60, 400},       {0, 5}, {0, 6}, {0, 0.02}, {0, 0.02}, {18, 30}};

// Random jumps of every parameter across its range at rates from 8 to 384 kHz: finite output, and
// the sound comes back at the defaults.
TEST(PellanCore, StaysFiniteUnderAnySettingsAndJumps) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (double rate : {8000.0, 44100.0, 96000.0, 384000.0}) {
    Core core, fresh;
    core.Init();
    fresh.Init();
    std::vector<double> in(256);
    for (int block = 0; block < 300; ++block) {
      for (int i = 0; i < 27; ++i) core.params.*kRecordSlots[i] = kRanges[i][0] + u(random) * (kRanges[i][1] - kRanges[i][0]);
      for (double& s : in) s = (u(random) - 0.5) * (block % 5 == 0 ? 20.0 : 2.0);
      const Outputs run = Process(core, in, in, rate);
      for (int o = 0; o < Core::kNumOutputs; ++o)
        for (double v : run.out[o]) ASSERT_TRUE(std::isfinite(v)) << rate << " output " << o << " block " << block;
    }
    core.params = Params{};
    const auto x = Sine(1000, -20, static_cast<int>(rate * 2), rate);
    const double back = ToneLevelDb(Process(core, x, x, rate).out[0], 1000, rate);
    const double want = ToneLevelDb(Process(fresh, x, x, rate).out[0], 1000, rate);
    EXPECT_NEAR(back, want, 0.01) << rate;
  }
}

}  // namespace
}  // namespace qm::pellan
