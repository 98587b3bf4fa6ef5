#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "devices/corvin/dsp/core.h"
#include "framework/dsp/allpass.h"
#include "framework/dsp/dc_blocker.h"
#include "tests/devices/corvin/dsp/core_runner.h"
#include "tests/devices/corvin/dsp/reference_core.h"

namespace qm::corvin {
namespace {

using fixture::Mean;
using fixture::RunCore;
using fixture::Sine;
using fixture::SineLevelDb;

constexpr double kRate = 48000.0;

Core Fresh() {
  Core core;
  core.Init();
  return core;
}

// The calibration points of the device: 1 kHz on both inputs at the defaults, settled.
TEST(CorvinCore, DefaultsReproduceTheCalibrationFigures) {
  struct Case {
    double inputDb, outputDb, meterDb;
  };
  for (const Case c : {Case{-20.0, -22.51, 0.09}, Case{-6.0, -19.38, 10.95}}) {
    Core core = Fresh();
    const int frames = static_cast<int>(kRate) * 12;
    const fixture::Outputs out = RunCore(core, frames, kRate, Sine(c.inputDb, 1000.0, kRate));
    const int from = frames - static_cast<int>(kRate);
    EXPECT_NEAR(SineLevelDb(out[0], from, frames), c.outputDb, 0.005) << c.inputDb;
    EXPECT_NEAR(SineLevelDb(out[1], from, frames), c.outputDb, 0.005) << c.inputDb;
    EXPECT_NEAR(Mean(out[2], from, frames), c.meterDb, 0.005) << c.inputDb;
    EXPECT_NEAR(Mean(out[3], from, frames), c.meterDb, 0.005) << c.inputDb;
  }
}

TEST(CorvinCore, NoFramesTouchesNothing) {
  Core used = Fresh(), fresh = Fresh();
  double sentinel[Core::kNumOutputs] = {7, 7, 7, 7, 7};
  double* outs[Core::kNumOutputs] = {&sentinel[0], &sentinel[1], &sentinel[2], &sentinel[3], &sentinel[4]};
  const double in = 0.5;
  const double* ins[2] = {&in, &in};
  used.Perform(ins, outs, 0, kRate);
  used.Perform(ins, outs, -3, kRate);
  for (double s : sentinel) EXPECT_EQ(s, 7.0);
  const auto a = RunCore(used, 2000, kRate, Sine(-10, 440, kRate));
  const auto b = RunCore(fresh, 2000, kRate, Sine(-10, 440, kRate));
  EXPECT_EQ(a[0], b[0]);
}

TEST(CorvinCore, ResetReturnsToTheStartButKeepsTheParameters) {
  Core core = Fresh();
  core.params.p_ratio = 6;
  core.params.p_in = 8;
  RunCore(core, 9000, 44100.0, Sine(-3, 200, 44100.0));
  core.Reset();
  Core fresh = Fresh();
  fresh.params = core.params;
  const auto a = RunCore(core, 4000, kRate, Sine(-10, 1000, kRate));
  const auto b = RunCore(fresh, 4000, kRate, Sine(-10, 1000, kRate));
  for (int k = 0; k < Core::kNumOutputs; ++k) EXPECT_EQ(a[k], b[k]) << "output " << k;
}

// Power off and bypass cross over to the dry signal once their glide has landed; the meters go to
// 0 with the power but not with the bypass.
TEST(CorvinCore, PowerOffAndBypassPassTheInput) {
  struct Case {
    const char* name;
    double power, bypass, midSide;
    double tolerance;
  };
  const Case cases[] = {{"power off", 0, 0, 0, 0.0},
                        {"bypass", 1, 1, 0, 0.0},
                        {"bypass in M/S", 1, 1, 1, 1e-7}};
  for (const Case& c : cases) {
    Core core = Fresh();
    core.params.p_power = c.power;
    core.params.p_byp = c.bypass;
    core.params.p_ms = c.midSide;
    const auto input = [](int n, double& l, double& r) {
      l = 0.8 * std::sin(0.01 * n);
      r = 0.3 * std::sin(0.037 * n);
    };
    const int frames = 20000;
    const auto out = RunCore(core, frames, kRate, input);
    for (int n = frames - 2000; n < frames; ++n) {
      double l, r;
      input(n, l, r);
      ASSERT_NEAR(out[0][n], l, c.tolerance * std::fabs(l)) << c.name << " frame " << n;
      ASSERT_NEAR(out[1][n], r, c.tolerance * std::fabs(r)) << c.name << " frame " << n;
      if (c.power < 0.5) {
        ASSERT_EQ(out[2][n], 0.0);
        ASSERT_EQ(out[3][n], 0.0);
        ASSERT_EQ(out[4][n], 0.0);
      }
    }
    if (c.power > 0.5) {
      EXPECT_GT(out[2][frames - 1], 1.0) << c.name << ": the meter keeps showing reduction";
    }
  }
}

// With no wet signal the strips hand on their interpolated input: the output is the input through
// the half-band pair and the 2 Hz DC blocker, nothing else.
TEST(CorvinCore, MixZeroIsTheHalfbandPairAndDcBlocker) {
  Core core = Fresh();
  core.params.p_mix = 0;
  const dsp::HalfbandCoefficients<4> halfband{{0.053662356131, 0.372559234556, 0.693291544753, 0.894143716584},
                                              {0.193588001098, 0.546969637228, 0.806908825733, 0.965920222665}};
  dsp::HalfbandInterpolator<4> up;
  dsp::HalfbandDecimator<4> down;
  dsp::DcBlocker<> dc;
  const auto input = Sine(-6, 700, kRate);
  const int frames = static_cast<int>(kRate) * 4;
  const auto out = RunCore(core, frames, kRate, input);
  for (int n = 0; n < frames; ++n) {
    double l, r, s1, s2;
    input(n, l, r);
    up.Process(l + 1e-25, halfband, s1, s2);
    const double expected = dc.Process(down.Process(s1, s2, halfband), dsp::DcBlockerPole(2.0, kRate));
    // After a reset the mix glides from 1 and the DC blocker remembers that for a while.
    if (n < frames - static_cast<int>(kRate) / 2) continue;
    ASSERT_NEAR(out[0][n], expected, 1e-12) << n;
  }
}

TEST(CorvinCore, LinkedStripTwoIgnoresItsOwnSettings) {
  const auto run = [](double link, double ratioR) {
    Core core = Fresh();
    core.params.p_lnk = link;
    core.params.p_ratio_r = ratioR;
    core.params.p_in_r = 9;
    return RunCore(core, 12000, kRate, Sine(-6, 300, kRate));
  };
  EXPECT_EQ(run(1, 0)[1], run(1, 7)[1]);
  const auto own = run(0, 0);
  EXPECT_NE(own[1], run(0, 7)[1]);
  EXPECT_EQ(own[0], run(1, 7)[0]) << "strip 1 is unaffected";
}

// Image link: a strip without signal applies (and shows) the loud strip's reduction.
TEST(CorvinCore, ImageLinkSharesTheReduction) {
  Core core = Fresh();
  core.params.p_ilink = 1;
  const auto input = [](int n, double& l, double& r) {
    l = 0.5 * std::sin(2.0 * std::numbers::pi * 1000.0 * n / kRate);
    r = 0.01 * std::sin(2.0 * std::numbers::pi * 300.0 * n / kRate);
  };
  const auto out = RunCore(core, 24000, kRate, input);
  EXPECT_GT(out[2][23999], 5.0);
  EXPECT_EQ(out[2][23999], out[3][23999]);

  Core unlinked = Fresh();
  const auto solo = RunCore(unlinked, 24000, kRate, input);
  EXPECT_LT(solo[3][23999], 0.5);
  EXPECT_LT(SineLevelDb(out[1], 20000, 24000), SineLevelDb(solo[1], 20000, 24000) - 5.0);
}

// A change of stereo mode fades the processed signal out over 15 ms, switches at silence and
// fades back in over 15 ms.
TEST(CorvinCore, StereoModeSwitchFadesThroughSilence) {
  Core core = Fresh();
  const int settle = 24000, fade = 720;  // 15 ms at 48 kHz
  const auto out = RunCore(core, settle + 3 * fade, kRate, Sine(-12, 1000, kRate),
                       [&](Core& c, int start) { c.params.p_ms = start >= settle ? 1.0 : 0.0; }, 240);
  const auto levelAround = [&](int frame) { return SineLevelDb(out[0], frame - 48, frame + 48); };
  const double before = levelAround(settle - 48);
  EXPECT_NEAR(levelAround(settle + fade / 2), before - 6.0, 1.0) << "half way out";
  EXPECT_LT(std::fabs(out[0][settle + fade - 1]), 1e-3);
  EXPECT_LT(std::fabs(out[0][settle + fade]), 1e-3);
  const double after = levelAround(settle + 3 * fade - 48);
  EXPECT_NEAR(levelAround(settle + fade + fade / 2), after - 6.0, 1.0) << "half way in";
}

TEST(CorvinCore, DistortionIndicatorShowsClippingAndStaysInRange) {
  Core core = Fresh();
  core.params.p_in = 10.5;
  core.params.p_out = 10.5;
  core.params.p_ratio = 0;
  core.params.p_j11 = 0;
  const auto out = RunCore(core, 12000, kRate, Sine(0, 500, kRate));
  double largest = 0.0;
  for (double v : out[4]) largest = std::max(largest, v);
  EXPECT_EQ(out[4][11999], 100.0);
  EXPECT_LE(largest, 100.0);

  Core quiet = Fresh();
  const auto low = RunCore(quiet, 12000, kRate, Sine(-60, 500, kRate));
  EXPECT_EQ(low[4][11999], 0.0) << "output below 0.1 RMS on the raised scale shows no distortion";
}

// An onset straight out of digital silence, at high gain and headroom with a fast release, must
// not burst above the settled level once the attack is over.
TEST(CorvinCore, OnsetOutOfSilenceDoesNotBurst) {
  Core core = Fresh();
  core.params.p_in = 10.5;
  core.params.p_hr = 28;
  core.params.p_rel = 0;
  core.params.p_ratio = 7;
  const int silence = 24000, frames = silence + 48000, window = 240;
  const auto input = [&](int n, double& l, double& r) {
    l = r = n < silence ? 0.0 : std::sin(2.0 * std::numbers::pi * 200.0 * (n - silence) / kRate);
  };
  const auto out = RunCore(core, frames, kRate, input);
  const auto peak = [&](int from, int to) {
    double p = 0.0;
    for (int n = from; n < to; ++n) p = std::max(p, std::fabs(out[0][n]));
    return p;
  };
  const double settled = peak(frames - 9600, frames);
  ASSERT_TRUE(std::isfinite(settled));
  for (int from = silence + 2 * window; from < silence + 40 * window; from += window) {
    EXPECT_LT(20.0 * std::log10(peak(from, from + window) / settled), 1.5) << "at " << from - silence;
  }
}

// Frames run in chunks while the controls rest and one by one while they glide: the host's block
// size must not change a single sample, through a switch of settings and of the stereo mode.
TEST(CorvinCore, BlockSizeDoesNotChangeTheSound) {
  // On block edges for every size; the knobs have settled (to 1e-12) well before the mode changes.
  constexpr int kFrames = 49152, kKnobsAt = 6144, kModeAt = 36864;
  const auto input = [](int n, double& l, double& r) {
    l = std::sin(0.031 * n) * (n % 6000 < 2000 ? 3.0 : 0.2);
    r = std::sin(0.0071 * n) * 0.8;
  };
  const auto settings = [](Core& c, int firstFrame) {
    if (firstFrame == 0) {
      c.params = {.p_in = 8, .p_atk = 2, .p_rel = 9, .p_ratio = 5, .p_det = 7, .p_audio = 5, .p_ilink = 1,
                  .p_brit = 1, .p_mix = 80, .p_ms = 1, .p_sth = 4, .p_lnk = 0, .p_in_r = 7, .p_ratio_r = 7,
                  .p_audio_r = 3, .p_mix_r = 60};
    } else if (firstFrame == kKnobsAt) {
      c.params.p_in = 3, c.params.p_ratio_r = 2, c.params.p_audio = 0;
    } else if (firstFrame == kModeAt) {
      c.params.p_ms = 0;  // no glide moves: the fade runs in chunks
    }
  };
  Core reference = Fresh();
  const auto expected = RunCore(reference, kFrames, kRate, input, settings, 1);
  for (int block : {3, 64, 1024}) {
    Core core = Fresh();
    const auto got = RunCore(core, kFrames, kRate, input, settings, block);
    for (int k = 0; k < Core::kNumOutputs; ++k) EXPECT_EQ(got[k], expected[k]) << "block " << block << " output " << k;
  }
}

// Every parameter jumps to random values in and beyond its range every block, at rates from 8 to
// 384 kHz: the outputs stay finite, and once the defaults return the sound settles as before.
TEST(CorvinCore, SurvivesParameterJumpsAtEveryRate) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> wide(-40.0, 140.0), unit(0.0, 1.0);
  for (double rate : {8000.0, 44100.0, 96000.0, 384000.0}) {
    Core core = Fresh();
    const int frames = static_cast<int>(rate * 1.5);
    const auto input = [&](int n, double& l, double& r) {
      l = std::sin(2.0 * std::numbers::pi * 150.0 * n / rate) * (n % 7919 < 300 ? 4.0 : 0.7);
      r = n % 5000 < 2500 ? 0.0 : std::cos(2.0 * std::numbers::pi * 3000.0 * n / rate);
    };
    const auto jumped = RunCore(core, frames, rate, input, [&](Core& c, int) {
      for (int slot = 0; slot < kNumDspParams; ++slot) {
        ParamSlot(c.params, slot) = unit(random) < 0.3 ? wide(random) : std::floor(unit(random) * 12.0);
      }
    });
    for (int k = 0; k < Core::kNumOutputs; ++k) {
      for (double v : jumped[k]) ASSERT_TRUE(std::isfinite(v)) << "rate " << rate << " output " << k;
    }
    core.params = Params{};
    const int settle = static_cast<int>(rate * 4.0);
    const auto after = RunCore(core, settle, rate, Sine(-6, 1000, rate));
    Core fresh = Fresh();
    const auto reference = RunCore(fresh, settle, rate, Sine(-6, 1000, rate));
    const int from = settle - static_cast<int>(rate * 0.5);
    EXPECT_NEAR(SineLevelDb(after[0], from, settle), SineLevelDb(reference[0], from, settle), 0.05) << rate;
    EXPECT_NEAR(after[2][settle - 1], reference[2][settle - 1], 0.1) << rate;
  }
}

// The optimised core against the plain transcription of the audio path: every output within
// rounding (a residue below -120 dB of the output's peak) at the defaults, the heaviest settings
// and a spread of others, through parameter changes and a change of stereo mode.
TEST(CorvinCore, MatchesThePlainArithmetic) {
  struct Case {
    const char* name;
    Params params;
    double rate;
  };
  const Params heaviest{.p_in = 8, .p_atk = 2, .p_rel = 9, .p_out = 4, .p_ratio = 5, .p_det = 7, .p_audio = 5,
                        .p_ilink = 1, .p_brit = 1, .p_mix = 80, .p_ms = 1, .p_sth = 4, .p_lnk = 0, .p_in_r = 7,
                        .p_atk_r = 6, .p_rel_r = 3, .p_ratio_r = 7, .p_det_r = 3, .p_audio_r = 3, .p_brit_r = 1,
                        .p_mix_r = 60};
  const Case cases[] = {
      {"defaults", Params{}, 48000.0},
      {"heaviest", heaviest, 48000.0},
      {"heaviest at 44.1 kHz", heaviest, 44100.0},
      {"every ratio, fast", {.p_in = 9, .p_atk = 0, .p_rel = 0, .p_ratio = 1, .p_lnk = 0, .p_in_r = 10, .p_atk_r = 10, .p_rel_r = 10, .p_ratio_r = 2}, 96000.0},
      {"3:1 and 4:1, long release", {.p_in = 7, .p_atk = 8, .p_rel = 10.5, .p_ratio = 3, .p_lnk = 0, .p_atk_r = 3, .p_rel_r = 8, .p_ratio_r = 2}, 48000.0},
      {"20:1 and Nuke, British", {.p_in = 10.5, .p_atk = 4, .p_rel = 6, .p_out = 7, .p_ratio = 6, .p_brit = 1, .p_hr = 28, .p_lnk = 0, .p_rel_r = 10, .p_ratio_r = 7}, 48000.0},
      {"steep 1:1, distortion 2, M/S", {.p_in = 10, .p_ratio = 0, .p_audio = 3, .p_hr = 4, .p_ms = 1, .p_sth = -7}, 32000.0},
      {"opto both, British, distortion 3", {.p_in = 9, .p_atk = 7, .p_rel = 2, .p_ratio = 5, .p_det = 3, .p_audio = 4, .p_brit = 1, .p_mix = 50}, 192000.0},
  };
  for (const Case& c : cases) {
    Core core = Fresh();
    reference::ReferenceCore plain;
    plain.Init();
    core.params = plain.params = c.params;
    const double rate = c.rate;
    const int frames = static_cast<int>(rate * 3.0);
    const auto input = [rate](int n, double& l, double& r) {
      const double t = n / rate, swing = 0.5 + 0.45 * std::sin(2.0 * std::numbers::pi * 0.9 * t);
      const double burst = (n / static_cast<int>(rate * 0.4)) % 3 == 1 ? 3.0 : 1.0;
      l = burst * swing * (0.5 * std::sin(2.0 * std::numbers::pi * 110.0 * t) + 0.3 * std::sin(2.0 * std::numbers::pi * 2300.0 * t));
      r = (n % static_cast<int>(rate) < rate * 0.3) ? 0.0 : swing * std::sin(2.0 * std::numbers::pi * 147.0 * t);
    };
    // Midway the knobs move and the stereo mode flips, so glides and the mode fade are compared too.
    const auto change = [&](auto& x, int start) {
      if (start >= frames / 2 && start < frames / 2 + 256) {
        x.params.p_in += 1.0, x.params.p_rel_r -= 2.0, x.params.p_mix -= 30.0;
        x.params.p_ms = x.params.p_ms > 0.5 ? 0.0 : 1.0;
      }
    };
    const auto got = RunCore(core, frames, rate, input, [&](Core& x, int start) { change(x, start); });
    fixture::Outputs expected;
    {
      // The same blocks through the plain core.
      for (auto& ch : expected.channel) ch.resize(static_cast<std::size_t>(frames));
      std::vector<double> left(256), right(256);
      for (int start = 0; start < frames; start += 256) {
        const int n = std::min(256, frames - start);
        change(plain, start);
        for (int i = 0; i < n; ++i) input(start + i, left[static_cast<std::size_t>(i)], right[static_cast<std::size_t>(i)]);
        const double* ins[2] = {left.data(), right.data()};
        double* outs[Core::kNumOutputs];
        for (int k = 0; k < Core::kNumOutputs; ++k) outs[k] = expected.channel[static_cast<std::size_t>(k)].data() + start;
        plain.Perform(ins, outs, n, rate);
      }
    }
    for (int k = 0; k < Core::kNumOutputs; ++k) {
      double peak = 0.0, worst = 0.0;
      for (int n = 0; n < frames; ++n) {
        peak = std::max(peak, std::fabs(expected[k][n]));
        worst = std::max(worst, std::fabs(got[k][n] - expected[k][n]));
      }
      const double residueDb = worst > 0.0 ? 20.0 * std::log10(worst / std::max(peak, 1e-3)) : -400.0;
      EXPECT_LT(residueDb, -120.0) << c.name << ", output " << k;
      RecordProperty(std::string(c.name) + " output " + std::to_string(k), std::to_string(residueDb));
    }
  }
}

}  // namespace
}  // namespace qm::corvin
