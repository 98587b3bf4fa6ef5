#include "devices/sarrow/dsp/core.h"
#include "framework/dsp/filter_design.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace qm::sarrow {
namespace {

constexpr double kRate = 48000.0;

// Runs a sine through both channels and returns the level in dBFS of the output's component at
// the sine's frequency, over the last quarter of the run.
struct Bench {
  Core core;
  double rate = kRate;

  Bench() {
    core.Init();
    core.params.p_noise = 0.0;
    core.params.p_lff = 2.0;  // the host defaults: 60 Hz and 1.6 kHz, both flat
    core.params.p_midf = 3.0;
  }

  double SineLevelDb(double frequency, double levelDb, double seconds = 1.0) {
    const int frames = static_cast<int>(seconds * rate);
    const double amplitude = std::pow(10.0, levelDb / 20.0);
    std::vector<double> in(frames), outL(frames), outR(frames);
    for (int n = 0; n < frames; ++n) in[n] = amplitude * std::sin(2.0 * std::numbers::pi * frequency * n / rate);
    Run(in, in, outL, outR);
    double re = 0.0, im = 0.0;
    const int from = frames * 3 / 4;
    for (int n = from; n < frames; ++n) {
      const double phase = 2.0 * std::numbers::pi * frequency * n / rate;
      re += outL[n] * std::cos(phase);
      im += outL[n] * std::sin(phase);
    }
    return 20.0 * std::log10(2.0 * std::hypot(re, im) / (frames - from));
  }

  void Run(const std::vector<double>& l, const std::vector<double>& r, std::vector<double>& outL,
           std::vector<double>& outR) {
    for (size_t offset = 0; offset < l.size(); offset += 512) {
      const int n = static_cast<int>(std::min<size_t>(512, l.size() - offset));
      const double* ins[2] = {l.data() + offset, r.data() + offset};
      double* outs[2] = {outL.data() + offset, outR.data() + offset};
      core.Perform(ins, outs, n, rate);
    }
  }
};

TEST(SarrowCore, ReproducesTheReferenceLevels) {
  struct Case {
    const char* name;
    double gainStep, midGain, highPass, frequency, levelDb, wantDb, tolerance;
  };
  const Case cases[] = {
      {"LINE 0 passes at unity", 4, 0, 0, 1000, -20.0, -19.995, 0.0015},
      {"MIC 80 drives into the clippers", 21, 0, 0, 1000, -20.0, 9.22, 0.005},  // the fundamental
      {"mid 1.6 kHz at full boost", 4, 18, 0, 1600, -40.0, -40.0 + 17.95, 0.005},
      {"high-pass 80 Hz an octave below", 4, 0, 2, 40, -40.0, -40.0 - 15.19, 0.005},
  };
  for (const Case& c : cases) {
    Bench bench;
    bench.core.params.p_gain = c.gainStep;
    bench.core.params.p_midg = c.midGain;
    bench.core.params.p_hpf = c.highPass;
    EXPECT_NEAR(bench.SineLevelDb(c.frequency, c.levelDb, 2.0), c.wantDb, c.tolerance) << c.name;
  }
}

TEST(SarrowCore, FrameCountBelowOneTouchesNothing) {
  Core core;
  core.Init();
  double sentinel = 123.0;
  double* outs[2] = {&sentinel, &sentinel};
  const double* ins[2] = {&sentinel, &sentinel};
  core.Perform(ins, outs, 0, kRate);
  core.Perform(ins, outs, -5, kRate);
  EXPECT_EQ(sentinel, 123.0);
}

TEST(SarrowCore, PolarityReverses) {
  Bench normal, reversed;
  reversed.core.params.p_phase = 1.0;
  const int frames = 24000;
  std::vector<double> in(frames), aL(frames), aR(frames), bL(frames), bR(frames);
  for (int n = 0; n < frames; ++n) in[n] = 0.1 * std::sin(2.0 * std::numbers::pi * 440.0 * n / kRate);
  normal.Run(in, in, aL, aR);
  reversed.Run(in, in, bL, bR);
  for (int n = frames / 2; n < frames; ++n) ASSERT_NEAR(bL[n], -aL[n], 1e-12) << n;
}

// Stepping between two unity steps (LINE 0 and MIC 50) glides pad and gain as one product, so the
// level never bursts on the way.
TEST(SarrowCore, GainStepsBetweenUnityStepsDoNotBurst) {
  Bench bench;
  const double settled = bench.SineLevelDb(1000, -20.0, 1.0);
  const int frames = 12000;
  std::vector<double> in(frames), outL(frames), outR(frames);
  for (int n = 0; n < frames; ++n) in[n] = 0.1 * std::sin(2.0 * std::numbers::pi * 1000.0 * n / kRate);
  bench.core.params.p_gain = 14;  // MIC 50: +50 dB after the -50 dB pad
  bench.Run(in, in, outL, outR);
  double peak = 0.0;
  for (double v : outL) peak = std::fmax(peak, std::fabs(v));
  EXPECT_LT(20.0 * std::log10(peak), settled + 1.0);
  // The reset under a microphone step starts at unity gain too.
  bench.core.Reset();
  bench.Run(in, in, outL, outR);
  peak = 0.0;
  for (double v : outL) peak = std::fmax(peak, std::fabs(v));
  EXPECT_LT(20.0 * std::log10(peak), settled + 1.0);
}

// Loud peaks at the highest gain stay on their own side of zero: the cubics are limited before
// they would fold over past the clippers.
TEST(SarrowCore, LoudPeaksAtTheHighestGainKeepTheirSign) {
  Bench bench;
  bench.core.params.p_gain = 21;
  const int frames = 48000;
  std::vector<double> in(frames), outL(frames), outR(frames);
  for (int n = 0; n < frames; ++n) in[n] = 0.9 * std::sin(2.0 * std::numbers::pi * 1000.0 * n / kRate);
  bench.Run(in, in, outL, outR);
  double top = -1.0, bottom = 1.0;
  for (int n = frames / 2; n < frames; ++n) top = std::fmax(top, outL[n]), bottom = std::fmin(bottom, outL[n]);
  // The working scale returns -18 dB: +25.12 and -23.71 there are about +3.2 and -3.0 here.
  EXPECT_GT(top, 2.0);
  EXPECT_LT(bottom, -2.0);
  EXPECT_LT(top, 4.0);
  EXPECT_GT(bottom, -4.0);
  // A positive half-wave in gives a positive half-wave out.
  double agreement = 0.0;
  for (int n = frames / 2; n < frames; ++n) agreement += outL[n] * std::sin(2.0 * std::numbers::pi * 1000.0 * n / kRate);
  EXPECT_GT(agreement, 0.0);
}

// Off, on, and random jumps of every parameter at rates from 8 to 384 kHz: the output stays
// finite and bounded, and the sound comes back at the defaults.
TEST(SarrowCore, StaysFiniteUnderAnySettingsAndJumps) {
  std::mt19937 random(3);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (double rate : {8000.0, 22050.0, 44100.0, 96000.0, 192000.0, 384000.0}) {
    Bench bench;
    bench.rate = rate;
    std::vector<double> in(256), outL(256), outR(256);
    for (int block = 0; block < 400; ++block) {
      Params& p = bench.core.params;
      p.p_gain = 12.0 + 14.0 * u(random);
      p.p_hf = 20.0 * u(random);
      p.p_midf = 4.0 + 5.0 * u(random);
      p.p_midg = 22.0 * u(random);
      p.p_lff = 3.0 + 4.0 * u(random);
      p.p_lfg = 20.0 * u(random);
      p.p_hpf = 3.0 + 4.0 * u(random);
      p.p_eq = u(random) + 0.5;
      p.p_phase = u(random) + 0.5;
      p.p_out = -20.0 + 25.0 * u(random);
      p.p_noise = u(random) + 0.5;
      for (double& v : in) v = u(random) * (block % 7 == 0 ? 10.0 : 1.0);
      bench.Run(in, in, outL, outR);
      for (double v : outL) ASSERT_TRUE(std::isfinite(v) && std::fabs(v) < 100.0) << rate << " block " << block;
    }
    Bench fresh;
    fresh.rate = rate;
    bench.core.params = fresh.core.params;
    EXPECT_NEAR(bench.SineLevelDb(1000, -20.0, 2.0), fresh.SineLevelDb(1000, -20.0, 2.0), 1e-3) << rate;
  }
}

TEST(SarrowCore, ResetKeepsParametersAndRestartsTheStates) {
  Bench bench;
  bench.core.params.p_midg = 9.0;
  const double first = bench.SineLevelDb(1600, -40.0, 0.5);
  bench.core.Reset();
  EXPECT_EQ(bench.core.params.p_midg, 9.0);
  EXPECT_NEAR(bench.SineLevelDb(1600, -40.0, 0.5), first, 1e-9);
}

TEST(SarrowSections, FlatAtZeroGainOrWhenOffAndFullAtTheKnobEnds) {
  const double rate2x = 96000.0;
  for (const SectionPrototype& step : kMidSteps) {
    GainSection s;
    s.Design(step, rate2x);
    for (auto [gain, on] : {std::pair{0.0, 1.0}, {1.0, 0.0}, {-1.0, 0.0}}) {
      s.Blend(gain, on);
      for (double f : {50.0, step.frequencyHz, 15000.0}) EXPECT_NEAR(dsp::MagnitudeDb(s.coefficients(), f, rate2x), 0.0, 1e-9);
    }
    s.Blend(1.0, 1.0);
    EXPECT_NEAR(dsp::MagnitudeDb(s.coefficients(), step.frequencyHz, rate2x), step.fullBoostDb, 0.6) << step.frequencyHz;
    s.Blend(-1.0, 1.0);
    EXPECT_NEAR(dsp::MagnitudeDb(s.coefficients(), step.frequencyHz, rate2x), -step.fullCutDb, 0.6) << step.frequencyHz;
  }
}

}  // namespace
}  // namespace qm::sarrow
