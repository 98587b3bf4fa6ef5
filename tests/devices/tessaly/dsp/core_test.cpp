#include "devices/tessaly/dsp/core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "framework/dsp/filter_design.h"
#include "tests/devices/tessaly/dsp/plain_core.h"
#include "tools/benchmark/plain/tessaly.h"
#include "tools/benchmark/plain_comparison.h"

namespace qm::tessaly {
namespace {

constexpr int kBlock = 512;

// Runs a core over given input, in blocks, collecting all four outputs.
struct Outputs {
  std::vector<double> out[Core::kNumOutputs];

  template <typename AnyCore>
  static Outputs Of(AnyCore& core, const std::vector<double>& left, const std::vector<double>& right,
                    double rate, int block = kBlock) {
    Outputs r;
    const int frames = static_cast<int>(left.size());
    for (auto& o : r.out) o.resize(frames);
    for (int offset = 0; offset < frames; offset += block) {
      const int n = std::min(block, frames - offset);
      const double* ins[2] = {left.data() + offset, right.data() + offset};
      double* outs[4] = {r.out[0].data() + offset, r.out[1].data() + offset, r.out[2].data() + offset,
                         r.out[3].data() + offset};
      core.Perform(ins, outs, n, rate);
    }
    return r;
  }
};

std::vector<double> Sine(double peak, double hz, double rate, int frames, double phase = 0.0) {
  std::vector<double> x(frames);
  for (int n = 0; n < frames; ++n) x[n] = peak * std::sin(2.0 * std::numbers::pi * hz * n / rate + phase);
  return x;
}

// Level in dB of a full-scale sine of the same power, from sample `from` on.
double SineLevelDb(const std::vector<double>& x, int from) {
  double power = 0.0;
  for (int n = from; n < static_cast<int>(x.size()); ++n) power += x[n] * x[n];
  return 10.0 * std::log10(2.0 * power / static_cast<double>(x.size() - from));
}

std::vector<double> Capture(const Core& core) {
  std::vector<double> c(Core::kSleepStateLength);
  core.CopyState(c.data());
  return c;
}

// The programme of the benchmark: two tones per channel under a slow level swing.
void Programme(double rate, int frames, std::vector<double>& left, std::vector<double>& right,
               double level = 1.0) {
  left.resize(frames);
  right.resize(frames);
  for (int n = 0; n < frames; ++n) {
    const double t = n / rate, swing = level * (0.5 + 0.45 * std::sin(2.0 * std::numbers::pi * 0.7 * t));
    left[n] = swing * (0.5 * std::sin(2.0 * std::numbers::pi * 110.0 * t) +
                       0.3 * std::sin(2.0 * std::numbers::pi * 2300.0 * t));
    right[n] = swing * (0.5 * std::sin(2.0 * std::numbers::pi * 147.0 * t) +
                        0.3 * std::sin(2.0 * std::numbers::pi * 3100.0 * t));
  }
}

struct Setting {
  int slot;
  double value;
};

struct Scenario {
  const char* name;
  double rate;
  std::vector<Setting> settings;
  std::vector<Setting> laterSettings;            // applied after the first half
  bool silentLeft = false, silentRight = false;  // in the second half
};

// The core against the plain model: audio residue below -120 dB of the programme's peak, meters
// and every captured value within rounding.
TEST(TessalyCore, FollowsThePlainModel) {
  const Scenario scenarios[] = {
      {"defaults", 48000.0, {}, {{0, 0.0}, {21, 0.0}}},
      {"ms saturated pre 4x",
       44100.0,
       {{42, 2},
        {43, 50},
        {15, 1},
        {16, 0},
        {49, 2},
        {20, -6},
        {18, 80},
        {19, 30},
        {45, -6},
        {3, 2.6},
        {4, 1},
        {5, 4.8},
        {6, 1},
        {7, 6},
        {14, 1},
        {0, -5},
        {33, 6},
        {31, 200},
        {34, 3000}},
       {{43, -100}, {14, 0}, {41, 4}, {49, 1}}},
      {"mn post 2x differing sections",
       96000.0,
       {{42, 0},
        {36, 1},
        {49, 1},
        {41, 8},
        {44, 150},
        {46, 6},
        {29, 40},
        {22, 3},
        {28, 0},
        {24, 0.4},
        {25, 1},
        {26, 3.3},
        {27, 1},
        {38, 60}},
       {{50, 1}, {42, 1}, {37, 0}, {35, 1}, {14, 1}}},
      {"st with unequal attack, low rate",
       8000.0,
       {{3, 0}, {24, 5}, {13, 3900}, {11, 5000}, {12, 12}, {20, 10}},
       {{30, 0}, {9, 0}, {8, 30}}},
      {"mn 4x, one side falls silent",
       48000.0,
       {{42, 0}, {49, 2}, {15, 1}, {16, 0}, {36, 1}, {18, 90}, {39, 70}, {20, 3}, {41, -3}},
       {{49, 1}, {37, 0}},
       false,
       true},
      {"high rate, tone and listen both",
       384000.0,
       {{14, 1}, {35, 1}, {20, -10}, {41, 10}, {15, 1}, {36, 1}, {16, 0}},
       {{44, 0}, {47, 6}, {48, 0}}},
  };
  for (const Scenario& sc : scenarios) {
    SCOPED_TRACE(sc.name);
    Core core;
    core.Init();
    test::PlainCore plain;
    plain.Init();
    const auto apply = [&](const std::vector<Setting>& settings) {
      for (const Setting& s : settings) {
        ParamSlot(core.params, s.slot) = s.value;
        plain.p[s.slot] = s.value;
      }
    };
    apply(sc.settings);
    const int frames = static_cast<int>(sc.rate * 0.6);
    std::vector<double> left, right;
    Programme(sc.rate, frames, left, right);
    const int half = frames / 2 / kBlock * kBlock;
    const std::vector<double> l1(left.begin(), left.begin() + half), r1(right.begin(), right.begin() + half);
    std::vector<double> l2(left.begin() + half, left.end()), r2(right.begin() + half, right.end());
    if (sc.silentLeft) std::fill(l2.begin(), l2.end(), 0.0);
    if (sc.silentRight) std::fill(r2.begin(), r2.end(), 0.0);
    Outputs a1 = Outputs::Of(core, l1, r1, sc.rate), p1 = Outputs::Of(plain, l1, r1, sc.rate);
    apply(sc.laterSettings);
    Outputs a2 = Outputs::Of(core, l2, r2, sc.rate), p2 = Outputs::Of(plain, l2, r2, sc.rate);
    for (int o = 0; o < Core::kNumOutputs; ++o) {
      double peak = 0.0, error = 0.0;
      for (const auto& [x, y] : {std::pair{&a1, &p1}, std::pair{&a2, &p2}})
        for (size_t n = 0; n < x->out[o].size(); ++n) {
          peak = std::max(peak, std::fabs(y->out[o][n]));
          error = std::max(error, std::fabs(x->out[o][n] - y->out[o][n]));
        }
      if (o < 2) {
        EXPECT_LT(20.0 * std::log10(error / peak + 1e-300), -120.0) << "output " << o;
      } else {
        EXPECT_LT(error, 1e-6) << "meter " << o;
      }
    }
    const std::vector<double> captured = Capture(core);
    for (int i = 0; i < Core::kSleepStateLength; ++i) {
      const double x = captured[i], y = plain.st[i];
      EXPECT_NEAR(x, y, 1e-9 * std::max({std::fabs(x), std::fabs(y), 1.0})) << "position " << i;
    }
  }
}

// At the settings the speed comparison times: the host defaults and the fixed random ones, each
// from a fresh core through its glides and a second of the programme.
TEST(TessalyCore, FollowsThePlainModelAtTheSharedSettings) {
  for (const Params& p : bench::TessalyPair::Settings()) {
    const bench::Comparison c = bench::CompareWithPlain<bench::TessalyPair>(p, {.settleBlocks = 190});
    EXPECT_LT(c.audioResidueDb, -120.0) << "mode " << p.p_mode << ", oversampling " << p.p_hq;
    EXPECT_LT(c.meterResidueDb, -120.0) << "mode " << p.p_mode << ", oversampling " << p.p_hq;
  }
}

// 48 kHz, a 1 kHz sine on both inputs, settled, host defaults.
TEST(TessalyCore, SettledSineLevelsAtTheDefaults) {
  struct Row {
    double inputDbfs, outputDbfs;
  };
  for (const Row& r : {Row{-20.0, -20.048}, Row{-6.0, -10.104}}) {
    Core core;
    core.Init();
    const auto x = Sine(std::pow(10.0, r.inputDbfs / 20.0), 1000.0, 48000.0, 96000);
    const Outputs out = Outputs::Of(core, x, x, 48000.0);
    EXPECT_NEAR(SineLevelDb(out.out[0], 72000), r.outputDbfs, 0.0005);
    EXPECT_EQ(out.out[0], out.out[1]);
  }
}

// The host's range of every DSP parameter, in slot order.
struct Range {
  double low, high;
};
const Range kSectionRanges[kSectionParamCount] = {
    {-20, 20}, {-20, 20}, {0, 1}, {0, 5},    {0, 1},      {0, 5},    {0, 1},
    {0, 6},    {0, 100},  {0, 1}, {10, 500}, {150, 5000}, {-12, 12}, {1000, 20000},
    {0, 1},    {0, 1},    {0, 1}, {0, 100},  {0, 100},    {0, 100},  {-10, 10}};
const Range kGlobalRanges[] = {{0, 2},    {-100, 100}, {0, 150}, {-12, 12}, {-20, 20},
                               {-20, 20}, {0, 1},      {0, 2},   {0, 1}};

Range RangeOf(int slot) {
  return slot < 2 * kSectionParamCount ? kSectionRanges[slot % kSectionParamCount]
                                       : kGlobalRanges[slot - 2 * kSectionParamCount];
}

bool AllFinite(const Outputs& o) {
  for (const auto& channel : o.out)
    for (double x : channel)
      if (!std::isfinite(x)) return false;
  return true;
}

// Every parameter jumps to a random value, in its range or up to half the range beyond it, at
// every block of random length; the core stays finite at every rate, and once the parameters are
// back at their defaults it sounds as a fresh core does.
TEST(TessalyCore, StaysFiniteUnderJumpsAndRecovers) {
  std::mt19937 random(7);
  for (double rate : {8000.0, 22050.0, 48000.0, 96000.0, 192000.0, 384000.0}) {
    SCOPED_TRACE(rate);
    Core core;
    core.Init();
    std::vector<double> left, right;
    Programme(rate, static_cast<int>(rate * 2), left, right, 2.0);
    for (int offset = 0; offset + 1024 < static_cast<int>(left.size());) {
      for (int slot = 0; slot < kNumDspParams; ++slot) {
        const Range r = RangeOf(slot);
        const double span = r.high - r.low;
        ParamSlot(core.params, slot) =
            std::uniform_real_distribution<double>(r.low - span / 2, r.high + span / 2)(random);
      }
      const int n = std::uniform_int_distribution<int>(1, 1024)(random);
      const std::vector<double> l(left.begin() + offset, left.begin() + offset + n);
      const std::vector<double> r(right.begin() + offset, right.begin() + offset + n);
      ASSERT_TRUE(AllFinite(Outputs::Of(core, l, r, rate, n)));
      offset += n;
    }
    core.params = Params{};
    Core fresh;
    fresh.Init();
    Outputs::Of(core, left, right, rate);
    Outputs::Of(fresh, left, right, rate);
    const Outputs settled = Outputs::Of(core, left, right, rate),
                  reference = Outputs::Of(fresh, left, right, rate);
    ASSERT_TRUE(AllFinite(settled));
    for (int channel = 0; channel < 2; ++channel)
      EXPECT_NEAR(SineLevelDb(settled.out[channel], 0), SineLevelDb(reference.out[channel], 0), 0.1);
  }
}

// After the signal stops, every captured value settles from one block to the next in the way the
// host's silence test compares them (relative 1e-6, or an exception), the outputs fall below 1e-10,
// and the slow levels pass -700 dB. The blocks are not a multiple of 64 frames long. The slowest
// value is the gain-reduction memory, which recovers with its 5.1 s time constant.
TEST(TessalyCore, CaptureSettlesInSilence) {
  constexpr double kRate = 48000.0;
  constexpr int kFrames = 500;
  Core core;
  core.Init();
  std::vector<double> left, right;
  Programme(kRate, 24000, left, right);
  Outputs::Of(core, left, right, kRate, kFrames);
  const std::vector<double> silence(kFrames, 0.0);
  std::vector<double> previous = Capture(core);
  double settledAfter = -1.0;
  bool counterMoved = false;
  for (int block = 1; block * kFrames < 120 * kRate && settledAfter < 0.0; ++block) {
    const Outputs o = Outputs::Of(core, silence, silence, kRate, kFrames);
    const std::vector<double> now = Capture(core);
    counterMoved = counterMoved || now[1] != previous[1];
    bool settled = true;
    for (int i = 0; i < Core::kSleepStateLength && settled; ++i) {
      bool exempt = false;
      for (const SleepException* e = kSleepExceptions; e->index >= 0; ++e)
        exempt = exempt || (e->index == i && now[i] <= e->threshold);
      settled = exempt || std::fabs(now[i] - previous[i]) <= 1e-6 * std::max(std::fabs(now[i]), 1.0);
    }
    double peak = 0.0;
    for (int c = 0; c < 2; ++c)
      for (double x : o.out[c]) peak = std::max(peak, std::fabs(x));
    if (settled && peak < 1e-10) settledAfter = block * kFrames / kRate;
    previous = now;
  }
  EXPECT_TRUE(counterMoved);
  EXPECT_GT(settledAfter, 7.0);
  EXPECT_LT(settledAfter, 120.0);
  EXPECT_LE(previous[309], -700.0);
  EXPECT_LE(previous[454], -700.0);
}

// The amplitude of the `hz` component of x from sample `from` on (a whole number of its periods).
double Amplitude(const std::vector<double>& x, double hz, double rate, int from) {
  double re = 0.0, im = 0.0;
  const int n = static_cast<int>(x.size()) - from;
  for (int i = from; i < static_cast<int>(x.size()); ++i) {
    re += x[i] * std::cos(2.0 * std::numbers::pi * hz * i / rate);
    im += x[i] * std::sin(2.0 * std::numbers::pi * hz * i / rate);
  }
  return 2.0 * std::hypot(re, im) / n;
}

dsp::BiquadCoefficients CapturedBiquad(const std::vector<double>& c, int at) {
  return {{c[at], c[at + 1], c[at + 2]}, {1.0, c[at + 3], c[at + 4]}};
}

TEST(TessalyCore, PerformOfNoFramesAndResetLeaveTheRest) {
  Core core;
  core.Init();
  const std::vector<double> before = Capture(core);
  const double* ins[2] = {nullptr, nullptr};
  double* outs[4] = {nullptr, nullptr, nullptr, nullptr};
  core.Perform(ins, outs, 0, 44100.0);
  EXPECT_EQ(Capture(core), before);
  core.params.p_thr_b = -7.0;
  const auto x = Sine(0.5, 440.0, 44100.0, 4410);
  Outputs::Of(core, x, x, 44100.0);
  core.Reset();
  EXPECT_EQ(core.params.p_thr_b, -7.0);
  EXPECT_EQ(Capture(core), before);
}

// A mode change fades the output below 0.002 before it takes effect (about 7.5 ms), then fades in.
TEST(TessalyCore, SwitchesUnderTheFade) {
  struct Row {
    int slot;
    double value;
    int committedAt;  // capture position that shows the commit
    double committed;
  };
  for (const Row& r : {Row{42, 2.0, 282, 2.0}, Row{49, 0.5, 286, 1.0}, Row{16, 0.0, 284, 0.0}}) {
    Core core;
    core.Init();
    ParamSlot(core.params, r.slot) = r.value;
    const std::vector<double> silence(1, 0.0);
    int frame = 0;
    for (; frame < 1000 && Capture(core)[r.committedAt] != r.committed; ++frame)
      Outputs::Of(core, silence, silence, 48000.0);
    EXPECT_NEAR(frame / 48.0, 7.46, 0.03) << r.slot;
    const std::vector<double> c = Capture(core);
    EXPECT_LT(c[283], 0.002);
    Outputs::Of(core, std::vector<double>(4800, 0.0), std::vector<double>(4800, 0.0), 48000.0);
    EXPECT_GT(Capture(core)[283], 0.999);
  }
  Core core;
  core.Init();
  core.params.p_hq = 0.4;  // nearest whole number 0: nothing is requested
  Outputs::Of(core, std::vector<double>(480, 0.0), std::vector<double>(480, 0.0), 48000.0);
  EXPECT_EQ(Capture(core)[283], 1.0);
}

// In ST with equal settings section b takes section a's results and leaves its own caches alone;
// make-up is not among the settings that must match, the attack is.
TEST(TessalyCore, IdenticalSectionsShareTheirWork) {
  struct Row {
    int slot;
    double value;
    bool shared;
  };
  const auto left = Sine(0.5, 300.0, 48000.0, 9600), right = Sine(0.1, 1700.0, 48000.0, 9600);
  for (const Row& r : {Row{-1, 0.0, true}, Row{22, 4.0, true}, Row{24, 1.0, false}, Row{42, 0.0, false}}) {
    Core core;
    core.Init();
    if (r.slot >= 0) ParamSlot(core.params, r.slot) = r.value;
    const Outputs o = Outputs::Of(core, left, right, 48000.0);
    const std::vector<double> c = Capture(core);
    EXPECT_EQ(c[27] == -999.0, r.shared) << r.slot;  // section b's threshold cache
    if (r.shared) {
      EXPECT_EQ(o.out[2], o.out[3]);
    }
  }
}

// Static figures of the designed filters, read from the captured coefficients at 48 kHz.
TEST(TessalyCore, ToneShelvesAndGainStageFilters) {
  struct Row {
    double tone, hz, gainDb, tolerance;
  };
  const Row rows[] = {{-10, 10, 5.93, 0.01},  {-10, 82.8, 2.97, 0.01},  {-10, 1000, 0.004, 0.001},
                      {10, 20, 0.0, 0.001},   {10, 1000, 0.107, 0.001}, {10, 4866, 3.15, 0.01},
                      {10, 20000, 6.28, 0.01}};
  for (const Row& r : rows) {
    Core core;
    core.Init();
    core.params.p_tone_a = r.tone;
    Outputs::Of(core, std::vector<double>(24000, 0.0), std::vector<double>(24000, 0.0), 48000.0);
    const std::vector<double> c = Capture(core);
    const double db = dsp::MagnitudeDb(CapturedBiquad(c, 361), r.hz, 48000.0) +
                      dsp::MagnitudeDb(CapturedBiquad(c, 368), r.hz, 48000.0);
    EXPECT_NEAR(db, r.gainDb, r.tolerance) << r.tone << " at " << r.hz;
  }
  // The amplifier at rest: its trim of -0.0482 dB, the low shelf's lift and the sub-sonic high-pass.
  Core core;
  core.Init();
  Outputs::Of(core, std::vector<double>(64, 0.0), std::vector<double>(64, 0.0), 48000.0);
  const std::vector<double> c = Capture(core);
  for (const auto& [hz, db] :
       {std::pair{1000.0, -0.0482}, {200.0, -0.0461}, {20.0, -0.0209}, {5.0, -0.508}}) {
    const double total = 20.0 * std::log10(0.9944661384621031) +
                         dsp::MagnitudeDb(CapturedBiquad(c, 375), hz, 48000.0) +
                         dsp::MagnitudeDb(CapturedBiquad(c, 382), hz, 48000.0);
    EXPECT_NEAR(total, db, 0.0005) << hz;
  }
}

// The saturator alone (compressor out, tone flat): a soft clip at the clip level plus the even term.
TEST(TessalyCore, SaturationCurveAndOversampling) {
  const auto setUp = [](Core& core, double odd, double hq) {
    core.Init();
    core.params.p_in_a = core.params.p_in_b = 0.0;
    core.params.p_sat_a = core.params.p_sat_b = 1.0;
    core.params.p_odd_a = core.params.p_odd_b = odd;
    core.params.p_hq = hq;
  };
  // Below the knee: the input plus the even term 0.0111 v^2, a second harmonic of 0.0111 A^2 / 2.
  for (double hq : {0.0, 1.0, 2.0}) {
    Core core;
    setUp(core, 0.0, hq);
    const auto x = Sine(0.5, 100.0, 48000.0, 96000);
    const Outputs o = Outputs::Of(core, x, x, 48000.0);
    EXPECT_NEAR(Amplitude(o.out[0], 200.0, 48000.0, 48000), 0.0111 * 0.25 / 2.0, 2e-5) << hq;
    EXPECT_NEAR(Amplitude(o.out[0], 100.0, 48000.0, 48000), 0.5, 1e-3) << hq;
  }
  // A 15 kHz sine of peak 0.8 into a clip level of 0.3: the third harmonic's alias at 3 kHz.
  struct Row {
    double hq, aliasDb;
  };
  for (const Row& r : {Row{0.0, -11.0}, Row{1.0, -34.0}}) {
    Core core;
    setUp(core, 100.0 * (0.15 - std::log10(0.3)) / 1.25, r.hq);
    const auto x = Sine(0.8, 15000.0, 48000.0, 48000);
    const Outputs o = Outputs::Of(core, x, x, 48000.0);
    const double db = 20.0 * std::log10(Amplitude(o.out[0], 3000.0, 48000.0, 24000) /
                                        Amplitude(o.out[0], 15000.0, 48000.0, 24000));
    EXPECT_NEAR(db, r.aliasDb, 1.5) << r.hq;
  }
}

// The output stage: width, listen and bypass.
TEST(TessalyCore, OutputStage) {
  struct Row {
    const char* name;
    std::vector<Setting> settings;
    bool leftEqualsRight, equalsInput;
  };
  const Row rows[] = {{"width 0 in ST", {{44, 0}}, true, false},
                      {"width 0 in MN", {{42, 0}, {44, 0}}, true, false},
                      {"listen a", {{14, 1}}, true, false},
                      {"bypass", {{50, 1}}, false, true}};
  // The controls glide without snapping, so the limits are reached to within rounding only.
  const auto left = Sine(0.4, 250.0, 48000.0, 48000), right = Sine(0.2, 3100.0, 48000.0, 48000);
  for (const Row& r : rows) {
    Core core;
    core.Init();
    for (const Setting& s : r.settings) ParamSlot(core.params, s.slot) = s.value;
    const Outputs o = Outputs::Of(core, left, right, 48000.0);
    double lr = 0.0, in = 0.0;
    for (int n = 36000; n < 48000; ++n) {
      lr = std::max(lr, std::fabs(o.out[0][n] - o.out[1][n]));
      in = std::max({in, std::fabs(o.out[0][n] - left[n]), std::fabs(o.out[1][n] - right[n])});
    }
    if (r.leftEqualsRight) {
      EXPECT_LT(lr, 1e-12) << r.name;
    }
    if (r.equalsInput) {
      EXPECT_LT(in, 1e-12) << r.name;
    }
  }
}

// At low rates the side-chain peak and the tone's high shelf sit at no more than 0.45 of the rate,
// where their designs stay stable.
TEST(TessalyCore, LowRateDesignsStayStable) {
  for (const std::vector<Setting>& settings :
       {std::vector<Setting>{{11, 5000}, {12, 12}, {32, 5000}, {33, -12}},
        std::vector<Setting>{{20, 10}, {41, 10}}}) {
    Core core;
    core.Init();
    for (const Setting& s : settings) ParamSlot(core.params, s.slot) = s.value;
    const auto x = Sine(0.5, 1000.0, 8000.0, 16000);
    const Outputs o = Outputs::Of(core, x, x, 8000.0);
    double peak = 0.0;
    for (double v : o.out[0]) peak = std::isfinite(v) ? std::max(peak, std::fabs(v)) : 1e300;
    EXPECT_LT(peak, 2.0);
  }
}

TEST(TessalyCore, CaptureAfterInitIsTheResetState) {
  Core core;
  core.Init();
  test::PlainCore plain;
  plain.Init();
  const std::vector<double> captured = Capture(core);
  for (int i = 0; i < Core::kSleepStateLength; ++i) EXPECT_EQ(captured[i], plain.st[i]) << "position " << i;
  EXPECT_EQ(captured[309], -120.0);
  EXPECT_EQ(captured[454], -120.0);
  EXPECT_EQ(captured[319], 1.0);
  EXPECT_EQ(captured[2], 0.0);
}

TEST(TessalyParams, NameTableMatchesTheFieldsAndDefaults) {
  struct Row {
    int slot;
    const char* name;
    double initial;
  };
  const Row rows[] = {{0, "p_thr_a", 10.0},     {3, "p_atk_a", 3.0},      {7, "p_rat_a", 3.0},
                      {11, "p_mf_a", 2500.0},   {13, "p_lpf_a", 20000.0}, {16, "p_post_a", 1.0},
                      {18, "p_odd_a", 50.0},    {20, "p_tone_a", 0.0},    {21, "p_thr_b", 10.0},
                      {34, "p_lpf_b", 20000.0}, {41, "p_tone_b", 0.0},    {42, "p_mode", 1.0},
                      {44, "p_width", 100.0},   {48, "p_iolk", 1.0},      {50, "p_byp", 0.0}};
  Params p;
  for (const Row& r : rows) {
    EXPECT_STREQ(kDspParamNames[r.slot], r.name);
    EXPECT_EQ(ParamSlot(p, r.slot), r.initial) << r.name;
  }
  // Every section b slot is its twin's slot plus 21, with the twin's name and default.
  for (int i = 0; i < kSectionParamCount; ++i) {
    std::string twin = kDspParamNames[i];
    twin.back() = 'b';
    EXPECT_EQ(twin, kDspParamNames[i + kSectionParamCount]);
    EXPECT_EQ(ParamSlot(p, i), ParamSlot(p, i + kSectionParamCount));
  }
  ParamSlot(p, 49) = 2.0;
  EXPECT_EQ(p.p_hq, 2.0);
}

}  // namespace
}  // namespace qm::tessaly
