/*
 * Drives the Core with generated signals and checks its ten outputs and its copied state. Tests
 * set `core.params`, call Perform on raw input and output pointers, directly or through Rendered,
 * and call CopyState afterwards where state matters. Some expect fixed figures, some compare two
 * cores that must agree to the bit, and some run reference::Model beside the core on the same
 * input. Outputs 0 and 1 are audio, 2 and 3 the selected reduction and level, 4 and 5 the output
 * and input clip counts, 6 to 9 the reduction and level of each strip.
 */
#include "devices/lumisk/dsp/core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <vector>

#include "tests/devices/lumisk/dsp/reference_core.h"

namespace qm::lumisk {
namespace {

// A multiple of eight frames, so full blocks leave the eight-frame phase counters where they were.
// Three seconds at 48 kHz, 144000 frames, make 140 full blocks and a last one of 640.
constexpr int kBlock = 1024;
constexpr int kOutputs = Core::kNumOutputs;

// The host parameters' defaults, in host index order.
constexpr std::array<double, 20> kHostDefaults = {1, 1, 0, 100, 0, 50, 20, 0, 0, 0, 1, 0, 20, 50, 0, 0, 0, 0, 0, 20};

// What the block mapping writes into the core from host values h; `link` follows the link switch
// of the current stereo mode, and `vusel` is the patch's 0.
Params FromHost(const std::array<double, 20>& h) {
  Params p;
  p.dwmix = h[3];
  p.emph = h[4];
  p.emphb = h[15];
  p.gainc = h[6];
  p.gaincb = h[12];
  p.intrim = h[8];
  p.intrimb = h[16];
  // The host counts the modes from 0 and the core from 1: a host value of 0 becomes 1, and 1
  // becomes 2. The model takes anything above 1.5 as limiting.
  p.mode = std::trunc(h[2]) + 1.0;
  p.modeb = std::trunc(h[14]) + 1.0;
  p.outtrimb = h[17];
  p.peakb = h[13];
  p.outtrim = h[9];
  p.sthr = h[18];
  p.schpf = h[19];
  p.peak = h[5];
  p.stmode = h[7];
  p.pwr = h[0];
  // Each stereo mode has a link switch of its own, at index 10 for left/right and 11 for mid/side.
  // With the defaults h[7] is 0, so h[10] = 1 is read and the strips are linked.
  p.link = ((h[7] > 0.5 ? h[11] : h[10]) > 0.5) ? 1.0 : 0.0;
  p.vusel = 0.0;
  return p;
}

// Runs a processor block by block over generated stereo input, keeping every output.
struct Rendered {
  std::array<std::vector<double>, kOutputs> out;
  std::vector<double> in0, in1;

  // The processor is taken by reference and keeps its state, so a second Rendered on the same core
  // carries on from the first, while the signal's frame index starts again at 0.
  template <typename Processor, typename Signal>
  Rendered(Processor& processor, int frames, double rate, Signal signal, int block = kBlock) {
    for (auto& o : out) o.resize(frames);
    in0.resize(frames);
    in1.resize(frames);
    for (int n = 0; n < frames; ++n) signal(n, in0[n], in1[n]);
    for (int at = 0; at < frames; at += block) {
      // The last block may be short: 240000 frames in blocks of 1024 end with one of 384.
      const int length = std::min(block, frames - at);
      const double* ins[2] = {in0.data() + at, in1.data() + at};
      double* outs[kOutputs];
      for (int k = 0; k < kOutputs; ++k) outs[k] = out[k].data() + at;
      processor.Perform(ins, outs, length, rate);
    }
  }
};

// The level is the sine's peak, so -20 dB gives an amplitude of 0.1. Both inputs get the same
// samples.
auto Sine(double db, double hz, double rate) {
  const double amplitude = std::pow(10.0, db / 20.0);
  return [=](int n, double& l, double& r) { l = r = amplitude * std::sin(2.0 * std::numbers::pi * hz * n / rate); };
}

// Level of a stretch of signal as the peak of the sine with the same RMS, in dBFS.
double SineLevelDb(const std::vector<double>& x, int from) {
  // A sine of peak A has a mean square of A * A / 2. Doubling the mean therefore gives A squared,
  // and 10 * log10 of that equals 20 * log10(A). `from` must lie below the size, or the mean
  // divides by zero.
  double sum = 0.0;
  for (std::size_t n = from; n < x.size(); ++n) sum += x[n] * x[n];
  return 10.0 * std::log10(2.0 * sum / static_cast<double>(x.size() - from));
}

TEST(LumiskCore, DefaultsAreWhatTheHostDefaultsWrite) {
  const Params p = FromHost(kHostDefaults);
  const Params d;
  // The comparison is exact and goes slot by slot, so a default changed on one side alone fails
  // here under the name of its slot.
  for (int slot = 0; slot < kNumDspParams; ++slot) EXPECT_EQ(ParamSlot(p, slot), ParamSlot(d, slot)) << kDspParamNames[slot];
}

TEST(LumiskCore, SineFiguresAtTheDefaults) {
  struct Case {
    double inputDb, outputDb, reductionDb;
  };
  // 48 kHz, 1 kHz on both inputs, measured over the second after 4 s.
  for (const Case c : {Case{-20.0, -22.49, 2.389}, Case{-6.0, -19.00, 12.90}}) {
    Core core;
    core.params = FromHost(kHostDefaults);
    // The first four seconds let the cell and the needles settle. The measured second holds 1000
    // whole periods of the tone, so no partial period shifts the RMS.
    const Rendered run(core, 5 * 48000, 48000.0, Sine(c.inputDb, 1000.0, 48000.0));
    EXPECT_NEAR(SineLevelDb(run.out[0], 4 * 48000), c.outputDb, 0.005) << c.inputDb;
    EXPECT_NEAR(SineLevelDb(run.out[1], 4 * 48000), c.outputDb, 0.005) << c.inputDb;
    // Output 6 is a needle position already in dB, so its last sample is compared directly.
    EXPECT_NEAR(run.out[6].back(), c.reductionDb, 0.005) << c.inputDb;
  }
}

// Settings that exercise each way through the detectors and cells, with changes during the run.
struct Scenario {
  const char* name;
  double rate;
  // Called before each block on the params of the core and then on those of the model. It must
  // depend on nothing but its arguments, or the two would run with different settings.
  void (*set)(Params&, int block);
};

const Scenario kScenarios[] = {
    {"defaults, shared cell", 48000.0, [](Params&, int) {}},
    {"linked mid/side with side threshold", 96000.0,
     [](Params& p, int) {
       p.stmode = 1;
       // Six dB of side threshold makes the side gain about 0.501. Sharing one cell needs a side
       // gain of exactly 1, so this keeps two cells running although the strips are linked.
       p.sthr = 6;
       p.peak = 85;
       p.gainc = 55;
     }},
    {"unlinked, limit, emphasis, side-chain filter", 44100.0,
     [](Params& p, int) {
       // Each strip now follows its own controls. `modeb` is not set, so strip A limits while
       // strip B stays at its default mode.
       p.link = 0;
       p.mode = 2;
       p.peak = 95;
       p.gainc = 70;
       p.emph = 8;
       p.emphb = -6;
       p.peakb = 30;
       p.gaincb = 35;
       // Above 20.5 the detectors hear the filtered signal; the default of 20 leaves the filter
       // out.
       p.schpf = 180;
       p.intrim = 6;
       p.outtrimb = -4;
       p.vusel = 1;
       p.dwmix = 60;
     }},
    {"linking and unlinking, threshold glides", 48000.0,
     [](Params& p, int block) {
       // The link changes over every 20 blocks, about 0.43 s at 48 kHz, and the stereo mode every
       // 30. The two drift against each other, so the cells part and try to merge again under
       // different combinations.
       p.link = (block / 20) % 2 == 0 ? 1 : 0;
       p.stmode = (block / 30) % 2;
       p.sthr = (block / 10) % 3 == 0 ? 0 : 4;
       p.peakb = 80;
       // Power is off for single blocks, 36, 73 and 110 within the run. The model keeps its state
       // moving meanwhile, so the block that follows shows whether the core did too.
       p.pwr = block % 37 == 36 ? 0 : 1;
     }},
    {"mid/side, side threshold, side-chain filter, limit, emphasis, deep reduction", 48000.0,
     [](Params& p, int) {
       p.stmode = 1;
       p.sthr = 6;
       p.schpf = 150;
       p.peak = p.peakb = 90;
       p.gainc = p.gaincb = 60;
       p.mode = 2;
       p.emph = 6;
       p.emphb = -4;
     }},
    {"low rate, heavy drive, rate change", 8000.0,
     [](Params& p, int) {
       p.peak = 100;
       p.gainc = 100;
       // With 18 dB of input trim the signal is multiplied by about 7.9, which drives the output
       // stage far into its curves.
       p.intrim = 18;
       p.mode = 2;
     }},
};

// A loud two-tone programme with a slow swing.
void Programme(int n, double& l, double& r) {
  // Time is counted at 48 kHz whatever rate the processor is told, so the pitch scales with the
  // rate: the 3100 Hz tone acts as 6200 Hz in a 96 kHz run and as about 517 Hz at 8 kHz.
  const double t = n / 48000.0;
  // The swing runs between 0.1 and 1.0. At the top the left tones can add up to 1.2 and the right
  // ones to 1.1, past full scale.
  const double swing = 0.55 + 0.45 * std::sin(2.0 * std::numbers::pi * 0.9 * t);
  l = swing * (0.8 * std::sin(2.0 * std::numbers::pi * 97.0 * t) + 0.4 * std::sin(2.0 * std::numbers::pi * 3100.0 * t));
  r = swing * (0.6 * std::sin(2.0 * std::numbers::pi * 151.0 * t) + 0.5 * std::sin(2.0 * std::numbers::pi * 1900.0 * t));
}

TEST(LumiskCore, StaysWithinRoundingOfThePlainModel) {
  for (const Scenario& sc : kScenarios) {
    Core core;
    reference::Model model;
    const int frames = 3 * 48000;
    std::vector<double> in0(frames), in1(frames);
    for (int n = 0; n < frames; ++n) Programme(n, in0[n], in1[n]);
    std::array<std::vector<double>, kOutputs> a, b;
    for (int k = 0; k < kOutputs; ++k) a[k].resize(kBlock), b[k].resize(kBlock);
    double worstAudio = 0.0, worstMeter = 0.0;
    for (int block = 0; block * kBlock < frames; ++block) {
      sc.set(core.params, block);
      sc.set(model.params, block);
      // The 8 kHz scenario doubles its rate from block 70 on, so coefficients are rebuilt while
      // filters, cells and needles hold live values.
      const double rate = (sc.rate == 8000.0 && block >= 70) ? 16000.0 : sc.rate;
      const double* ins[2] = {in0.data() + block * kBlock, in1.data() + block * kBlock};
      double* outA[kOutputs];
      double* outB[kOutputs];
      for (int k = 0; k < kOutputs; ++k) outA[k] = a[k].data(), outB[k] = b[k].data();
      const int length = std::min(kBlock, frames - block * kBlock);
      core.Perform(ins, outA, length, rate);
      model.Perform(ins, outB, length, rate);
      for (int i = 0; i < length; ++i) {
        for (int k : {0, 1}) worstAudio = std::max(worstAudio, std::fabs(a[k][i] - b[k][i]));
        // The meter group includes the clip counters, outputs 4 and 5. One clip counted
        // differently is a difference of 1 and fails the limit at once.
        for (int k = 2; k < kOutputs; ++k) worstMeter = std::max(worstMeter, std::fabs(a[k][i] - b[k][i]));
      }
    }
    EXPECT_LT(worstAudio, 1e-6) << sc.name;  // -120 dB
    EXPECT_LT(worstMeter, 1e-6) << sc.name;
    // The tiny addend keeps the logarithm finite when there is no difference at all; such a run
    // prints -6000 dB.
    std::printf("%s: audio residue %.1f dB, meters %.1f dB\n", sc.name, 20.0 * std::log10(worstAudio + 1e-300),
                20.0 * std::log10(worstMeter + 1e-300));

    std::array<double, Core::kSleepStateLength> state{};
    core.CopyState(state.data());
    for (int i = 0; i < Core::kSleepStateLength; ++i) {
      // The copied state uses the model's positions, so index i means the same on both sides. The
      // tolerance is absolute for values up to 1 and relative above, because filter memories and
      // stored constants differ widely in size.
      EXPECT_NEAR(state[i], model.s[i], 1e-6 * std::max(1.0, std::fabs(model.s[i]))) << sc.name << " state " << i;
    }
  }
}

TEST(LumiskCore, StateCopyFollowsTheRecordFromReset) {
  Core core;
  reference::Model model;
  std::array<double, Core::kSleepStateLength> state{};
  core.CopyState(state.data());
  for (int i = 0; i < Core::kSleepStateLength; ++i) EXPECT_EQ(state[i], model.s[i]) << "state " << i;

  // One frame fills the tables, sets up the rate and enters the shared mode.
  const double zero[1] = {0.0};
  const double* ins[2] = {zero, zero};
  std::array<double, kOutputs> o{};
  double* outs[kOutputs];
  for (int k = 0; k < kOutputs; ++k) outs[k] = &o[k];
  // Both calls write to the same output buffer, since this test looks at the state alone.
  core.Perform(ins, outs, 1, 44100.0);
  model.Perform(ins, outs, 1, 44100.0);
  core.CopyState(state.data());
  for (int i = 0; i < Core::kSleepStateLength; ++i) {
    // A purely relative tolerance: where the model holds 0 the allowance is 0 as well, so the core
    // must hold exactly 0 there.
    EXPECT_NEAR(state[i], model.s[i], 1e-14 * std::fabs(model.s[i])) << "state " << i;
  }
  EXPECT_EQ(state[0], 1.0);
  EXPECT_EQ(state[98], 1.0);  // merged
  EXPECT_EQ(state[99], 0.0);  // the memory phase wrapped from 7
}

// Controls whose glides have come to rest skip their steps for the rest of a call; with calls of
// one frame they never skip. Both must give the same output to the bit.
TEST(LumiskCore, CallLengthDoesNotChangeTheResult) {
  Core whole, single;
  const int frames = 3 * 48000;
  std::vector<double> in0(frames), in1(frames);
  for (int n = 0; n < frames; ++n) Programme(n, in0[n], in1[n]);
  std::array<std::vector<double>, kOutputs> a, b;
  for (int k = 0; k < kOutputs; ++k) a[k].resize(frames), b[k].resize(frames);
  const auto set = [](Params& p, int block) {
    // Changes come at blocks 0, 48 and 96, about one second apart. The model's glides have a time
    // constant of 20 ms, so they have plenty of time to come to rest before they are moved again.
    if (block == 0) p.stmode = 1.0, p.link = 1.0, p.sthr = 4.0, p.schpf = 120.0;
    if (block == 48) p.gainc = 70.0, p.peak = 80.0, p.intrim = 3.0, p.outtrim = -2.0, p.sthr = -3.0, p.schpf = 300.0;
    // Going to left/right sends the side gain back to 1 while the link opens, so the strips part
    // with glides still moving.
    if (block == 96) p.stmode = 0.0, p.link = 0.0, p.peakb = 30.0, p.intrimb = -4.0, p.schpf = 20.0;
  };
  for (int block = 0; block * kBlock < frames; ++block) {
    set(whole.params, block);
    set(single.params, block);
    const int at = block * kBlock, length = std::min(kBlock, frames - at);
    const double* ins[2] = {in0.data() + at, in1.data() + at};
    double* outs[kOutputs];
    for (int k = 0; k < kOutputs; ++k) outs[k] = a[k].data() + at;
    whole.Perform(ins, outs, length, 48000.0);
    for (int i = 0; i < length; ++i) {
      const double* one[2] = {in0.data() + at + i, in1.data() + at + i};
      for (int k = 0; k < kOutputs; ++k) outs[k] = b[k].data() + at + i;
      single.Perform(one, outs, 1, 48000.0);
    }
  }
  // Whole vectors are compared with ==, with no tolerance: a skipped step must be one that would
  // not have changed any bit.
  for (int k = 0; k < kOutputs; ++k) EXPECT_EQ(a[k], b[k]) << "output " << k;
  std::array<double, Core::kSleepStateLength> stateA{}, stateB{};
  whole.CopyState(stateA.data());
  single.CopyState(stateB.data());
  EXPECT_EQ(stateA, stateB);
}

TEST(LumiskCore, EmptyCallChangesNothing) {
  Core core;
  std::array<double, Core::kSleepStateLength> before{}, after{};
  core.CopyState(before.data());
  // With no frames the null pointers must not be read, and the first-use work must wait too:
  // filling the tables or setting the rate would already alter the state copy.
  core.Perform(nullptr, nullptr, 0, 48000.0);
  core.Perform(nullptr, nullptr, -5, 48000.0);
  core.CopyState(after.data());
  EXPECT_EQ(before, after);
}

TEST(LumiskCore, PowerOffPassesTheInputAndCountsRawClips) {
  Core core;
  core.params.pwr = 0;
  core.params.intrim = -18;  // trims do not apply with the power off
  const Rendered run(core, 4096, 48000.0, [](int n, double& l, double& r) {
    l = (n % 100 == 0) ? 1.0 : 0.3 * std::sin(n * 0.01);
    r = (n % 250 == 0) ? -1.5 : 0.999;
  });
  for (int n = 0; n < 4096; ++n) {
    // The output must be the input to the bit, with no half-band filtering and no delay.
    ASSERT_EQ(run.out[0][n], run.in0[n]);
    ASSERT_EQ(run.out[1][n], run.in1[n]);
    for (int k : {2, 6, 8}) ASSERT_EQ(run.out[k][n], 0.0);
    for (int k : {3, 7, 9}) ASSERT_EQ(run.out[k][n], -100.0);
  }
  // Frames with a sample at or above full scale: every hundredth (1.0) plus every 250th (-1.5)
  // not already counted.
  const double clipped = 41 + 17 - 9;
  // Frames 0 to 4000 hold 41 multiples of 100, 17 of 250 and 9 of 500, which belong to both, so 49
  // are expected. With the power off both counters watch the raw input and agree.
  EXPECT_EQ(run.out[4].back(), clipped);
  EXPECT_EQ(run.out[5].back(), clipped);
}

TEST(LumiskCore, InputClipCountsFullScaleExactly) {
  struct Case {
    double sample, counted;
  };
  // Full scale itself counts, in either polarity, and anything below it does not.
  for (const Case c : {Case{1.0, 1.0}, Case{0.999, 0.0}, Case{-1.0, 1.0}}) {
    Core core;
    const Rendered run(core, 64, 48000.0, [&](int n, double& l, double& r) {
      // One sample in silence. At the default trim of 0 dB and in left/right mode the counter sees
      // it unscaled, ahead of any filter.
      l = n == 10 ? c.sample : 0.0;
      r = 0.0;
    });
    EXPECT_EQ(run.out[5].back(), c.counted) << c.sample;
  }
}

TEST(LumiskCore, SilenceRestsTheMetersOnTheDarkCell) {
  Core core;
  const Rendered run(core, 3 * 48000, 48000.0, [](int, double& l, double& r) { l = r = 0.0; });
  // Without light a cell keeps a conductance of about 0.02025, and the gain is 1 / (1 +
  // conductance), so the reduction rests at about 0.174 dB and not at 0.
  const double darkDb = 20.0 * std::log10(1.020253681358046366);
  for (int k : {2, 6, 8}) EXPECT_NEAR(run.out[k].back(), darkDb, 1e-9) << k;
  // The level meters add 1e-6 before the logarithm, which sets their floor at -120 dB.
  for (int k : {3, 7, 9}) EXPECT_NEAR(run.out[k].back(), -120.0, 1e-6) << k;
  EXPECT_EQ(run.out[0].back(), 0.0);
}

TEST(LumiskCore, LinkedStripsIgnoreTheSecondStripsControls) {
  Core plain, changed;
  changed.params.peakb = 90;
  changed.params.gaincb = 80;
  changed.params.modeb = 2;
  changed.params.emphb = 9;
  changed.params.intrimb = 12;
  changed.params.outtrimb = -12;
  // The programme differs between left and right, so a second strip that took up one of its own
  // controls would show in the outputs.
  const Rendered a(plain, 20000, 48000.0, Programme);
  const Rendered b(changed, 20000, 48000.0, Programme);
  for (int k = 0; k < kOutputs; ++k) EXPECT_EQ(a.out[k], b.out[k]) << k;
}

TEST(LumiskCore, UnlinkedTheSelectionPicksTheStripForTheSelectedNeedles) {
  for (const double vusel : {0.0, 1.0}) {
    Core core;
    core.params.link = 0;
    core.params.vusel = vusel;
    // Different peak settings make the strips reduce by different amounts, so the wrong needle
    // cannot pass for the right one.
    core.params.peakb = 80;
    const Rendered run(core, 20000, 48000.0, Programme);
    const int reduction = vusel > 0.5 ? 8 : 6, level = vusel > 0.5 ? 9 : 7;
    // Equal to the bit because the selected needle starts from the same rest and is fed the same
    // values. It has a position of its own, so a change of `vusel` during the run would break this
    // for a while.
    EXPECT_EQ(run.out[2], run.out[reduction]) << vusel;
    EXPECT_EQ(run.out[3], run.out[level]) << vusel;
  }
}

TEST(LumiskCore, MidSideCancelsWithoutTheWetSignal) {
  // With mix 0 and the trims at 0 dB, mid/side and left/right both give the input through the
  // same half-band filters.
  Core leftRight, midSide;
  leftRight.params.dwmix = midSide.params.dwmix = 0;
  midSide.params.stmode = 1;
  const Rendered a(leftRight, 8192, 48000.0, Programme);
  const Rendered b(midSide, 8192, 48000.0, Programme);
  double worst = 0.0, delayed = 0.0;
  for (int n = 0; n < 8192; ++n) {
    // Mid is half the sum and side half the difference, so mid + side gives left and mid - side
    // gives right again, apart from rounding.
    for (int k : {0, 1}) worst = std::max(worst, std::fabs(a.out[k][n] - b.out[k][n]));
    delayed = std::max(delayed, std::fabs(a.out[0][n] - a.in0[n]));
  }
  EXPECT_LT(worst, 1e-12);
  EXPECT_GT(delayed, 1e-3);  // the filters are really there
}

TEST(LumiskCore, SilentStateSettlesOnlyOverWholeEightFramePhases) {
  // The silence sleep compares two state copies; the phase counters make them equal only when the
  // blocks between the copies are whole multiples of eight frames.
  const auto settled = [](int block) {
    Core core;
    // Cut to whole blocks, so the warm-up ends without a short one: 143360 frames for blocks of
    // 1024, 144000 for blocks of 500.
    const int frames = 3 * 48000 / block * block;
    // Run for its effect on the core; the rendered output is dropped.
    Rendered(core, frames, 48000.0, [](int, double& l, double& r) { l = r = 0.0; }, block);
    std::array<double, Core::kSleepStateLength> previous{}, current{};
    core.CopyState(previous.data());
    Rendered(core, block, 48000.0, [](int, double& l, double& r) { l = r = 0.0; }, block);
    core.CopyState(current.data());
    for (int i = 0; i < Core::kSleepStateLength; ++i) {
      if (std::fabs(current[i] - previous[i]) > 1e-6 * std::max(std::fabs(current[i]), 1.0)) return false;
    }
    return true;
  };
  EXPECT_TRUE(settled(1024));
  // 500 is 62 * 8 + 4. The memory phase in slot 99 stands at 7 after the warm-up and at 3 one
  // block later, so the copies differ although the audio is silent.
  EXPECT_FALSE(settled(500));
}

TEST(LumiskCore, StaysFiniteUnderJumpsAtEveryRateAndComesBack) {
  // The fixed seed makes each run draw the same jumps, so a failure can be repeated.
  std::mt19937 random(8);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const auto jump = [&](double low, double high) {
    const double span = high - low;
    // Covers half a span beyond either end: a range of 0 to 100 yields values from -50 up to 150,
    // so the clamping of the controls is exercised too.
    return low - 0.5 * span + 2.0 * span * unit(random);  // in and beyond the range
  };
  for (const double rate : {8000.0, 11025.0, 22050.0, 32000.0, 44100.0, 96000.0, 192000.0, 384000.0}) {
    Core core;
    std::vector<double> in0(512), in1(512);
    std::array<std::vector<double>, kOutputs> out;
    for (auto& o : out) o.resize(512);
    double* outs[kOutputs];
    for (int k = 0; k < kOutputs; ++k) outs[k] = out[k].data();
    const double* ins[2] = {in0.data(), in1.data()};
    for (int block = 0; block < 200; ++block) {
      Params& p = core.params;
      p.link = jump(0, 1);
      p.vusel = jump(0, 1);
      p.peak = jump(0, 100);
      p.gainc = jump(0, 100);
      p.mode = jump(1, 2);
      p.emph = jump(-10, 10);
      p.dwmix = jump(0, 100);
      p.pwr = jump(0, 1);
      p.stmode = jump(0, 1);
      p.intrim = jump(-18, 18);
      p.outtrim = jump(-18, 18);
      p.peakb = jump(0, 100);
      p.gaincb = jump(0, 100);
      p.modeb = jump(1, 2);
      p.emphb = jump(-10, 10);
      p.intrimb = jump(-18, 18);
      p.outtrimb = jump(-18, 18);
      p.sthr = jump(-10, 10);
      p.schpf = jump(20, 500);
      // The level steps through a million, one and a millionth from block to block, to strain
      // overflow, saturation and very small values in turn.
      const double level = block % 3 == 0 ? 1e6 : (block % 3 == 1 ? 1.0 : 1e-6);
      for (int n = 0; n < 512; ++n) {
        in0[n] = level * (2.0 * unit(random) - 1.0);
        in1[n] = n % 64 < 32 ? level : -level;
      }
      core.Perform(ins, outs, 512, rate);
      for (int k = 0; k < kOutputs; ++k) {
        for (int n = 0; n < 512; ++n) ASSERT_TRUE(std::isfinite(out[k][n])) << rate << " output " << k;
      }
    }
    // Only the controls go back to their defaults; filters, cells and needles keep what the jumps
    // left in them.
    core.params = Params{};
    const Rendered run(core, static_cast<int>(5 * rate), rate, Sine(-20.0, 1000.0, rate));
    // The target is the figure measured at 48 kHz, used here for each rate, so the limit is a wide
    // 1 dB.
    EXPECT_NEAR(SineLevelDb(run.out[0], static_cast<int>(4 * rate)), -22.49, 1.0) << rate;
  }
}

}  // namespace
}  // namespace qm::lumisk
