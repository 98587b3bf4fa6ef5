/*
 * Checks how knob positions become a strip's derived settings, and how the reduction curve among
 * them behaves. The cases build a knob set, change single knobs by name where needed, derive the
 * settings again and compare switches, times, offset or curve with worked figures. The curve is
 * probed by level alone, so no signal has to run through it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "devices/corvin/dsp/reduction_curve.h"
#include "devices/corvin/dsp/strip_settings.h"

namespace qm::corvin {
namespace {

constexpr double kRate = 48000.0;

StripKnobs Knobs(double attack, double release, double ratio) {
  return {attack, 0, 0, 0, 0, 5, 1, 5, 1, ratio, release, kRate};
}

double Db(double gain) { return 20.0 * std::log10(gain); }

TEST(CorvinStripSettings, KnobLawsInterpolateTheirTables) {
  struct Case {
    double knob, inputDb, outputDb;
  };
  // 99 gives the figures of 10.5, so a knob beyond its travel is held at the end of the table, not
  // extrapolated.
  const Case cases[] = {{10.5, 20.117, 20.358}, {-3.0, -42.121, -46.476}, {5.0, -1.209, -1.209},
                        {0.25, -34.196, -35.9865}, {99.0, 20.117, 20.358}};
  for (const Case& c : cases) {
    EXPECT_NEAR(Db(InputKnobGain(c.knob)), c.inputDb, 1e-9) << c.knob;
    EXPECT_NEAR(Db(OutputKnobGain(c.knob)), c.outputDb, 1e-9) << c.knob;
  }
  EXPECT_NEAR(InputKnobGain(5.0), 0.87006, 5e-6);
}

TEST(CorvinStripSettings, SwitchesRoundToTheNearestPosition) {
  // 4.4 rounds to 4 and 4.5 goes up to 5, the opto position; 99 is held at 7, where opto is off
  // again.
  EXPECT_FALSE(DeriveStripSettings(Knobs(5, 5, 4.4)).opto);
  EXPECT_TRUE(DeriveStripSettings(Knobs(5, 5, 4.5)).opto);
  EXPECT_FALSE(DeriveStripSettings(Knobs(5, 5, 99)).opto) << "clamped to Nuke";

  StripKnobs k = Knobs(5, 5, 4);
  k.detector = 5.4;  // Link + HP
  k.audio = 3.6;     // Dist 3
  k.bypass = 0.6;
  // Rounded, the detector is at 5 (high-pass and link, no band emphasis), audio at 4 and bypass at
  // 1.
  const StripSettings s = DeriveStripSettings(k);
  EXPECT_EQ(s.detectorHighPass, 1.0);
  EXPECT_EQ(s.bandEmphasis, 0.0);
  EXPECT_EQ(s.detectorLink, 1.0);
  EXPECT_EQ(s.audioHighPass, 0.0);
  EXPECT_EQ(s.distortion2, 0.0);
  EXPECT_EQ(s.distortion3, 1.0);
  EXPECT_EQ(s.off, 1.0);
  // Bypass goes back to 0 so that off can come only from the power switch, whose 0.49 rounds to 0.
  k.bypass = 0;
  k.power = 0.49;
  EXPECT_EQ(DeriveStripSettings(k).off, 1.0) << "power off acts as bypass";
}

TEST(CorvinStripSettings, AttackAndReleaseTimes) {
  EXPECT_NEAR(DeriveStripSettings(Knobs(0, 5, 1)).attackSeconds, 5e-5 * 0.5 * 6.333, 1e-15);
  EXPECT_NEAR(DeriveStripSettings(Knobs(10, 5, 0)).attackSeconds, 0.03, 1e-12);
  EXPECT_NEAR(DeriveStripSettings(Knobs(5, 10, 7)).releaseSeconds, 0.5773 * (1 + 0.4 * 0.9), 1e-12);
  // Release stops at 10, so 10.5 must give the identical time.
  EXPECT_EQ(DeriveStripSettings(Knobs(5, 10.5, 4)).releaseSeconds, DeriveStripSettings(Knobs(5, 10, 4)).releaseSeconds);
  StripKnobs british = Knobs(5, 5, 4);
  british.british = 1;
  EXPECT_NEAR(DeriveStripSettings(british).releaseSeconds, 0.1629 * 0.3, 1e-15);
  EXPECT_NEAR(DeriveStripSettings(british).attackSeconds, DeriveStripSettings(Knobs(5, 5, 4)).attackSeconds * 0.25, 1e-18);
  // The hold is counted in sub-samples at twice the rate: 0.18 x 2 x 48000 = 17280.
  EXPECT_NEAR(DeriveStripSettings(Knobs(5, 8, 4)).releaseHoldSubSamples, 0.18 * 2 * kRate, 1e-9);
  EXPECT_EQ(DeriveStripSettings(Knobs(5, 5, 4)).releaseHoldSubSamples, 0.0);
}

TEST(CorvinStripSettings, GridOffsetIsZeroAtTheCentreAndInterpolates) {
  for (int n = 0; n <= 7; ++n) EXPECT_EQ(DeriveStripSettings(Knobs(5, 5, n)).gridOffsetDb, 0.0) << n;
  EXPECT_NEAR(DeriveStripSettings(Knobs(10, 10, 1)).gridOffsetDb, 10.369, 1e-12);
  EXPECT_NEAR(DeriveStripSettings(Knobs(12, -1, 6)).gridOffsetDb, -0.742, 1e-12) << "knobs clamped to 0..10";
  // Attack 7.5 (half way 7..8) and release 6.5 (half way 5..8) at 6:1.
  const double low = -0.123 + 0.5 * (-0.429 + 0.123), high = 3.671 + 0.5 * (4.881 - 3.671);
  // low is -0.276 and high 4.276, and half way between them is 2.0 dB: a bilinear blend of four
  // grid points.
  EXPECT_NEAR(DeriveStripSettings(Knobs(7.5, 6.5, 4)).gridOffsetDb, low + 0.5 * (high - low), 1e-12);
  // Position 0 takes no offset even at the corner where position 1 gets 10.369 dB.
  EXPECT_EQ(DeriveStripSettings(Knobs(10, 10, 0)).gridOffsetDb, 0.0);
}

// The curve with its slope: continuous through the knee and the slope growth, S2 x Q beyond.
TEST(CorvinReductionCurve, ShapeAndSlopeJoinUp) {
  for (int n = 1; n <= 7; ++n) {
    const StripSettings s = DeriveStripSettings(Knobs(5, 5, n));
    const ReductionCurve& curve = s.curve;
    const double k = curve.offsetDb();
    EXPECT_EQ(curve.At(k - 1.0).reductionDb, 0.0);
    double previous = 0.0;
    for (double o = 0.0; o < 60.0; o += 0.01) {
      const CurvePoint p = curve.At(k + o);
      ASSERT_GE(p.reductionDb, previous) << n;
      const CurvePoint q = curve.At(k + o + 1e-6);
      // The reported slope is checked against a forward difference over 1e-6 dB. The margin widens
      // with the slope, from 0.001 on the flat part to 0.01 at a slope of 9.
      ASSERT_NEAR((q.reductionDb - p.reductionDb) / 1e-6, p.slope, 1e-3 * (1.0 + p.slope)) << n << " at " << o;
      previous = p.reductionDb;
    }
  }
}

TEST(CorvinReductionCurve, OneToOneJumper) {
  StripKnobs flat = Knobs(5, 5, 0);
  flat.jumper11 = 0;
  for (double level : {-50.0, 0.0, 30.0, 90.0}) EXPECT_EQ(DeriveStripSettings(flat).curve.At(level).reductionDb, 0.0);

  // Steep: nothing until 12 + 0.16 a^2, then a 1 dB knee into 9 dB per dB.
  const ReductionCurve steep = DeriveStripSettings(Knobs(5, 5, 0)).curve;
  // 12 + 0.16 x 5 x 5 = 16. The knee ends at 17, so the half dB from 17.5 to 18 adds 0.5 x 9 =
  // 4.5.
  EXPECT_EQ(steep.offsetDb(), 16.0);
  EXPECT_EQ(steep.At(16.0).reductionDb, 0.0);
  EXPECT_NEAR(steep.At(18.0).reductionDb - steep.At(17.5).reductionDb, 4.5, 1e-12);
  EXPECT_EQ(steep.At(18.0).slope, 9.0);
}

TEST(CorvinReductionCurve, BritishModeTakesTheStrongerCurve) {
  StripKnobs k = Knobs(5, 5, 4);
  k.british = 1;
  const StripSettings s = DeriveStripSettings(k);
  EXPECT_NEAR(s.curve.britishThresholdDb(), -0.256 + 3.0, 1e-15);
  const ReductionCurve plain = DeriveStripSettings(Knobs(5, 5, 4)).curve;
  const double past = s.curve.britishThresholdDb() + 5.0;
  // The first dB past the threshold adds 9.5, half the slope, and the other four add 19 each: 85.5
  // dB.
  EXPECT_NEAR(s.curve.At(past).reductionDb, 19.0 * 4.0 + 9.5, 1e-12);
  EXPECT_EQ(s.curve.At(past).slope, 19.0);
  EXPECT_GT(s.curve.At(past).reductionDb, plain.At(past).reductionDb);
  // 0 dB lies under the British threshold of 2.744, so the result must be exactly the plain
  // curve's.
  EXPECT_EQ(s.curve.At(0.0).reductionDb, plain.At(0.0).reductionDb) << "below its knee the plain curve is larger";
}

}  // namespace
}  // namespace qm::corvin
