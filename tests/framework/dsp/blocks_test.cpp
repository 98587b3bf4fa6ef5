/*
 * Runs each signal block on synthetic input at 48 kHz and compares the result with a closed-form
 * value, a hand-worked number or a second implementation of the same block. The tests build their
 * own filters and state, so they can run in any order. Blocks that carry state between calls are
 * stepped sample by sample. Two-lane forms are held to exact equality with their scalar forms,
 * while measured levels get a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "framework/dsp/allpass.h"
#include "framework/dsp/cached_design.h"
#include "framework/dsp/dc_blocker.h"
#include "framework/dsp/filter_design.h"
#include "framework/dsp/glide.h"
#include "framework/dsp/interpolated_table.h"
#include "framework/dsp/mid_side.h"
#include "framework/dsp/needle.h"
#include "framework/dsp/noise.h"
#include "framework/dsp/soft_clip.h"
#include "framework/dsp/stereo.h"

namespace qm::dsp {
namespace {

constexpr double kRate = 48000.0;

// Peak level in dB of a filter's steady response to a sine, measured by running it.
template <typename Filter, typename Coefficients>
double MeasuredGainDb(Filter filter, const Coefficients& c, double frequency) {
  // The filter arrives by value, so the caller's state stays untouched. The first half second is
  // run but not measured, because the start-up transient would otherwise count as peak. The peak
  // is taken over samples, not over the continuous wave: at 700 Hz the phases repeat after 480
  // samples and lie 0.75 degrees apart, close enough for a tolerance of 0.05 dB.
  double peak = 0.0;
  for (int n = 0; n < 48000; ++n) {
    const double y = filter.Process(std::sin(2.0 * std::numbers::pi * frequency * n / kRate), c);
    if (n > 24000) peak = std::fmax(peak, std::fabs(y));
  }
  return 20.0 * std::log10(peak);
}

TEST(FilterDesign, ResponsesMeetTheirDefinitions) {
  struct Case {
    const char* name;
    BiquadCoefficients c;
    double frequency, wantDb;
  };
  // A second-order low-pass or high-pass has a corner magnitude equal to its Q, so sqrt(0.5) gives
  // 20 log10(0.7071) = -3.0103 dB. A shelf has half its gain in dB at the corner, hence -3 for a
  // shelf of -6.
  const Case cases[] = {
      {"low-pass corner", DesignLowPass(1000, std::sqrt(0.5), kRate), 1000, -3.0103},
      {"low-pass pass band", DesignLowPass(1000, std::sqrt(0.5), kRate), 20, 0.0},
      {"high-pass corner", DesignHighPass(100, std::sqrt(0.5), kRate), 100, -3.0103},
      {"band-pass centre", DesignBandPass(2000, 2.0, kRate), 2000, 0.0},
      {"peak centre", DesignPeaking(3000, 1.5, 9.0, kRate), 3000, 9.0},
      {"peak far away", DesignPeaking(3000, 1.5, 9.0, kRate), 20, 0.0},
      {"low shelf floor", DesignLowShelf(200, std::sqrt(0.5), -6.0, kRate), 5, -6.0},
      {"low shelf corner", DesignLowShelf(200, std::sqrt(0.5), -6.0, kRate), 200, -3.0},
      {"high shelf top", DesignHighShelf(5000, std::sqrt(0.5), 4.0, kRate), 23000, 4.0},
  };
  for (const Case& t : cases) {
    EXPECT_NEAR(MagnitudeDb(t.c, t.frequency, kRate), t.wantDb, 0.02) << t.name;
  }
  EXPECT_NEAR(MagnitudeDb(DesignFirstOrderLowPass(500, kRate), 500, kRate), -3.0103, 1e-3);
  EXPECT_NEAR(MagnitudeDb(DesignFirstOrderHighPass(500, kRate), 500, kRate), -3.0103, 1e-3);
}

TEST(Iir, BothFormsComputeTheSameFilter) {
  const BiquadCoefficients c = DesignPeaking(700, 0.8, -7.5, kRate);
  BiquadTdf2<> tdf2;
  BiquadDf1<> df1;
  for (int n = 0; n < 5000; ++n) {
    // The click every 37 samples adds wide-band content to the slow sine, so that all the
    // coefficients matter.
    const double x = std::sin(0.01 * n) + (n % 37 == 0 ? 1.0 : 0.0);
    // The two forms keep different state and round differently, so they agree closely but not bit
    // for bit.
    ASSERT_NEAR(tdf2.Process(x, c), df1.Process(x, c), 1e-12) << n;
  }
  EXPECT_NEAR(MeasuredGainDb(BiquadTdf2<>{}, c, 700), -7.5, 0.05);
}

TEST(Iir, StereoLanesAreIndependentCopies) {
  const BiquadCoefficients c = DesignLowPass(300, 0.9, kRate);
  BiquadTdf2<Stereo> both;
  BiquadTdf2<> left, right;
  for (int n = 0; n < 1000; ++n) {
    // The right lane steps through -1, 0, 1 while the left follows a sine, so any leak between
    // lanes breaks the exact comparison.
    const double l = std::sin(0.05 * n), r = n % 3 - 1.0;
    const Stereo y = both.Process(Stereo(l, r), c);
    ASSERT_EQ(y.Left(), left.Process(l, c));
    ASSERT_EQ(y.Right(), right.Process(r, c));
  }
}

TEST(Stereo, LaneWiseSelectionsMatchTheScalarRules) {
  const Stereo a(-2.5, 3.0), b(1.0, -4.0);
  EXPECT_EQ(Abs(a).Left(), 2.5);
  EXPECT_EQ(Abs(Stereo(-0.0, -7.0)).Right(), 7.0);
  EXPECT_EQ(Max(a, b).Left(), 1.0);
  EXPECT_EQ(Max(a, b).Right(), 3.0);
  EXPECT_EQ(Min(a, b).Left(), -2.5);
  EXPECT_EQ(Min(a, b).Right(), -4.0);
  const Stereo c = Clamp(Stereo(5.0, -5.0), Stereo(-1.0), Stereo(1.0));
  EXPECT_EQ(c.Left(), 1.0);
  EXPECT_EQ(c.Right(), -1.0);
  // The choice is made per lane: -2.5 > 1 is false and takes 20, while 3 > -4 is true and takes
  // 10.
  const Stereo s = SelectGreater(a, b, Stereo(10.0), Stereo(20.0));
  EXPECT_EQ(s.Left(), 20.0);
  EXPECT_EQ(s.Right(), 10.0);
  // One lane is enough: only the right one is greater here.
  EXPECT_TRUE(AnyGreater(a, b));
  EXPECT_FALSE(AnyGreater(b, Stereo(3.0)));
  EXPECT_EQ(Sqrt(Stereo(9.0, 2.25)).Right(), 1.5);
}

TEST(Halfband, OversamplingRoundTripPassesTheAudioBand) {
  // Up by two, down by two: a 1 kHz tone comes back at full level, delayed, with the image gone.
  HalfbandInterpolator<4> up;
  HalfbandDecimator<4> down;
  double peak = 0.0;
  for (int n = 0; n < 48000; ++n) {
    double s1, s2;
    // One host sample becomes two at 96 kHz, which the decimator must receive in the same time
    // order.
    up.Process(std::sin(2.0 * std::numbers::pi * 1000.0 * n / kRate), kHalfband4, s1, s2);
    const double y = down.Process(s1, s2, kHalfband4);
    if (n > 24000) peak = std::fmax(peak, std::fabs(y));
  }
  EXPECT_NEAR(20.0 * std::log10(peak), 0.0, 0.01);
  // A tone near the host Nyquist, made at the doubled rate, is rejected by the decimator.
  HalfbandDecimator<4> reject;
  double stopPeak = 0.0;
  for (int n = 0; n < 48000; ++n) {
    // The two times are 1/96000 s apart. Dropping every second sample without filtering would fold
    // 40 kHz down to 48 - 40 = 8 kHz.
    const double f = 40000.0, t1 = (2.0 * n) / (2.0 * kRate), t2 = (2.0 * n + 1.0) / (2.0 * kRate);
    const double y = reject.Process(std::sin(2.0 * std::numbers::pi * f * t1), std::sin(2.0 * std::numbers::pi * f * t2),
                                    kHalfband4);
    if (n > 24000) stopPeak = std::fmax(stopPeak, std::fabs(y));
  }
  EXPECT_LT(20.0 * std::log10(stopPeak), -90.0);
}

TEST(Halfband, SectionFollowsItsDifferenceEquation) {
  AllpassSection<> s;
  EXPECT_EQ(s.Process(1.0, 0.5), 0.5);       // x1 + a (x - y1) = 0 + 0.5 (1 - 0)
  EXPECT_EQ(s.Process(0.0, 0.5), 1.0 - 0.25);  // 1 + 0.5 (0 - 0.5)
}

TEST(DcBlocker, RemovesAnOffsetAndKeepsTheTone) {
  DcBlocker<> blocker;
  const double pole = DcBlockerPole(2.0, kRate);
  double y = 0.0;
  for (int n = 0; n < 10 * 48000; ++n) y = blocker.Process(0.5 + 0.1 * std::sin(0.1 * n), pole);
  // Only the last output is checked. With the offset of 0.5 still there it could not fall below
  // 0.4, so a value within the tone's own 0.1 shows that the offset has gone.
  EXPECT_LT(std::fabs(y), 0.11);
  EXPECT_GT(std::fabs(y), 0.0);
}

TEST(Glide, ApproachesAndSnapsToItsTarget) {
  Glide<> g;
  const double share = OnePoleShare(50.0, kRate);
  EXPECT_NEAR(share, 1.0 - std::exp(-50.0 / kRate), 1e-18);
  // The cap of 100000 steps in the loop ends the test if the glide never settles.
  int steps = 0;
  while (!g.Settled(1.0) && steps < 100000) g.StepSnapped(1.0, share), ++steps;
  EXPECT_EQ(g.value, 1.0);
  // The distance shrinks by exp(-50 / 48000) a step, so reaching 1e-12 takes about 27.63 * 960 =
  // 26500 steps.
  EXPECT_GT(steps, 20000);  // ln(1e12) / share
  EXPECT_LT(steps, 30000);
}

TEST(Needle, SettlesOnItsTargetWithTheChosenDamping) {
  // With w = 2 pi 2.1 = 13.195, the stiffness is w squared = 174.10 and the damping is 2 * 0.81 *
  // w = 21.375.
  const NeedleConstants k = NeedleConstants::FromResonance(2.0 * std::numbers::pi * 2.1, 0.81);
  EXPECT_NEAR(k.stiffness, 174.09982163521627, 1e-9);
  EXPECT_NEAR(k.damping, 21.375396415024955, 1e-9);
  MassSpringNeedle needle;
  double highest = 0.0;
  for (int n = 0; n < 4 * 48000; ++n) highest = std::fmax(highest, needle.Step(1.0, k, 1.0 / kRate));
  EXPECT_NEAR(needle.position, 1.0, 1e-6);
  EXPECT_GT(highest, 1.0);  // under-damped: a small overshoot
  // Theory gives an overshoot of exp(-pi 0.81 / sqrt(1 - 0.81^2)), about 1.3 percent.
  EXPECT_LT(highest, 1.02);
  needle.Step(-5.0, k, 1.0 / kRate);
  needle.Step(-5.0, k, 1.0 / kRate);
  // The needle has to be below the stop first, or the pin would have nothing to correct.
  ASSERT_LT(needle.position, 1.0);
  needle.PinAbove(1.0);
  EXPECT_EQ(needle.position, 1.0);
  // Pinning must clear the velocity too, or the stored downward speed would carry into the next
  // step.
  EXPECT_EQ(needle.velocity, 0.0);
}

TEST(Needle, APairMovesEachLaneAsASingleNeedle) {
  const NeedleConstants k = NeedleConstants::FromResonance(35.3, 0.95);
  MassSpringNeedle left, right;
  MassSpringNeedlePair pair;
  for (int n = 0; n < 4000; ++n) {
    // Targets that swing below the stop, so that both lanes pin now and then, not always together.
    const double a = std::sin(n * 0.011) * 3.0, b = std::cos(n * 0.007) * 2.0 - 0.5;
    left.Step(a, k, 1.0 / kRate);
    right.Step(b, k, 1.0 / kRate);
    left.PinAbove(0.0);
    right.PinAbove(0.0);
    pair.Step(Stereo(a, b), k, 1.0 / kRate);
    pair.PinAbove(0.0);
    ASSERT_EQ(pair.position[0], left.position) << n;
    ASSERT_EQ(pair.velocity[0], left.velocity) << n;
    ASSERT_EQ(pair.position[1], right.position) << n;
    ASSERT_EQ(pair.velocity[1], right.velocity) << n;
  }
}

TEST(CachedDesign, RedesignsOnlyWhenAnInputChanges) {
  CachedDesign<double, double> cache;
  // The argument is an input the test never asks for, so the first Get has to design.
  cache.Invalidate(-1e9);
  int designs = 0;
  auto square = [&](double x) { return ++designs, x * x; };
  EXPECT_EQ(cache.Get(3.0, square), 9.0);
  EXPECT_EQ(cache.Get(3.0, square), 9.0);
  EXPECT_EQ(designs, 1);
  EXPECT_EQ(cache.Get(4.0, square), 16.0);
  cache.Invalidate(-1e9);
  cache.Get(4.0, square);
  // Designs are made for 3.0, for 4.0, and for 4.0 again after the invalidation.
  EXPECT_EQ(designs, 3);
}

TEST(SmallBlocks, TableClipperMatrixAndNoise) {
  const std::vector<double> values{0.0, 10.0, 20.0, 40.0};
  // The first entry sits at 1.0 and the entries are 0.5 apart. For 2.25 the position is 1.25 / 0.5
  // = 2.5, halfway between 20 and 40; arguments outside the table take the end entries.
  const InterpolatedTable table(values, 1.0, 0.5);
  EXPECT_EQ(table(1.25), 5.0);
  EXPECT_EQ(table(2.25), 30.0);
  EXPECT_EQ(table(-3.0), 0.0);
  EXPECT_EQ(table(9.0), 40.0);

  const TanhKnee clip{0.8, 1.0};
  EXPECT_EQ(clip(0.5), 0.5);
  EXPECT_EQ(clip(-0.8), -0.8);
  EXPECT_NEAR(clip(0.8 + 1e-7), 0.8 + 1e-7, 1e-12);  // slope 1 at the knee
  EXPECT_LT(clip(1.0), 1.0);
  // Far above the knee the curve can round to the ceiling itself, hence not a strict comparison.
  EXPECT_LE(clip(100.0), 1.0);
  EXPECT_EQ(clip(-3.0), -clip(3.0));

  // The scales 0.5 and 1.0 together undo each other: mid 0.5 and side 0.25 give back 0.75 and
  // 0.25, all exact in binary.
  const auto ms = EncodeMidSide(0.75, 0.25, 0.5);
  double l, r;
  DecodeMidSide(ms.mid, ms.side, 1.0, l, r);
  EXPECT_EQ(l, 0.75);
  EXPECT_EQ(r, 0.25);

  LcgNoise noise;
  // A fresh generator starts from 1, so the first value is 1 * 1664525 + 1013904223, which still
  // fits in 32 bits.
  EXPECT_EQ(noise.Next(kLcgNumericalRecipes), 1664525u + 1013904223u);
  double lo = 1.0, hi = -1.0;
  for (int i = 0; i < 10000; ++i) {
    const double v = noise.NextBipolar(kLcgNumericalRecipes);
    lo = std::fmin(lo, v), hi = std::fmax(hi, v);
  }
  EXPECT_GE(lo, -1.0);
  EXPECT_LT(hi, 1.0);
  // About 50 of 10000 even draws fall within 0.01 of each end, so a stream that covers only part
  // of the range fails.
  EXPECT_LT(lo, -0.99);
  EXPECT_GT(hi, 0.99);
}

}  // namespace
}  // namespace qm::dsp
