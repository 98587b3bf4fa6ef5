#include "devices/tessaly/dsp/core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "tests/devices/tessaly/dsp/plain_core.h"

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
  std::vector<Setting> laterSettings;  // applied after the first half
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
    const std::vector<double> l2(left.begin() + half, left.end()), r2(right.begin() + half, right.end());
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
