/*
 * Runs the equaliser core on synthetic tones, noise, impulses and constant levels, and checks both
 * its sound and its inner state. Process feeds long streams in blocks, while Frames steps one
 * frame at a time so that the timing of ticks, design stages and glides can be seen. Most
 * expectations come from a measured level, from a second core set to an equivalent value, or from
 * a plain per-frame model run beside it. A core keeps its state between calls, so the order of
 * runs and parameter changes within a test matters.
 */
#include "devices/verrow/dsp/core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <functional>
#include <random>
#include <vector>

#include "tests/devices/verrow/dsp/plain_core.h"

namespace qm::verrow {
namespace {

constexpr double kRate = 48000.0;

// Both channels must have the same length, because Process takes its frame count from the left one
// alone.
struct Stream {
  std::vector<double> left, right;
};

// Runs the core over both channels in blocks of `block` frames.
template <class C>
Stream Process(C& core, const Stream& in, double rate = kRate, int block = 256) {
  Stream out{std::vector<double>(in.left.size()), std::vector<double>(in.left.size())};
  for (size_t start = 0; start < in.left.size(); start += block) {
    // The last block is cut to what remains: 3000 frames in blocks of 256 give 11 full blocks and
    // one of 184.
    const int n = static_cast<int>(std::min<size_t>(block, in.left.size() - start));
    const double* ins[2] = {in.left.data() + start, in.right.data() + start};
    double* outs[2] = {out.left.data() + start, out.right.data() + start};
    core.Perform(ins, outs, n, rate);
  }
  return out;
}

// The level is that of the peak, not the RMS: -20 dBFS gives an amplitude of 0.1. Both channels
// carry the same samples.
Stream Sine(double hz, double dbfs, int frames, double rate = kRate) {
  Stream s{std::vector<double>(frames), std::vector<double>(frames)};
  const double amplitude = std::pow(10.0, dbfs / 20.0);
  for (int n = 0; n < frames; ++n) s.left[n] = s.right[n] = amplitude * std::sin(2.0 * std::numbers::pi * hz * n / rate);
  return s;
}

// A fixed seed makes each run repeat the same samples; left and right take turns drawing from one
// generator, so the channels differ.
Stream Noise(int frames, double amplitude, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-amplitude, amplitude);
  Stream s{std::vector<double>(frames), std::vector<double>(frames)};
  for (int n = 0; n < frames; ++n) {
    s.left[n] = u(rng);
    s.right[n] = u(rng);
  }
  return s;
}

// Level in dBFS of the component at `hz` over the frames from `from` on (a one-bin DFT).
double ComponentDb(const std::vector<double>& x, double hz, size_t from, double rate = kRate) {
  double re = 0.0, im = 0.0;
  for (size_t n = from; n < x.size(); ++n) {
    const double phase = 2.0 * std::numbers::pi * hz * static_cast<double>(n) / rate;
    re += x[n] * std::cos(phase);
    im += x[n] * std::sin(phase);
  }
  // The factor 2/N turns the correlation into a peak amplitude, and hypot drops the phase. The
  // figure is exact only over whole cycles: half a second at 48 kHz holds 500 cycles of 1 kHz and
  // 15 of 30 Hz. The vector must be longer than the starting frame, or the division is by zero.
  return 20.0 * std::log10(2.0 * std::hypot(re, im) / static_cast<double>(x.size() - from));
}

// The core as the host's defaults leave it: the patch arms it at load.
Core HostDefaults() {
  Core core;
  // A bare Core starts unarmed, and then takes changes up at once instead of gliding to them.
  core.params.armed = 1.0;
  return core;
}

// The core is taken by reference and keeps the state this run leaves, so a second measurement
// starts from there.
double SettledToneDb(Core& core, double hz, double dbfs, double rate = kRate) {
  const int frames = static_cast<int>(rate);  // half a second to settle, half to measure
  const Stream out = Process(core, Sine(hz, dbfs, frames, rate), rate);
  return ComponentDb(out.left, hz, frames / 2, rate);
}

// The tests read this array by position. As they use it, 1 holds the sample rate, 2 the frames
// since the last tick, 3 the next design stage or -1 when none is running, 6 whether coefficients
// glide, 7 the input gain in use and 13 the ramp position, where 64 means fully in use. A change
// of the state layout must be followed here.
std::array<double, Core::kSleepStateLength> State(const Core& core) {
  std::array<double, Core::kSleepStateLength> s{};
  core.CopyState(s.data());
  return s;
}

TEST(VerrowCore, IssueFigures) {
  struct Case {
    const char* what;
    std::function<void(Params&)> set;
    double hz, dbfs, expectedDb;
    bool asGain;  // expected is output minus input level
  };
  // The boosts are measured at -40 dBFS so that the level-dependent loss stays small: 19.31 dB of
  // gain brings the tone to -20.69 dBFS, near the level where the first row loses just 0.005 dB.
  // At -6 dBFS the loss is already 0.124 dB.
  const Case cases[] = {
      {"defaults, -20 dBFS", [](Params&) {}, 1000.0, -20.0, -20.005, false},
      {"defaults, -6 dBFS", [](Params&) {}, 1000.0, -6.0, -6.124, false},
      {"LF Boost 10 at 30 Hz", [](Params& p) { p.lf_boost = 10.0; }, 30.0, -40.0, 13.34, true},
      {"HF Boost 10 at 10 kHz", [](Params& p) { p.hf_boost = 10.0; }, 10000.0, -40.0, 19.31, true},
  };
  for (const Case& c : cases) {
    Core core = HostDefaults();
    c.set(core.params);
    const double level = SettledToneDb(core, c.hz, c.dbfs) - (c.asGain ? c.dbfs : 0.0);
    EXPECT_NEAR(level, c.expectedDb, 0.005) << c.what;
  }
}

TEST(VerrowCore, ImpulseAtDefaultsPassesValveAndLimiter) {
  for (double armed : {0.0, 1.0}) {
    Core core;
    core.params.armed = armed;
    Stream in{std::vector<double>(4, 0.0), std::vector<double>(4, 0.0)};
    in.left[0] = 1.0;
    const Stream out = Process(core, in);
    // The first output frame already carries the impulse, so the path adds no delay, and arming
    // makes no difference while no parameter changes. The silent right channel must stay at
    // exactly zero.
    EXPECT_NEAR(out.left[0], 0.93788, 1e-5) << armed;
    EXPECT_EQ(out.right[0], 0.0);
  }
}

TEST(VerrowCore, FreshStateAndParameterTable) {
  Core core;
  // The comparison with State compiles only while the state length is 44, so adding or removing a
  // state value stops the build here.
  const std::array<double, 44> expected = {0, 0, 0, -1, 0, 0, 0, 1, 1, 1, 1, 0, 0, 64, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                           0, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1, -1, 0, 1, 1, 0, 0, 1, 0};
  EXPECT_EQ(State(core), expected);
  // Reset keeps the parameters and restores every state value.
  core.params.lf_boost = 4.0;
  // Moves the state away from its fresh values, so that Reset has something to restore.
  Process(core, Noise(2000, 0.5, 1));
  core.Reset();
  EXPECT_EQ(State(core), expected);
  EXPECT_EQ(core.params.lf_boost, 4.0);
  // Unlike Reset, Init also returns the parameters to their defaults.
  core.Init();
  EXPECT_EQ(core.params.lf_boost, 0.0);
  // Without its design memory the core is silent; Reset gives the memory back.
  core.FreeBuffers();
  const Stream loud = Sine(1000.0, -6.0, 64);
  for (double v : Process(core, loud).left) EXPECT_EQ(v, 0.0);
  core.Reset();
  EXPECT_EQ(State(core), expected);
  // A sine starts at zero, so sample 0 could not tell a working core from a silent one; sample 10
  // can.
  EXPECT_NE(Process(core, loud).left[10], 0.0);

  const double defaults[kNumDspParams] = {0, 3, 0, 0, 4, 0, 0, 1, 0, 1, 0, 0, 2, 0, 4, 0, 2, 0, 0, 1, 1};
  for (int slot = 0; slot < kNumDspParams; ++slot) EXPECT_EQ(ParamSlot(core.params, slot), defaults[slot]) << kDspParamNames[slot];
  // kDumpOrder turns a position in the dump into a parameter slot, so the two orders may differ.
  EXPECT_STREQ(kDspParamNames[kDumpOrder[0]], "lf_freq");
  EXPECT_STREQ(kDspParamNames[kDumpOrder[11]], "armed");
  EXPECT_STREQ(kDspParamNames[kDumpOrder[20]], "pe_in");
}

// The programme section stays switched in at its flat defaults, so this also shows that its
// filters leave the signal alone, apart from rounding.
TEST(VerrowCore, FlatWithoutValveAndMidRangeIsTransparent) {
  Core core = HostDefaults();
  core.params.valve = 0.0;
  core.params.me_in = 0.0;
  const Stream in = Noise(4096, 0.8, 2);
  const Stream out = Process(core, in);
  for (size_t n = 0; n < in.left.size(); ++n) {
    ASSERT_NEAR(out.left[n], in.left[n], 1e-9) << n;
    ASSERT_NEAR(out.right[n], in.right[n], 1e-9) << n;
  }
}

TEST(VerrowCore, SwitchesAreOnFromHalf) {
  struct Case {
    double Params::*field;
    double value, sameAs;
  };
  const Case cases[] = {{&Params::valve, 0.3, 0.0}, {&Params::valve, 0.5, 1.0}, {&Params::me_in, 0.3, 0.0},
                        {&Params::me_in, 0.5, 1.0}, {&Params::pe_in, 0.3, 0.0}, {&Params::pe_in, 0.7, 1.0},
                        {&Params::valve, -1.0, 0.0}};
  const Stream in = Noise(3000, 0.7, 3);
  for (const Case& c : cases) {
    Core a = HostDefaults(), b = HostDefaults();
    // With 6 dB of input gain the programme path differs clearly from the raw input. At 0 dB both
    // would be almost equal, and pe_in would hardly be tested.
    a.params.in_gain = b.params.in_gain = 6.0;
    a.params.*c.field = c.value;
    b.params.*c.field = c.sameAs;
    EXPECT_EQ(Process(a, in).left, Process(b, in).left) << c.value;
  }
}

TEST(VerrowCore, SelectorsRoundHalfUpAndClampToTheirEnds) {
  struct Case {
    double Params::*field;
    double value, sameAs;
  };
  // Rounding comes before the clamp: 4.5 on me_high_freq would round to 5 and is held at its last
  // position, 4, while 2.5 on hf_freq becomes 3 and 2.49 becomes 2.
  const Case cases[] = {{&Params::hf_freq, 2.5, 3.0},      {&Params::hf_freq, 2.49, 2.0},   {&Params::lf_freq, -1.0, 0.0},
                        {&Params::lf_freq, 7.0, 3.0},      {&Params::hfa_freq, 1.6, 2.0},   {&Params::me_mid_freq, 10.4, 10.0},
                        {&Params::me_mid_freq, 11.0, 10.0}, {&Params::me_low_freq, -3.0, 0.0}, {&Params::me_high_freq, 4.5, 4.0}};
  const Stream in = Noise(4000, 0.5, 4);
  for (const Case& c : cases) {
    Core a = HostDefaults(), b = HostDefaults();
    for (Core* core : {&a, &b}) {
      Params& p = core->params;
      // The amounts are raised on both cores because a band at zero is flat, and a wrong frequency
      // choice could then go unheard.
      p.lf_boost = p.hf_boost = p.hf_atten = 6.0;
      p.me_low_peak = p.me_mid_dip = p.me_high_peak = 6.0;
    }
    a.params.*c.field = c.value;
    b.params.*c.field = c.sameAs;
    EXPECT_EQ(Process(a, in).left, Process(b, in).left) << c.value;
  }
  // Amounts beyond their range act as their end.
  Core a = HostDefaults(), b = HostDefaults();
  a.params.me_low_peak = 14.0;
  b.params.me_low_peak = 10.0;
  a.params.lf_boost = 12.0;
  b.params.lf_boost = 10.0;
  EXPECT_EQ(Process(a, in).left, Process(b, in).left);
}

TEST(VerrowCore, ProgrammeSwitchFadesToTheRawInput) {
  Core core = HostDefaults();
  core.params.valve = 0.0;
  core.params.me_in = 0.0;
  core.params.in_gain = 20.0;  // the programme path gives 10 x the input
  const int frames = 24000;
  Stream dc{std::vector<double>(frames, 0.1), std::vector<double>(frames, 0.1)};
  // Half a second lets the input gain finish its glide, so that the output stands at 1.0 before
  // the switch.
  Process(core, dc);
  core.params.pe_in = 0.0;
  const Stream out = Process(core, dc);
  // 10 ms time constant: the mix is e^-1 after 480 frames.
  EXPECT_NEAR((out.left[479] - 0.1) / 0.9, std::exp(-1.0), 0.01);
  // 24000 frames are 50 time constants. What is left of the fade, about 2e-22, is lost in the
  // rounding of 0.1, so exact equality can be asked.
  EXPECT_EQ(out.left[frames - 1], 0.1);
}

// One frame at a time, so that the state can be seen frame by frame.
void Frames(Core& core, int n, double input = 0.0) {
  double l = input, r = input, ol, orr;
  const double* ins[2] = {&l, &r};
  double* outs[2] = {&ol, &orr};
  for (int i = 0; i < n; ++i) core.Perform(ins, outs, 1, kRate);
}

TEST(VerrowCore, ProgrammeChangesAreTakenUpAsArmed) {
  constexpr int kTick = 384;  // 8 ms at 48 kHz
  for (double armed : {1.0, 0.0}) {
    Core core;
    core.params.armed = armed;
    Frames(core, 1000);
    // The tick counter has been running since the first frame, so the distance to the next tick is
    // read from the state rather than assumed.
    const int toTick = kTick - static_cast<int>(State(core)[2]);  // frames until the next tick
    core.params.lf_boost = 7.0;
    if (armed != 0.0) {
      Frames(core, toTick - 1);
      EXPECT_EQ(State(core)[3], -1.0) << "nothing happens before the tick";
      Frames(core, 1);
    } else {
      Frames(core, 1);
    }
    EXPECT_EQ(State(core)[3], 1.0) << "stage 0 ran in this frame";
    // One design stage runs per frame. The first frame leaves 1, 51 more leave 52, and the next
    // one runs stage 52 and sets the marker back to -1, which makes 53 frames in all.
    Frames(core, 51);
    EXPECT_EQ(State(core)[3], 52.0);
    Frames(core, 1);
    const auto s = State(core);
    EXPECT_EQ(s[3], -1.0);
    EXPECT_EQ(s[6], armed != 0.0 ? 1.0 : 0.0) << "gliding only while armed";
    EXPECT_EQ(s[13], armed != 0.0 ? 1.0 : 64.0) << "the ramp starts, or the design is in full use";
    if (armed != 0.0) {
      Frames(core, 12000);  // 0.25 s
      EXPECT_EQ(State(core)[6], 0.0);
    }
    // Once the change is complete, the coefficients in use must equal the target exactly, with no
    // remainder of the glide.
    EXPECT_EQ(core.ProgrammeInUse()[0].b[0], core.ProgrammeTarget()[0][0]);
  }
}

TEST(VerrowCore, InputGainGlidesThirtyPercentPerTickWhileArmed) {
  Core core = HostDefaults();
  Frames(core, 1000);
  const double target = std::pow(10.0, 6.0 * 0.05);
  core.params.in_gain = 6.0;
  const int toTick = 384 - static_cast<int>(State(core)[2]);
  Frames(core, toTick);
  // The noticing tick runs two steps.
  double expected = 1.0 + (target - 1.0) * (1.0 - 0.7 * 0.7);
  EXPECT_NEAR(State(core)[7], expected, 1e-12);
  Frames(core, 384);
  expected += 0.3 * (target - expected);
  EXPECT_NEAR(State(core)[7], expected, 1e-12);

  Core direct;
  Frames(direct, 10);
  direct.params.in_gain = 6.0;
  Frames(direct, 1);
  // Unarmed, a single frame puts the gain exactly on its target.
  EXPECT_EQ(State(direct)[7], target);
}

// The block flow may only let the core sleep once it reports no change on its way in.
TEST(VerrowCore, ReportsAChangeUntilItIsTakenUp) {
  // One change each for the input gain, the programme section and the mid-range section, since a
  // report that overlooked one of them would let the core sleep too early.
  const std::function<void(Params&)> changes[] = {
      [](Params& p) { p.in_gain = 6.0; }, [](Params& p) { p.hf_boost = 4.0; }, [](Params& p) { p.me_mid_dip = 5.0; }};
  for (const auto& change : changes) {
    Core core = HostDefaults();
    Frames(core, 48000);
    EXPECT_FALSE(core.TakingUpChange());
    change(core.params);
    // No frame has run since the change, so the report has to come from the parameters and not
    // from the processed state alone.
    EXPECT_TRUE(core.TakingUpChange());
    // Short silent blocks: the captured state shows nothing before the next tick.
    const auto before = State(core);
    Frames(core, 100);
    // Both counters having risen means that neither wrapped, so no tick has passed and the change
    // must still be pending. If one did wrap, the check is skipped.
    if (State(core)[2] > before[2] && State(core)[28] > before[28]) {
      EXPECT_TRUE(core.TakingUpChange());
    }
    int frames = 0;
    // The limit of 96000 frames ends the loop if the report never clears; the test then fails on
    // the one-second bound below.
    while (core.TakingUpChange() && frames < 96000) {
      Frames(core, 16);
      frames += 16;
    }
    EXPECT_LT(frames, 48000);
    EXPECT_FALSE(core.TakingUpChange());
  }
}

TEST(VerrowCore, GlidesKeepEverySectionStableAtHighRates) {
  for (double rate : {192000.0, 384000.0}) {
    Core core = HostDefaults();
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> amount(0.0, 10.0);
    const Stream in = Noise(512, 0.3, 5);
    for (int jump = 0; jump < 12; ++jump) {
      Params& p = core.params;
      p.lf_boost = amount(rng);
      p.lf_atten = amount(rng);
      p.hf_boost = amount(rng);
      p.hf_bw = amount(rng);
      p.hf_atten = amount(rng);
      p.hf_freq = static_cast<double>(rng() % 7);
      p.lf_freq = static_cast<double>(rng() % 4);
      // Each setting is held for about a quarter of a second: 94 blocks at 192 kHz, 188 at 384
      // kHz.
      for (int block = 0; block < 0.25 * rate / 512; ++block) {
        const Stream out = Process(core, in, rate, 512);
        for (const auto& c : core.ProgrammeInUse()) {
          // These two conditions form the stability triangle of a second-order section: both poles
          // lie inside the unit circle exactly when they hold. Checking after every block also
          // catches mixtures of old and new coefficients in the middle of a glide.
          ASSERT_LT(std::fabs(c.a[1]), c.a[2] + 1.0);
          ASSERT_LT(std::fabs(c.a[2]), 1.0);
        }
        for (double v : out.left) ASSERT_LT(std::fabs(v), 4.0);
      }
    }
  }
}

TEST(VerrowCore, StaysFiniteUnderJumpsAndComesBack) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> wide(-40.0, 60.0);
  std::uniform_int_distribution<int> blocks(1, 1024);
  for (double rate : {8000.0, 44100.0, 96000.0, 384000.0}) {
    Core core = HostDefaults();
    const Stream in = Noise(1024, 1.0, 6);
    for (int block = 0; block < 300; ++block) {
      // Slot 0 is the arming flag, which is set on its own below. The range from -40 to 60 goes
      // far past the knobs' ends.
      for (int slot = 1; slot < kNumDspParams; ++slot) ParamSlot(core.params, slot) = wide(rng);
      if (block % 5 == 0) ParamSlot(core.params, static_cast<int>(rng() % kNumDspParams)) = 1e9 * (rng() % 2 ? 1 : -1);
      // Must follow the random writes, because the 1e9 jump may land in slot 0. Taking turns
      // between armed and unarmed mixes glides with immediate changes.
      core.params.armed = block % 3 == 0 ? 0.0 : 1.0;
      const int n = blocks(rng);
      const double* ins[2] = {in.left.data(), in.right.data()};
      std::vector<double> l(n), r(n);
      double* outs[2] = {l.data(), r.data()};
      core.Perform(ins, outs, n, rate);
      for (int i = 0; i < n; ++i) ASSERT_TRUE(std::isfinite(l[i]) && std::isfinite(r[i])) << rate << " " << block;
    }
    // Fresh Params would disarm the core, so the flag is carried over. The last block, 299, leaves
    // it at 1, and the way back to the defaults is therefore a glide.
    const double armed = core.params.armed;
    core.params = Params{};
    core.params.armed = armed;
    Process(core, Sine(1000.0, -20.0, static_cast<int>(rate)), rate);
    Core fresh = HostDefaults();
    EXPECT_NEAR(SettledToneDb(core, 1000.0, -20.0, rate), SettledToneDb(fresh, 1000.0, -20.0, rate), 0.01) << rate;
  }
}

TEST(VerrowCore, RateChangeRedesignsAtOnce) {
  Core core = HostDefaults(), fresh = HostDefaults();
  core.params.hf_boost = fresh.params.hf_boost = 10.0;
  Process(core, Noise(4800, 0.1, 8));
  const Stream first = Process(core, Sine(10000.0, -40.0, 64, 96000.0), 96000.0);
  EXPECT_EQ(State(core)[1], 96000.0);
  EXPECT_EQ(State(core)[3], -1.0) << "the whole design ran in the first frame at the new rate";
  // After the change of rate, the core must sound like one that has only ever run at 96 kHz.
  EXPECT_NEAR(SettledToneDb(core, 10000.0, -40.0, 96000.0), SettledToneDb(fresh, 10000.0, -40.0, 96000.0), 0.001);
  for (double v : first.left) EXPECT_TRUE(std::isfinite(v));
}

// The core against a plain transcription of the frame, under automation that runs designs,
// glides, ramps, fades and rate changes.
TEST(VerrowCore, MatchesThePlainFrameWithinRounding) {
  Core core;
  test::PlainCore plain;
  std::mt19937 rng(21);
  std::uniform_real_distribution<double> amount(0.0, 10.0);
  const Stream in = Noise(256, 0.9, 9);
  double errorEnergy = 0.0, signalEnergy = 0.0;
  for (int block = 0; block < 1500; ++block) {
    Params p = core.params;
    if (block == 0) p.armed = 1.0;
    // The differing periods let changes overlap in many combinations. Where a line sets two
    // parameters, the comma keeps both assignments, and their random draws, under the one
    // condition.
    if (block % 40 == 10) p.lf_boost = amount(rng);
    if (block % 40 == 20) p.hf_boost = amount(rng), p.hf_bw = amount(rng);
    if (block % 60 == 30) p.in_gain = amount(rng) - 5.0, p.out_gain = 5.0 - amount(rng);
    if (block % 50 == 25) p.me_mid_dip = amount(rng), p.me_low_peak = amount(rng);
    if (block % 70 == 35) p.pe_in = p.pe_in >= 0.5 ? 0.0 : 1.0;
    if (block % 90 == 45) p.me_in = p.me_in >= 0.5 ? 0.0 : 1.0;
    if (block % 110 == 55) p.me_out_gain = amount(rng) - 5.0, p.valve = p.valve >= 0.5 ? 0.0 : 1.0;
    if (block % 300 == 150) p.armed = p.armed != 0.0 ? 0.0 : 1.0;
    const double rate = block < 1000 ? kRate : 44100.0;
    // Both models get the same parameters before the block, and neither sees a change inside it.
    core.params = plain.params = p;
    // The core receives blocks of 1 to 256 frames while the plain model goes frame by frame, so a
    // result that depended on the block length would show as an error.
    const int n = 1 + static_cast<int>(rng() % 256);
    std::vector<double> l(n), r(n);
    const double* ins[2] = {in.left.data(), in.right.data()};
    double* outs[2] = {l.data(), r.data()};
    core.Perform(ins, outs, n, rate);
    for (int i = 0; i < n; ++i) {
      double pl, pr;
      plain.Frame(in.left[i], in.right[i], pl, pr, rate);
      errorEnergy += (l[i] - pl) * (l[i] - pl) + (r[i] - pr) * (r[i] - pr);
      signalEnergy += pl * pl + pr * pr;
    }
  }
  // -120 dB in energy means an RMS error of one millionth of the signal. The added 1e-300 keeps
  // the logarithm finite if both outputs agree exactly.
  EXPECT_LT(10.0 * std::log10(errorEnergy / signalEnergy + 1e-300), -120.0);
}

}  // namespace
}  // namespace qm::verrow
