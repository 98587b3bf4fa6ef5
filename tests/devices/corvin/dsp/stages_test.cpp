/*
 * Exercises the processing stages one by one: filter responses, the input ceiling, the level
 * detector and the gain computer. All tests read one set of constants built for 48 kHz, and the
 * stages run at twice that rate, so 96000 loop turns are one second. Detector and gain computer
 * carry state from one sub-sample to the next, so tests build their own and start from rest.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "devices/corvin/dsp/detector.h"
#include "devices/corvin/dsp/gain_computer.h"
#include "devices/corvin/dsp/input_stage.h"
#include "devices/corvin/dsp/rate_constants.h"
#include "devices/corvin/dsp/strip_settings.h"
#include "framework/dsp/filter_design.h"

namespace qm::corvin {
namespace {

constexpr double kRate = 48000.0;
const RateConstants kConstants = RateConstants::For(kRate);

double Db(double gain) { return 20.0 * std::log10(gain); }

TEST(CorvinFilters, ResponsesAtTheOversampledRate) {
  const double fs2 = 2.0 * kRate;
  const RateConstants& c = kConstants;
  const auto audioHighPassDb = [&](double hz) {
    return dsp::MagnitudeDb(c.audioHighPass1, hz, fs2) + dsp::MagnitudeDb(c.audioHighPass2, hz, fs2);
  };
  EXPECT_LT(audioHighPassDb(20.0), -18.0);
  EXPECT_NEAR(audioHighPassDb(1000.0), 0.0, 0.01);
  // -3.0103 dB is 10 log10(1/2), so 100 Hz is the filter's half-power corner.
  EXPECT_NEAR(dsp::MagnitudeDb(c.detectorHighPass, 100.0, fs2), -3.0103, 1e-3);
  // Band emphasis: +8.376 dB at 6.6 kHz before the 0.6926 level factor, 0 dB far below.
  EXPECT_NEAR(dsp::MagnitudeDb(c.bandEmphasis, 41449.54515293301 / (2.0 * std::numbers::pi), fs2), 8.376, 1e-3);
  EXPECT_NEAR(dsp::MagnitudeDb(c.bandEmphasis, 1.0, fs2), 0.0, 1e-5);
  // 20 log10(0.6926) is about -3.19 dB, so the net lift is 8.376 - 3.19 = 5.186 dB, inside the
  // 0.01 margin around 5.19.
  EXPECT_NEAR(dsp::MagnitudeDb(c.bandEmphasis, 41449.54515293301 / (2.0 * std::numbers::pi), fs2) + Db(0.6926279294373633), 5.19,
              0.01);
}

TEST(CorvinInputStage, CeilingBendsIntoItsLimit) {
  const dsp::TanhKnee ceiling = InputStage::Ceiling(92.0);
  // The bend starts at 97% of the limit, 89.24, and tanh fills the last 2.76: 100 gives about
  // 91.998, still under 92, while -50 lies below the bend and passes unchanged.
  EXPECT_NEAR(ceiling(100.0), 92.0 * 0.97 + 2.76 * std::tanh((100.0 - 89.24) / 2.76), 1e-12);
  EXPECT_LT(ceiling(100.0), 92.0);
  EXPECT_EQ(ceiling(-50.0), -50.0);
}

// A single impulse holds the level for 12 ms of sub-samples, then lets it fall with a 4 ms time
// constant.
TEST(CorvinDetector, HeldLevelHoldsThenFalls) {
  HeldLevel held;
  held.Update(1.0, kConstants);
  const int hold = static_cast<int>(kConstants.heldHoldSubSamples);
  for (int n = 0; n < hold; ++n) held.Update(0.0, kConstants);
  EXPECT_EQ(held.level(), 1.0);
  held.Update(0.0, kConstants);
  EXPECT_EQ(held.level(), kConstants.heldDecay);
  for (int n = 0; n < 384; ++n) held.Update(0.0, kConstants);  // 4 ms more
  // With the decay above this makes 385 steps, so the level is near exp(-385/384), 0.367 against
  // 0.368, which the margin absorbs.
  EXPECT_NEAR(held.level(), std::exp(-1.0), 0.01);
  EXPECT_NEAR(held.Db(), Db(held.level() + 1e-9), 1e-9);
  EXPECT_GT(held.quietCount(), 0.0);
}

TEST(CorvinDetector, LinkGivesBothStripsTheAverage) {
  Detector linked, solo;
  DetectorSwitches link{Stereo(1.0), Stereo(0.0), Stereo(0.0), {false, false}};
  DetectorSwitches none{Stereo(0.0), Stereo(0.0), Stereo(0.0), {false, false}};
  StripLevels a[2], b[2];
  for (int n = 0; n < 200; ++n) {
    const double x = 3.0 * std::sin(0.05 * n);
    linked.Process(Stereo(x, 0.0), link, kConstants, a);
    // The average of x and a silent strip is x / 2, so an unlinked detector fed x / 2 must read
    // the same.
    solo.Process(Stereo(x / 2.0, 0.0), none, kConstants, b);
    ASSERT_EQ(a[0].levelDb, a[1].levelDb);
    ASSERT_NEAR(a[0].levelDb, b[0].levelDb, 1e-9);
  }
}

TEST(CorvinDetector, OptoLevelLiesBetweenRmsAndPeak) {
  Detector detector;
  DetectorSwitches opto{Stereo(0.0), Stereo(0.0), Stereo(0.0), {true, true}};
  StripLevels levels[2];
  double lowest = 1e9, highest = -1e9;
  for (int n = 0; n < 96000; ++n) {
    detector.Process(Stereo(10.0 * std::sin(2.0 * std::numbers::pi * 1000.0 * n / 96000.0)), opto, kConstants, levels);
    // The first half second is left out so that the start from rest can't set the extremes; the
    // bounds below are about 16.49 and 20.05 dB.
    if (n > 48000) lowest = std::min(lowest, levels[0].levelDb), highest = std::max(highest, levels[0].levelDb);
  }
  EXPECT_GT(lowest, Db(10.0 / std::sqrt(2.0)) - 0.5);
  EXPECT_LT(highest, Db(10.0) + 0.05);
}

// Drives one gain computer with a steady detector level; returns R.
double Drive(GainComputer& gc, const StripSettings& s, double levelDb, int subSamples) {
  double r = 0.0;
  for (int n = 0; n < subSamples; ++n) {
    const StripLevels in{levelDb, levelDb, 0.0, 0.0};
    // Plan and Settle run as a pair on every sub-sample, Settle taking the step Plan made. gc
    // keeps its state between calls, so r is the value after the last pair.
    const GainComputer::Step step = gc.Plan(in, 0.0, s, kConstants);
    r = gc.Settle(step, s, kConstants);
  }
  return r;
}

TEST(CorvinGainComputer, FlatOneToOneNeverReduces) {
  GainComputer gc;
  EXPECT_EQ(Drive(gc, DeriveStripSettings({5, 0, 0, 0, 0, 5, 0, 5, 1, 0, 5, kRate}), 40.0, 20000), 0.0);
}

// A feedback design: settled, R is the curve at the detector level less T (plus the grid offset)
// less R itself. ("Nuke" takes seconds: its release is slope-limited while T grows.)
TEST(CorvinGainComputer, SettlesOnTheCurveOfTheReducedLevel) {
  for (double ratio : {1.0, 3.0, 4.0, 6.0, 7.0}) {
    for (double attack : {2.0, 5.0, 9.0}) {
      const StripSettings s = DeriveStripSettings({attack, 0, 0, 0, 0, 5, 1, 5, 1, ratio, 5, kRate});
      GainComputer gc;
      const double level = 30.0;
      const double r = Drive(gc, s, level, 96000 * 9);
      // r is subtracted from the level that the curve turns back into r, so the two agree only
      // once the loop has settled, here after nine seconds.
      const double reduced = level - gc.slowReductionDb() + s.gridOffsetDb - r;
      EXPECT_NEAR(r, s.curve.At(reduced).reductionDb, 1e-5) << ratio << " " << attack;
      EXPECT_GT(r, 0.0);
    }
  }
}

}  // namespace
}  // namespace qm::corvin
