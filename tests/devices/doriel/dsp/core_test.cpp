#include "devices/doriel/dsp/core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "framework/dsp/filter_design.h"
#include "reference_core.h"
#include "tools/benchmark/plain/doriel.h"
#include "tools/benchmark/plain_comparison.h"

namespace qm::doriel {
namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 256;

using Signal = std::function<void(long n, double rate, double& left, double& right)>;

Signal Sine(double frequency, double dbfsLeft, double dbfsRight) {
  const double aL = std::pow(10, dbfsLeft / 20), aR = std::pow(10, dbfsRight / 20);
  return [=](long n, double rate, double& left, double& right) {
    const double s = std::sin(2 * std::numbers::pi * frequency * static_cast<double>(n) / rate);
    left = aL * s;
    right = aR * s;
  };
}

// Two tones per channel with a slow level swing, different in each channel.
void Programme(long n, double rate, double& left, double& right) {
  const double t = static_cast<double>(n) / rate, w = 2 * std::numbers::pi;
  const double swing = 0.55 + 0.45 * std::sin(w * 0.9 * t);
  left = swing * (0.6 * std::sin(w * 110 * t) + 0.3 * std::sin(w * 2300 * t));
  right = swing * (0.5 * std::sin(w * 147 * t) + 0.35 * std::sin(w * 3100 * t)) * (t < 1.5 ? 1.0 : 0.2);
}

// Runs a core (or the reference) over a signal block by block and keeps all five outputs.
template <typename C>
class Runner {
 public:
  explicit Runner(C& core, double rate = kRate) : mCore(core), mRate(rate) {}
  std::array<std::vector<double>, 5> out;
  std::vector<double> inLeft, inRight;

  void Run(const Signal& signal, long frames, int block = kBlock) {
    std::vector<double> l(block), r(block);
    std::array<std::vector<double>, 5> o;
    for (auto& v : o) v.resize(block);
    for (long done = 0; done < frames; done += block) {
      const int n = static_cast<int>(std::min<long>(block, frames - done));
      for (int i = 0; i < n; ++i) signal(mPosition + i, mRate, l[i], r[i]);
      const double* ins[2] = {l.data(), r.data()};
      double* outs[5] = {o[0].data(), o[1].data(), o[2].data(), o[3].data(), o[4].data()};
      mCore.Perform(ins, outs, n, mRate);
      for (int k = 0; k < 5; ++k) out[k].insert(out[k].end(), o[k].begin(), o[k].begin() + n);
      inLeft.insert(inLeft.end(), l.begin(), l.begin() + n);
      inRight.insert(inRight.end(), r.begin(), r.begin() + n);
      mPosition += n;
    }
  }
  // Peak level of output `k` over the last `frames`, dBFS.
  double PeakDb(int k, long frames) const {
    double peak = 0;
    for (std::size_t i = out[k].size() - frames; i < out[k].size(); ++i) peak = std::fmax(peak, std::fabs(out[k][i]));
    return 20 * std::log10(peak);
  }
  // RMS level of output `k` over the last `frames`, dB.
  double RmsDb(int k, long frames) const {
    double sum = 0;
    for (std::size_t i = out[k].size() - frames; i < out[k].size(); ++i) sum += out[k][i] * out[k][i];
    return 10 * std::log10(sum / static_cast<double>(frames));
  }
  void Clear() {
    for (auto& v : out) v.clear();
    inLeft.clear();
    inRight.clear();
  }

 private:
  C& mCore;
  double mRate;
  long mPosition = 0;
};

TEST(DorielParams, NameTableReachesEveryParameterInRecordOrder) {
  // Record order with the defaults.
  const std::pair<const char*, double> record[] = {
      {"p_thresh", 10},   {"p_attack", 3},     {"p_ratio", 3},  {"p_release", 3}, {"p_relvar", 500}, {"p_knee", 0},
      {"p_thrust", 2},    {"p_type", 0},       {"p_link", 6},   {"p_shape", 0},   {"p_in", 1},       {"p_byp", 0},
      {"p_man", 1},       {"p_gain", 0},       {"p_blend", 0},  {"p_mix", 100},   {"p_meter", 0},    {"p_tilt", 0},
      {"p_cal", 20},      {"p_analog", 1},     {"p_xfmr", 0},   {"p_ms", 0},      {"p_sth", 0},      {"p_mlev", 0},
      {"p_slev", 0},      {"p_tscale", 1},     {"p_lsrel", 0},  {"p_tag", 0},     {"p_patk", 0},     {"p_orb", -1},
      {"p_ora2", -1},     {"p_orf", -1},       {"p_ors", -1},   {"p_ota", -1},    {"p_oldrms", 1},   {"p_tdk", 1},
      {"p_dfl", 1},       {"p_klev", 1},       {"p_oak", 1},    {"p_oldlev", 1},  {"p_klevo", 1},    {"p_vuret", 2.5},
      {"p_vudn", 2.1},    {"p_vuz", 0.81},     {"p_mrs", 1},    {"p_c3", 0},      {"p_tofs", 0.3},   {"p_rgc", 0.01},
      {"p_rg0", 0},       {"p_otd", 1},        {"p_rmst", 0.0065}, {"p_tak", 1}};
  static_assert(sizeof(Params) == kNumDspParams * sizeof(double));
  Params p;
  const double* fields = reinterpret_cast<const double*>(&p);
  for (int i = 0; i < kNumDspParams; ++i) {
    const int slot = kDumpOrder[i];
    EXPECT_STREQ(kDspParamNames[slot], record[i].first) << i;
    EXPECT_EQ(&ParamSlot(p, slot), fields + i) << record[i].first;
    EXPECT_EQ(fields[i], record[i].second) << record[i].first;
  }
  EXPECT_STREQ(kDspParamNames[0], "p_tscale");
  EXPECT_STREQ(kDspParamNames[27], "p_thresh");
}

// Output level of a settled 1 kHz sine on both inputs: the figures the device is voiced to.
TEST(DorielCore, SettledSineLevelsMatchTheCalibrationFigures) {
  struct Case {
    double thresholdDb, inputDbfs, outputDbfs;
  };
  for (const Case& k : {Case{10, -20, -19.79}, Case{10, -6, -12.30}, Case{-10, -20, -32.34}, Case{-10, -6, -28.28}}) {
    Core core;
    core.Init();
    core.params.p_thresh = k.thresholdDb;
    Runner<Core> run(core);
    run.Run(Sine(1000, k.inputDbfs, k.inputDbfs), 6 * 48000);
    EXPECT_NEAR(run.PeakDb(0, 4800), k.outputDbfs, 0.005) << k.thresholdDb << " " << k.inputDbfs;
    EXPECT_NEAR(run.PeakDb(1, 4800), k.outputDbfs, 0.005) << k.thresholdDb << " " << k.inputDbfs;
  }
}

// The optimised core against the plain model over settings that reach every path, with changes
// between blocks, odd block sizes and a change of rate.
TEST(DorielCore, FollowsThePlainModelWithinRounding) {
  struct Case {
    const char* name;
    std::function<void(Params&)> set;
  };
  const Case cases[] = {
      {"defaults", [](Params&) {}},
      {"low threshold, auto make-up", [](Params& p) { p.p_thresh = -18; p.p_man = 0; }},
      {"threshold to exactly 0", [](Params& p) { p.p_thresh = 0; p.p_man = 0; }},
      {"soft knee, variable release", [](Params& p) { p.p_knee = 2; p.p_release = 6; p.p_relvar = 1300; p.p_thresh = -8; }},
      {"medium knee, release bound", [](Params& p) { p.p_knee = 1; p.p_release = 6; p.p_relvar = 200; p.p_thresh = -5; }},
      {"feedback detector", [](Params& p) { p.p_type = 1; p.p_thresh = -12; p.p_attack = 1; }},
      {"feedback soft knee", [](Params& p) { p.p_type = 1; p.p_knee = 2; p.p_thresh = -12; p.p_release = 0; }},
      {"feedback solved loop", [](Params& p) { p.p_type = 1; p.p_oldlev = 0; p.p_thresh = -12; }},
      {"feedback peak detector", [](Params& p) { p.p_type = 1; p.p_oldrms = 0; p.p_thresh = -6; }},
      {"tuning overrides", [](Params& p) {
         p.p_thresh = -10; p.p_tag = 0.002; p.p_patk = 0.001; p.p_lsrel = 0.3; p.p_orb = 0.1; p.p_ora2 = 0.5;
         p.p_orf = 0.08; p.p_ors = 0.6; p.p_c3 = 0.01; p.p_dfl = -1; p.p_klev = 0; p.p_knee = 2; }},
      {"medium thrust, HP link, tilt", [](Params& p) { p.p_thrust = 1; p.p_shape = 1; p.p_tilt = 1.7; p.p_thresh = -10; }},
      {"flat thrust, LP link, 60%", [](Params& p) { p.p_thrust = 0; p.p_shape = 2; p.p_link = 2; p.p_thresh = -10; }},
      {"BP link, independent", [](Params& p) { p.p_shape = 3; p.p_link = 0; p.p_thresh = -10; }},
      {"mid/side with levels", [](Params& p) {
         p.p_ms = 1; p.p_sth = 4; p.p_mlev = 3; p.p_slev = -70; p.p_thresh = -10; p.p_cal = 14; }},
      {"parallel blend, hot", [](Params& p) { p.p_blend = 2; p.p_mix = 70; p.p_gain = 12; p.p_thresh = -20; p.p_xfmr = 1; }},
      {"crossfade, comp out", [](Params& p) { p.p_blend = 1; p.p_mix = 40; p.p_in = 0; p.p_cal = 24; }},
      {"output meter, analog off", [](Params& p) { p.p_meter = 1; p.p_analog = 0; p.p_thresh = -10; }},
      {"input meter, bypass", [](Params& p) { p.p_meter = 2; p.p_byp = 1; }},
      {"out-of-table switches", [](Params& p) {
         p.p_knee = 5; p.p_ratio = -3; p.p_attack = 9; p.p_release = -2; p.p_link = 8; p.p_meter = 4; }},
  };
  for (const Case& k : cases) {
    Core core;
    testing::ReferenceCore reference;
    core.Init();
    reference.Init();
    Runner<Core> a(core);
    Runner<testing::ReferenceCore> b(reference);
    // Half a second at the defaults, then the settings, then back to the defaults at 44.1 kHz.
    a.Run(Programme, 24000);
    b.Run(Programme, 24000);
    k.set(core.params);
    k.set(reference.params);
    a.Run(Programme, 96000, 77);
    b.Run(Programme, 96000, 77);
    core.params = reference.params = Params{};
    Runner<Core> a2(core, 44100);
    Runner<testing::ReferenceCore> b2(reference, 44100);
    a2.Run(Programme, 30000, 1024);
    b2.Run(Programme, 30000, 1024);
    for (int o = 0; o < 5; ++o) {
      double peak = 1e-3, worst = 0;
      for (std::size_t i = 0; i < a.out[o].size(); ++i) {
        peak = std::fmax(peak, std::fabs(b.out[o][i]));
        worst = std::fmax(worst, std::fabs(a.out[o][i] - b.out[o][i]));
      }
      for (std::size_t i = 0; i < a2.out[o].size(); ++i) worst = std::fmax(worst, std::fabs(a2.out[o][i] - b2.out[o][i]));
      EXPECT_LT(worst, 1e-6 * peak) << k.name << ", output " << o;
    }
  }
}

TEST(DorielCore, LifecycleAndTheNeedleTuning) {
  Core fresh, used;
  fresh.Init();
  used.Init();
  used.params.p_thresh = -15;
  Runner<Core> warm(used);
  warm.Run(Programme, 20000);

  // No frames change nothing.
  Core twin = used;
  const double* noInput[2] = {};
  double* noOutput[5] = {};
  used.Perform(noInput, noOutput, 0, kRate);
  Runner<Core> u(used), t(twin);
  u.Run(Programme, 3000);
  t.Run(Programme, 3000);
  for (int o = 0; o < 5; ++o) EXPECT_EQ(u.out[o], t.out[o]) << o;

  // Reset keeps the parameters and returns everything else to its start.
  used.Reset();
  EXPECT_EQ(used.params.p_thresh, -15);
  used.params = fresh.params;
  Runner<Core> a(fresh), b(used);
  a.Run(Programme, 9000, 100);
  b.Run(Programme, 9000, 100);
  for (int o = 0; o < 5; ++o) EXPECT_EQ(a.out[o], b.out[o]) << o;

  // The needle frequencies follow their tuning values only from a change of rate.
  Core needle;
  needle.Init();
  needle.params.p_meter = 1;
  Runner<Core> e(needle);
  e.Run(Sine(1000, -20, -20), 2000);
  Core slowNeedle = needle;
  slowNeedle.params.p_vuret = 0.5;
  Runner<Core> f(needle), g(slowNeedle);
  f.Run(Sine(1000, -20, -20), 2000);
  g.Run(Sine(1000, -20, -20), 2000);
  EXPECT_EQ(f.out[2], g.out[2]);
  Runner<Core> h(slowNeedle, 48001), i(needle, 48001);
  h.Run(Sine(1000, -20, -20), 6000);
  i.Run(Sine(1000, -20, -20), 6000);
  EXPECT_GT(h.out[2].back(), i.out[2].back() + 0.01);
}

// Every parameter jumping to random values within and beyond its range on every block, at rates
// from 8 to 384 kHz: the output stays finite, and once the parameters return to their defaults
// the sound comes back to that of a fresh core.
TEST(DorielCore, StaysFiniteUnderJumpsAndRecovers) {
  struct Range {
    double Params::*member;
    double low, high;
  };
  const Range ranges[] = {
      {&Params::p_thresh, -20, 10}, {&Params::p_attack, 0, 6},   {&Params::p_ratio, 0, 6},   {&Params::p_release, 0, 6},
      {&Params::p_relvar, 50, 3000}, {&Params::p_knee, 0, 2},    {&Params::p_thrust, 0, 2},  {&Params::p_type, 0, 1},
      {&Params::p_link, 0, 6},      {&Params::p_shape, 0, 3},    {&Params::p_in, 0, 1},      {&Params::p_byp, 0, 1},
      {&Params::p_man, 0, 1},       {&Params::p_gain, 0, 24},    {&Params::p_blend, 0, 2},   {&Params::p_mix, 0, 100},
      {&Params::p_meter, 0, 2},     {&Params::p_tilt, -2, 2},    {&Params::p_cal, 12, 24},   {&Params::p_analog, 0, 1},
      {&Params::p_xfmr, 0, 1},      {&Params::p_ms, 0, 1},       {&Params::p_sth, -10, 10},  {&Params::p_mlev, -60, 12},
      {&Params::p_slev, -60, 12}};
  std::mt19937 random(7);
  for (const double rate : {8000.0, 22050.0, 48000.0, 96000.0, 192000.0, 384000.0}) {
    Core core, fresh;
    core.Init();
    fresh.Init();
    Runner<Core> run(core, rate);
    const Signal loud = [](long n, double r, double& left, double& right) {
      Programme(n, r, left, right);
      left *= 3;  // into the clippers
    };
    for (int block = 0; block < 300; ++block) {
      for (const Range& range : ranges) {
        const double span = range.high - range.low;
        core.params.*range.member = std::uniform_real_distribution<double>(range.low - span / 2, range.high + span / 2)(random);
        if (block % 3 == 0) core.params.*range.member = std::round(core.params.*range.member);
      }
      run.Run(loud, 1 + static_cast<long>(random() % 1024), 1024);
    }
    for (const auto& output : run.out)
      for (double v : output) ASSERT_TRUE(std::isfinite(v)) << rate;
    core.params = Params{};
    const long settle = static_cast<long>(rate * 6);
    run.Clear();
    run.Run(Sine(500, -6, -12), settle, 1024);
    Runner<Core> reference(fresh, rate);
    reference.Run(Sine(500, -6, -12), settle, 1024);
    const long tail = static_cast<long>(rate / 2);
    EXPECT_NEAR(run.RmsDb(0, tail), reference.RmsDb(0, tail), 0.01) << rate;
    EXPECT_NEAR(run.RmsDb(1, tail), reference.RmsDb(1, tail), 0.01) << rate;
  }
}

TEST(DorielCore, SilenceAndNoise) {
  Core quiet, noisy;
  quiet.Init();
  noisy.Init();
  quiet.params.p_analog = 0;
  const Signal silence = [](long, double, double& l, double& r) { l = r = 0; };
  Runner<Core> a(quiet), b(noisy);
  a.Run(silence, 48000);
  b.Run(silence, 48000);
  for (double v : a.out[0]) ASSERT_EQ(v, 0.0);
  // White noise within the generator's bound (at full scale, +20 dBu) through the DC blocker.
  const double bound = 4.875752668197414e-05 / 10;
  double peak = 0, sum = 0;
  for (std::size_t i = 0; i < b.out[0].size(); ++i) {
    peak = std::fmax(peak, std::fmax(std::fabs(b.out[0][i]), std::fabs(b.out[1][i])));
    sum += b.out[0][i] * b.out[1][i];
  }
  EXPECT_GT(peak, 0.9 * bound);
  EXPECT_LT(peak, 1.2 * bound);
  EXPECT_LT(std::fabs(sum / b.out[0].size()), 0.02 * bound * bound);  // the channels are uncorrelated
}

TEST(DorielCore, CompressionOutAndBypassPassTheInput) {
  // Compression out without the analog stage: only the 5 Hz DC blocker remains.
  Core core;
  core.Init();
  core.params.p_in = 0;
  core.params.p_analog = 0;
  Runner<Core> run(core);
  run.Run(Programme, 96000);
  const dsp::BiquadCoefficients dc = dsp::DesignHighPass(5, 0.75, kRate);
  dsp::BiquadDf1<double> left, right;
  double worst = 0;
  for (std::size_t i = 0; i < run.out[0].size(); ++i) {
    // Compression-in glides out over the first frames; the blocker forgets that after a second.
    const double l = left.Process(run.inLeft[i], dc), r = right.Process(run.inRight[i], dc);
    if (i > 72000) worst = std::fmax(worst, std::fmax(std::fabs(run.out[0][i] - l), std::fabs(run.out[1][i] - r)));
  }
  EXPECT_LT(worst, 1e-9);

  // Bypass crossfades to the untouched input with an 8 ms time constant: against a twin that
  // stays in, the remaining difference shrinks by exactly the glide's share every frame.
  Core bypassed;
  bypassed.Init();
  bypassed.params.p_thresh = -20;
  Runner<Core> warm(bypassed);
  warm.Run(Programme, 48000);
  Core inCircuit = bypassed;
  bypassed.params.p_byp = 1;
  Runner<Core> b(bypassed), c(inCircuit);
  b.Run(Programme, 4800);
  c.Run(Programme, 4800);
  const double keep = std::exp(-125 / kRate);
  double remaining = 1, worstShape = 0;
  for (int i = 0; i < 4800; ++i) {
    remaining *= keep;
    const double expected = remaining * (c.out[0][i] - c.inLeft[i]);
    worstShape = std::fmax(worstShape, std::fabs((b.out[0][i] - b.inLeft[i]) - expected));
  }
  EXPECT_LT(worstShape, 1e-12);
}

// Gain reduction of each channel from the settled ratio of output to input, dB.
std::array<double, 2> ReductionsDb(const Runner<Core>& run, long frames) {
  std::array<double, 2> r{};
  for (int ch = 0; ch < 2; ++ch) {
    const auto& in = ch == 0 ? run.inLeft : run.inRight;
    double peakIn = 0, peakOut = 0;
    for (std::size_t i = in.size() - frames; i < in.size(); ++i) {
      peakIn = std::fmax(peakIn, std::fabs(in[i]));
      peakOut = std::fmax(peakOut, std::fabs(run.out[ch][i]));
    }
    r[ch] = 0.21 - 20 * std::log10(peakOut / peakIn);
  }
  return r;
}

TEST(DorielCore, LinkAndTiltShareTheReduction) {
  Core linked;
  linked.Init();
  linked.params.p_thresh = -15;
  linked.params.p_analog = 0;
  linked.params.p_release = 5;
  Runner<Core> a(linked);
  a.Run(Sine(1000, -6, -50), 4 * 48000);
  const auto r = ReductionsDb(a, 4800);
  EXPECT_GT(r[0], 3);
  EXPECT_NEAR(r[1], 0.983 * r[0], 0.02 * r[0]);

  Core tilted = Core{};
  tilted.Init();
  tilted.params = linked.params;
  tilted.params.p_tilt = 2;
  Runner<Core> b(tilted);
  b.Run(Sine(1000, -6, -6), 4 * 48000);
  const auto t = ReductionsDb(b, 4800);
  EXPECT_NEAR(t[0] / t[1], 1.2 / 0.8, 0.03);
}

TEST(DorielCore, ThrustSparesTheBass) {
  for (const double thrust : {1.0, 2.0}) {
    double reduction[2];
    for (int k = 0; k < 2; ++k) {
      Core core;
      core.Init();
      core.params.p_thrust = thrust;
      core.params.p_thresh = -10;
      core.params.p_analog = 0;
      Runner<Core> run(core);
      run.Run(Sine(k == 0 ? 20 : 2000, -20, -20), 3 * 48000);
      reduction[k] = ReductionsDb(run, 9600)[0];
    }
    EXPECT_LT(reduction[0], 0.5 * reduction[1]) << thrust;
  }
}

TEST(DorielCore, MidSideLevelsMuteAtTheirFloor) {
  Core core;
  core.Init();
  core.params.p_ms = 1;
  core.params.p_slev = -59.5;  // side muted: both outputs carry the mid
  core.params.p_in = 0;
  core.params.p_analog = 0;
  Runner<Core> run(core);
  run.Run(Programme, 96000);
  double worst = 0;
  for (std::size_t i = 48000; i < run.out[0].size(); ++i) worst = std::fmax(worst, std::fabs(run.out[0][i] - run.out[1][i]));
  EXPECT_LT(worst, 1e-9);
  core.params.p_slev = -59.4;  // just above: the side returns
  run.Clear();
  run.Run(Programme, 24000);
  worst = 0;
  for (std::size_t i = 12000; i < run.out[0].size(); ++i) worst = std::fmax(worst, std::fabs(run.out[0][i] - run.out[1][i]));
  EXPECT_GT(worst, 1e-4);
}

TEST(DorielMeters, NeedlesAndLamp) {
  // No reduction: both needles rest at +3 dB and the lamp is dark.
  Core idle;
  idle.Init();
  Runner<Core> a(idle);
  a.Run(Sine(1000, -40, -40), 48000);
  EXPECT_EQ(a.out[2].back(), 1.4125);
  EXPECT_EQ(a.out[3].back(), 1.4125);
  EXPECT_EQ(a.out[4].back(), 0.0);

  // Deep reduction above threshold lights the lamp fully; the needle drops with the reduction.
  Core busy;
  busy.Init();
  busy.params.p_thresh = -20;
  busy.params.p_ratio = 6;
  busy.params.p_release = 5;
  Runner<Core> b(busy);
  b.Run(Sine(1000, 0, 0), 2 * 48000);
  EXPECT_EQ(b.out[4].back(), 1.0);
  EXPECT_LT(b.out[2].back(), 1.4125 * std::pow(10, -0.047 * 10));
  // Silence after it: below threshold the lamp dims to a quarter of the square root of reduction / 12.
  b.Clear();
  b.Run(Sine(1000, -90, -90), 24000);
  const double lamp = b.out[4].back();
  EXPECT_GT(lamp, 0);
  EXPECT_LT(lamp, 0.25 + 1e-12);

  // The output scale: a loud sine pins the needle at its stop; a falling level returns it.
  Core out;
  out.Init();
  out.params.p_meter = 1;
  out.params.p_cal = 24;
  Runner<Core> c(out);
  c.Run(Sine(1000, 0, 0), 48000);
  EXPECT_EQ(*std::max_element(c.out[2].begin(), c.out[2].end()), 1.62);
  EXPECT_NEAR(c.out[2].back(), 1.62, 1e-3);
  c.Clear();
  c.Run(Sine(1000, -80, -80), 48000);
  EXPECT_LT(c.out[2].back(), 0.01);
}

// At the settings the speed comparison times: the host defaults and the fixed random ones.
TEST(DorielCore, MatchesTheReferenceAtTheSharedSettings) {
  for (const Params& p : bench::DorielPair::Settings()) {
    const bench::Comparison c = bench::CompareWithPlain<bench::DorielPair>(p, {.settleBlocks = 190});
    EXPECT_LT(c.audioResidueDb, -120.0) << "threshold " << p.p_thresh << ", ratio " << p.p_ratio;
    EXPECT_LT(c.meterResidueDb, -120.0) << "threshold " << p.p_thresh << ", ratio " << p.p_ratio;
  }
}

}  // namespace
}  // namespace qm::doriel
