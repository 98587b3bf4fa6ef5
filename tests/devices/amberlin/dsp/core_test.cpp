/*
 * Runs the limiter core on synthetic tones, silence and single samples, and checks its sound,
 * meters and internal state. Outputs 0 and 1 carry the audio, 2 and 4 the two strips' needles, 3
 * the gain reduction in dB and 5 a clip lamp. Some tests compare with stored figures, others with
 * a plain implementation fed the same input. State tests read a flat capture by numeric offset, so
 * those offsets must follow the order in which the core writes its state.
 */
#include "devices/amberlin/dsp/core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "tests/devices/amberlin/dsp/plain_reference.h"
#include "tests/devices/amberlin/dsp/test_signals.h"
#include "tools/benchmark/plain/amberlin.h"
#include "tools/benchmark/plain_comparison.h"

namespace qm::amberlin {
namespace {

using test::kRate;
using test::PeakOf;
using test::Process;
using test::Sine;

// The capture must be exactly this long, because CopyState receives only a pointer and no size.
constexpr int kStateLength = Core::kSleepStateLength;
// Offsets into the sleep capture.
constexpr int kStrip2 = 52;
// Offsets below kStrip2 address the first strip; adding kStrip2 gives the same value in the
// second, so this one is found at 32 and at 84.
constexpr int kC1 = 32;
// From here each region ends where the next begins: 12 smoothed values from 118, 16 cached from
// 130 and 52 coefficients from 146. A value added to one region shifts all the later offsets.
constexpr int kSmoothed = 118;
constexpr int kCached = 130;
constexpr int kCoefficients = 146;
constexpr int kKeys = 198;

std::unique_ptr<Core> MakeCore(const Params& params = Params{}) {
  auto core = std::make_unique<Core>();
  core->Init();
  core->params = params;
  return core;
}

// The values that the host's parameter defaults give the core.
Params HostDefaults() {
  // These differ from a plain Params{}, which many tests below use directly, so the two sets of
  // expected levels cannot be exchanged.
  Params p;
  p.p_in = p.p_inR = 0.2;
  p.p_out = p.p_outR = 0.6259;
  p.p_rel = p.p_relR = 5.0;
  return p;
}

std::vector<double> Capture(const Core& core) {
  std::vector<double> s(kStateLength);
  core.CopyState(s.data());
  return s;
}

TEST(AmberlinCore, ReproducesTheReferenceRows) {
  struct Row {
    double model;
    int button;
    double peak, grDb, outputPeak;
  };
  // The columns are model, button, input peak, gain reduction in dB and output peak. The
  // tolerances below are half a unit of the last digit given here.
  const Row rows[] = {
      {0, 4, 0.1, 15.4051, 0.085219}, {0, 4, 0.5, 27.2762, 0.108777}, {0, 1, 0.1, 13.5819, 0.105057},
      {0, 1, 0.5, 27.1156, 0.110762}, {1, 4, 0.1, 11.2860, 0.076843}, {1, 4, 0.5, 22.9171, 0.100751},
      {1, 1, 0.1, 8.6022, 0.104483},  {1, 1, 0.5, 22.1225, 0.110291}, {2, 4, 0.1, 6.9170, 0.126796},
      {2, 4, 0.5, 16.6935, 0.204792}, {2, 1, 0.1, 8.2478, 0.108813},  {2, 1, 0.5, 21.7856, 0.114622},
  };
  for (const Row& row : rows) {
    Params p;
    p.p_model = row.model;
    // Button 4 is written in both cases because a default Params already has it pressed; leaving
    // it would test two buttons at once.
    p.p_b4 = row.button == 4 ? 1.0 : 0.0;
    p.p_b1 = row.button == 1 ? 1.0 : 0.0;
    auto core = MakeCore(p);
    const auto in = Sine(row.peak, 1000.0, 48000);
    const auto run = Process(*core, in, in);
    SCOPED_TRACE(testing::Message() << "model " << row.model << " button " << row.button << " peak " << row.peak);
    EXPECT_NEAR(run.out[3].back(), row.grDb, 0.5e-4);
    // The last 480 frames are ten whole periods of the 1 kHz tone, taken after almost a second of
    // settling.
    EXPECT_NEAR(PeakOf(run.out[0], 48000 - 480), row.outputPeak, 0.5e-6);
  }
}

// Settled level of a sine, in dB relative to a full-scale sine (from its RMS).
double SineLevelDb(const std::vector<double>& s, int from) {
  double sum = 0.0;
  for (int n = from; n < static_cast<int>(s.size()); ++n) sum += s[n] * s[n];
  // A full-scale sine has a mean square of 0.5, so doubling the mean makes it read 0 dB.
  return 10.0 * std::log10(2.0 * sum / static_cast<double>(s.size() - from));
}

// The input rises by 14 dB between the two cases and the output by only 7.2 dB. Eight seconds let
// the slow parts settle before the last tenth of a second is measured.
TEST(AmberlinCore, HostDefaultsGiveTheDocumentedLevels) {
  const struct {
    double inputDb, outputDb;
  } cases[] = {{-20.0, -22.32}, {-6.0, -15.12}};
  for (const auto& c : cases) {
    auto core = MakeCore(HostDefaults());
    const int frames = 8 * 48000;
    const auto in = Sine(std::pow(10.0, c.inputDb / 20.0), 1000.0, frames);
    const auto run = Process(*core, in, in);
    EXPECT_NEAR(SineLevelDb(run.out[0], frames - 4800), c.outputDb, 0.005) << c.inputDb;
    EXPECT_NEAR(SineLevelDb(run.out[1], frames - 4800), c.outputDb, 0.005) << c.inputDb;
  }
}

// The optimised core against the plain transcription: the same up to rounding, under settings that
// reach every branch of the path, with parameter changes and a change of rate between blocks.
TEST(AmberlinCore, MatchesThePlainArithmetic) {
  struct Setting {
    const char* name;
    void (*apply)(Params&);
  };
  // Each entry changes a fresh Params, so whatever it does not mention keeps the plain default,
  // including button 4 pressed. The lambdas capture nothing, which lets them convert to function
  // pointers.
  const Setting settings[] = {
      {"host defaults", [](Params& p) { p = HostDefaults(); }},
      {"Rev A, buttons 1 and 4, hot", [](Params& p) { p.p_model = 0; p.p_b1 = 1; p.p_in = 0.9; }},
      {"AE, all buttons, fast", [](Params& p) {
         p.p_model = 2; p.p_b1 = p.p_b2 = p.p_b3 = 1; p.p_att = 7; p.p_rel = 7; p.p_in = 0.8; }},
      {"AE, attack off", [](Params& p) { p.p_model = 2; p.p_att = 0.2; p.p_in = 0.8; }},
      {"LN, attack off", [](Params& p) { p.p_att = 0.2; p.p_in = 0.8; }},
      {"unlinked strips, mid/side", [](Params& p) {
         p.p_clk = 0; p.p_ms = 1; p.p_sthr = 4; p.p_inR = 0.9; p.p_b4R = 0; p.p_b2R = 1; p.p_link = 0.4; }},
      {"second strip off", [](Params& p) { p.p_clk = 0; p.p_b4R = 0; p.p_link = 0; }},
      {"side-chain filter, trims, headroom, mix", [](Params& p) {
         p.p_schp = 300; p.p_itr = 6; p.p_otr = -3; p.p_head = 5; p.p_mix = 0.6; }},
      {"+4 meter", [](Params& p) { p.p_meter = 2; p.p_in = 0.7; }},
      {"Off", [](Params& p) { p.p_meter = 3; }},
      {"overdriven into the rails", [](Params& p) { p.p_in = 1; p.p_out = 1; p.p_itr = 12; p.p_b4 = 0; }},
  };
  const int frames = 24000;
  auto left = Sine(0.5, 110.0, frames), right = Sine(0.3, 2300.0, frames);
  // Digital silence, a stretch and a lone frame, takes the frame-by-frame path with the flush.
  for (int n = 9000; n < 9300; ++n) left[n] = right[n] = 0.0;
  left[15000] = right[15000] = 0.0;
  // A block of one frame and a block that does not divide the 24000 frames show that the results
  // do not depend on how the signal is cut up.
  const struct {
    double rate;
    int block;
  } runs[] = {{48000.0, 300}, {44100.0, 1}, {96000.0, 1024}};
  for (const Setting& s : settings) {
    SCOPED_TRACE(s.name);
    Params p;
    s.apply(p);
    auto core = MakeCore(p);
    auto plain = std::make_unique<test::PlainReference>();
    plain->params = p;
    // Both cores live through all three runs, so each new rate meets memories charged at the
    // previous one.
    for (const auto& run : runs) {
      const auto a = Process(*core, left, right, run.rate, run.block);
      const auto b = Process(*plain, left, right, run.rate, run.block);
      double worst = 0.0;
      for (int k = 0; k < 7; ++k)
        for (int n = 0; n < frames; ++n) worst = std::fmax(worst, std::fabs(a.out[k][n] - b.out[k][n]));
      EXPECT_LT(worst, 1e-6) << run.rate;
      // The value is derived from the setting's own input, not the current one, so 0.9 gives 0.55
      // for both later runs. Both cores must get the same change or the comparison loses its
      // meaning.
      core->params.p_in = plain->params.p_in = 0.5 * p.p_in + 0.1;  // a change between runs
    }
  }
}

// At the settings the speed comparison times: the host defaults and the fixed random ones.
TEST(AmberlinCore, MatchesThePlainArithmeticAtTheSharedSettings) {
  for (const Params& p : bench::AmberlinPair::Settings()) {
    const bench::Comparison c = bench::CompareWithPlain<bench::AmberlinPair>(p, {.settleBlocks = 190});
    SCOPED_TRACE(testing::Message() << "model " << p.p_model << ", input " << p.p_in << ", strip link " << p.p_clk);
    // A residue of -120 dB is one millionth of the amplitude it is measured against.
    EXPECT_LT(c.audioResidueDb, -120.0);
    EXPECT_LT(c.meterResidueDb, -120.0);
  }
}

TEST(AmberlinCore, StateCaptureStartsAtItsStartValues) {
  auto core = MakeCore();
  const auto s = Capture(*core);
  // Zero is the starting value unless a later rule replaces it. The keyed slots lie among the
  // cached values, at 131, 137, 138, 140, 142 and 144, so they are listed one by one.
  for (int i = 0; i < kStateLength; ++i) {
    double want = 0.0;
    if (i == kSmoothed + 2 || i == kSmoothed + 5) want = 1.0;  // mix, stereo link
    if (i == kSmoothed + 11) want = 20.0;                      // side-chain frequency
    const int keyed[] = {kCached + 1, kCached + 7, kCached + 8, kCached + 10, kCached + 12, kCached + 14};
    for (int k : keyed) want = i == k ? -999999999.0 : want;
    if (i >= kKeys) want = -999999999.0;
    EXPECT_EQ(s[i], want) << i;
  }
}

TEST(AmberlinCore, StateCaptureKeepsTheStripsApart) {
  Params p;
  // Without this the loud left strip would also drive the silent right one, and the zero expected
  // there would fail.
  p.p_link = 0.0;
  auto core = MakeCore(p);
  const auto left = Sine(0.5, 1000.0, 4800);
  Process(*core, left, std::vector<double>(4800, 0.0));
  const auto s = Capture(*core);
  EXPECT_GT(s[kC1], 0.0);
  EXPECT_EQ(s[kStrip2 + kC1], 0.0);
  // The rate is held in the cached values and again among the keys, while the coefficients begin
  // with twice the rate.
  EXPECT_EQ(s[kCached + 15], kRate);
  EXPECT_EQ(s[kCoefficients], 2.0 * kRate);
  EXPECT_EQ(s[kKeys + 18], kRate);
}

TEST(AmberlinCore, ResetFadesTheOutputIn) {
  auto core = MakeCore(HostDefaults());
  const auto in = Sine(0.1, 1000.0, 9600);
  const auto run = Process(*core, in, in);
  // The gains start at 0 and rise with 20 ms each: near silence in the first millisecond, most of
  // the level after 200 ms.
  const double settled = PeakOf(run.out[0], 9600 - 480);
  EXPECT_LT(PeakOf(std::vector<double>(run.out[0].begin(), run.out[0].begin() + 48), 0), 0.01 * settled);
  // This window is the last 10 ms of the first 100 ms, by which time a 20 ms rise is nearly
  // complete.
  EXPECT_GT(PeakOf(std::vector<double>(run.out[0].begin(), run.out[0].begin() + 4800), 4320), 0.5 * settled);
}

TEST(AmberlinCore, OffModePassesTheInputAfterItsFade) {
  Params p;
  p.p_meter = 3.0;
  // A high input setting would change the sound strongly if any of the limiter's path were still
  // heard.
  p.p_in = 0.9;
  auto core = MakeCore(p);
  const auto left = Sine(0.4, 440.0, 96000), right = Sine(0.2, 700.0, 96000);
  const auto run = Process(*core, left, right);
  // The first second is left to the fade; after it the difference must be down at rounding level.
  for (int n = 48000; n < 96000; ++n) {
    ASSERT_NEAR(run.out[0][n], left[n], 1e-12) << n;
    ASSERT_NEAR(run.out[1][n], right[n], 1e-12) << n;
  }
  // In this mode both needles rest at 0.1, not at the 1 that stands for no reduction, while the dB
  // output reads 0.
  EXPECT_EQ(run.out[2].back(), 0.1);
  EXPECT_EQ(run.out[4].back(), 0.1);
  EXPECT_EQ(run.out[3].back(), 0.0);
}

TEST(AmberlinCore, GainReductionMeterRestsAtUnity) {
  const struct {
    const char* name;
    bool allButtons;
    // The needle must lie strictly above its bound. With all buttons pressed it therefore ends
    // over 1, while the reduction in dB must be exactly 0.
    double needleAbove, grWithin;
  } cases[] = {{"one button", false, 0.9999999, 1e-15}, {"all buttons", true, 1.0, 0.0}};
  for (const auto& c : cases) {
    Params p;
    if (c.allButtons) p.p_b1 = p.p_b2 = p.p_b3 = 1.0;
    auto core = MakeCore(p);
    const auto silence = std::vector<double>(96000, 0.0);
    const auto run = Process(*core, silence, silence);
    EXPECT_GT(run.out[2].back(), c.needleAbove) << c.name;
    EXPECT_LE(std::fabs(run.out[3].back()), c.grWithin) << c.name;
  }
}

TEST(AmberlinCore, StereoLinkCarriesReductionToTheQuietStrip) {
  for (double link : {0.0, 1.0}) {
    Params p;
    p.p_link = link;
    p.p_clk = 0.0;  // separate meters
    auto core = MakeCore(p);
    const auto left = Sine(0.5, 1000.0, 48000);
    const auto run = Process(*core, left, std::vector<double>(48000, 0.0));
    if (link == 0.0) {
      // An unlinked strip with silent input must stay at unity; fully linked, it follows the loud
      // strip down although it hears nothing itself.
      EXPECT_NEAR(run.out[4].back(), 1.0, 1e-9);
    } else {
      EXPECT_LT(run.out[4].back(), 0.9);
    }
    EXPECT_LT(run.out[2].back(), 0.9);
  }
}

TEST(AmberlinCore, ClipLampsHoldForOneSecond) {
  auto core = MakeCore();
  std::vector<double> left(60000, 0.0), right(60000, 0.0);
  left[100] = 1.0;
  // It is on the other channel and negative, yet restarts the same lamp. The hold then ends at
  // frame 50000; counted from frame 100 it would have ended at 48100.
  right[2000] = -1.0;  // the last full-scale sample
  const auto run = Process(*core, left, right);
  EXPECT_EQ(run.out[5][99], 0.0);
  EXPECT_EQ(run.out[5][100], 1.0);
  EXPECT_EQ(run.out[5][2000 + 47999], 1.0);
  EXPECT_EQ(run.out[5][2000 + 48000], 0.0);
}

TEST(AmberlinCore, SilenceFlushesTinyMemories) {
  auto core = MakeCore();
  const auto tone = Sine(0.5, 1000.0, 4800);
  Process(*core, tone, tone);
  const std::vector<double> silence(48000, 0.0);
  Process(*core, silence, silence);
  const auto s = Capture(*core);
  // Only the memories before the smoothed values are checked. Each must be exactly 0 or at least
  // 1e-30 in size, since decaying values that slip into the denormal range can make arithmetic
  // very slow.
  for (int i = 0; i < kSmoothed; ++i) EXPECT_FALSE(s[i] != 0.0 && std::fabs(s[i]) < 1e-30) << i;
}

// A frame count of zero or less must return before any state or output is touched. The outputs are
// filled with 5 so that a stray write would show.
TEST(AmberlinCore, EmptyCallsChangeNothing) {
  auto core = MakeCore();
  const auto before = Capture(*core);
  double out[7] = {5, 5, 5, 5, 5, 5, 5};
  double* outs[7] = {&out[0], &out[1], &out[2], &out[3], &out[4], &out[5], &out[6]};
  const double in = 0.5;
  const double* ins[2] = {&in, &in};
  core->Perform(ins, outs, 0, kRate);
  core->Perform(ins, outs, -3, kRate);
  EXPECT_EQ(Capture(*core), before);
  for (double v : out) EXPECT_EQ(v, 5.0);
}

// Every parameter jumps to random values in and beyond its range every block, at several rates;
// the outputs stay finite and, back at the defaults, the sound returns.
TEST(AmberlinCore, StaysFiniteUnderJumps) {
  // The fixed seed gives the generator the same sequence on every run, so a failure can be
  // repeated.
  std::mt19937 random(7);
  // The rows follow the parameter slot order, so a new or moved parameter needs its range at the
  // matching place; the last row belongs to p_schp.
  const double spans[kNumDspParams][2] = {
      {-1, 2},     {-1, 2},   {-2, 10},  {-2, 10},  {-1, 2},   {-1, 2},  {-1, 2},     {-1, 2},  {-2, 5},
      {-1, 5},     {-1, 2},   {-1, 3},   {-30, 30}, {-30, 30}, {-30, 30}, {-30, 30}, {-1, 2},  {-1, 2},
      {-1, 2},     {-2, 10},  {-2, 10},  {-1, 2},   {-1, 2},   {-1, 2},  {-1, 2},     {-1, 2},  {0, 2000}};
  for (double rate : {8000.0, 44100.0, 96000.0, 384000.0}) {
    auto core = MakeCore();
    const int frames = static_cast<int>(rate / 4);
    const auto left = Sine(0.9, 97.0, frames, rate), right = Sine(0.7, 3100.0, frames, rate);
    std::vector<double> outs[7];
    for (auto& o : outs) o.resize(frames);
    for (int start = 0; start < frames; start += 256) {
      for (int i = 0; i < kNumDspParams; ++i)
        ParamSlot(core->params, i) = std::uniform_real_distribution<double>(spans[i][0], spans[i][1])(random);
      // The last block may be short: at 8000 Hz the 2000 frames are seven blocks of 256 and one of
      // 208.
      const int n = std::min(256, frames - start);
      const double* ins[2] = {left.data() + start, right.data() + start};
      double* o[7];
      for (int k = 0; k < 7; ++k) o[k] = outs[k].data() + start;
      core->Perform(ins, o, n, rate);
      // The check runs after every block and stops at the first bad value, because a NaN that
      // reaches a feedback memory would spread to all later output.
      for (int k = 0; k < 7; ++k)
        for (int j = 0; j < n; ++j) ASSERT_TRUE(std::isfinite(o[k][j])) << rate << " output " << k;
    }
    // A detector left charged by extreme settings recovers at its own slow rates, so only the
    // rough level is asked for after three seconds.
    core->params = Params{};
    const double seconds = rate > 100000.0 ? 1.0 : 3.0;  // the highest rate only shows the sound is back
    const int settle = static_cast<int>(rate * seconds), window = static_cast<int>(rate / 10);
    const auto tone = Sine(0.3, 440.0, settle, rate);
    const auto run = Process(*core, tone, tone, rate);
    // A fresh core playing the same tone for one second gives the level to compare with, so no
    // figure has to be stored for each rate.
    auto fresh = MakeCore();
    const std::vector<double> second(tone.begin(), tone.begin() + static_cast<int>(rate));
    const auto want = Process(*fresh, second, second, rate);
    for (int k = 0; k < 2; ++k) {
      const double ratio = PeakOf(run.out[k], settle - window) / PeakOf(want.out[k], static_cast<int>(rate) - window);
      // After three seconds at least half of the fresh level is required; after the single second
      // at the highest rate, one hundredth is enough.
      EXPECT_GT(ratio, seconds < 3.0 ? 0.01 : 0.5) << rate << " output " << k;
      EXPECT_LT(ratio, 2.0) << rate << " output " << k;
    }
  }
}

TEST(AmberlinCore, NameTableReachesEveryParameter) {
  Params p;
  // Giving every slot its own number shows which field it reaches: slot 16 gets 1016, which must
  // then be found in p_mix. The jump test above relies on this order.
  for (int i = 0; i < kNumDspParams; ++i) ParamSlot(p, i) = 1000.0 + i;
  EXPECT_EQ(p.p_in, 1000.0);
  EXPECT_EQ(p.p_mix, 1016.0);
  EXPECT_EQ(p.p_schp, 1026.0);
  EXPECT_STREQ(kDspParamNames[16], "p_mix");
  EXPECT_EQ(kNumDspParams, 27);
}

}  // namespace
}  // namespace qm::amberlin
