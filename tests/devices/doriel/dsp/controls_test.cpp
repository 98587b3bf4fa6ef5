/*
 * Checks the coefficients that DesignControls derives from a Params at 48 kHz, and the threshold
 * and make-up lookups used beside them. Smoothing coefficients are one-pole shares, so Seconds
 * turns them back into time constants that can be compared with the tuning figures. Exact
 * comparisons mark values that must come out bit for bit; the others allow for rounding or
 * interpolation. Each test starts from fresh Params, so fields it does not set keep their
 * defaults.
 */
#include "devices/doriel/dsp/controls.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qm::doriel {
namespace {

// Seconds and the design calls must use the same rate, or the recovered times would be scaled by
// the ratio of the two.
constexpr double kRate = 48000.0;

// The time constant behind a one-pole share at 48 kHz, s.
double Seconds(double share) { return -1.0 / (kRate * std::log(1.0 - share)); }

TEST(DorielControls, StaticCurveAndEffectiveThreshold) {
  Params p;
  p.p_knee = 0;
  p.p_ratio = 3;
  p.p_release = 3;
  p.p_thresh = 0;
  const ControlSet c = DesignControls(p, kRate);
  EXPECT_EQ(c.thresholdOffsetDb, -2.813);
  EXPECT_EQ(c.kneeHalf, 0.5 * 3.677);
  EXPECT_EQ(c.kneeInv, 1 / 3.677);
  EXPECT_EQ(c.slope, 0.71049);
  EXPECT_EQ(c.releaseOffsetDb, 0);
  EXPECT_EQ(ThresholdCorrectionDb(0), 0);
  // Threshold, its correction and the release offset are all 0 here, which leaves a result 0.3 dB
  // above thresholdOffsetDb.
  EXPECT_NEAR(EffectiveThresholdDb(c, 0, p.p_tofs), -2.513, 1e-12);

  // Switches outside their tables read no row.
  p.p_knee = 3;
  p.p_ratio = -1;
  p.p_link = 7;
  const ControlSet outside = DesignControls(p, kRate);
  EXPECT_EQ(outside.slope, 0.5);
  EXPECT_EQ(outside.kneeHalf, 0);
  // With a knee of zero width the reciprocal would divide by zero; a finite 1000 takes its place.
  EXPECT_EQ(outside.kneeInv, 1000);
  EXPECT_EQ(outside.oldOffsetDb, 3.45);
  EXPECT_EQ(outside.linkTarget, 0);
  EXPECT_EQ(AutoMakeupDb(outside.ratioIndex, -20), 0);
}

TEST(DorielControls, ThresholdTables) {
  struct Case {
    double thresholdDb, correctionDb;
  };
  // At 10 the interpolation stops at a fraction of 0.9999, giving about 2.4237. Inputs below -20,
  // and NaN, give the value at -20.
  for (const Case& k : {Case{10, -0.745 + 3.169 * 0.9999}, Case{-20, 1.745}, Case{-30, 1.745}, Case{-18.75, 1.503},
                        Case{5, -0.44}, Case{NAN, 1.745}}) {
    EXPECT_NEAR(ThresholdCorrectionDb(k.thresholdDb), k.correctionDb, 1e-12) << k.thresholdDb;
  }
  EXPECT_EQ(AutoMakeupDb(0, -20), 2.511);
  EXPECT_NEAR(AutoMakeupDb(6, 10), 3.127 + (-0.019 - 3.127) * 0.9999, 1e-12);
  // -12.5 lies midway between two table points, so the result is their mean, 7.2355.
  EXPECT_NEAR(AutoMakeupDb(3, -12.5), 0.5 * (7.852 + 6.619), 1e-12);
}

// The release model through the shares it produces.
TEST(DorielControls, ReleaseModels) {
  // Release 6 takes its time from relvarMs, while 0 and 3 are fixed times.
  const auto design = [](double knee, double release, double relvarMs, double type) {
    Params p;
    p.p_knee = knee;
    p.p_release = release;
    p.p_relvar = relvarMs;
    p.p_type = type;
    return DesignControls(p, kRate);
  };
  // A variable 50 ms is the fixed .05 s, apart from the threshold offset.
  const ControlSet fixed = design(0, 0, 500, 0), variable = design(0, 6, 50, 0);
  EXPECT_NEAR(variable.wX, fixed.wX, 1e-5);
  EXPECT_NEAR(variable.wY, fixed.wY, 1e-5);
  EXPECT_NEAR(Seconds(variable.kRelX), Seconds(fixed.kRelX), 1e-7);
  EXPECT_NEAR(Seconds(variable.kRelY), Seconds(fixed.kRelY), 1e-6);
  EXPECT_EQ(fixed.releaseOffsetDb, -0.352);
  EXPECT_NEAR(variable.releaseOffsetDb, -0.518, 1e-5);
  // Beyond 50 ms .. 3 s the variable time is clamped.
  EXPECT_EQ(design(0, 6, 10, 0).kRelX, variable.kRelX);
  EXPECT_EQ(design(0, 6, 9000, 0).kRelY, design(0, 6, 3000, 0).kRelY);
  // On a shared bound both segments agree; 500 ms matches the fixed .5 s.
  const ControlSet half = design(0, 6, 500, 0), halfFixed = design(0, 3, 500, 0);
  EXPECT_NEAR(half.wX, halfFixed.wX, 1e-5);
  EXPECT_NEAR(Seconds(half.kRelY), Seconds(halfFixed.kRelY), 1e-4);
  EXPECT_NEAR(half.releaseOffsetDb, -0.161, 1e-4);

  const ControlSet soft = design(2, 1, 500, 0);
  EXPECT_EQ(soft.wX, 0.9863);
  EXPECT_EQ(soft.wFast, 0.0038);
  // The three weights sum to one: 1 - 0.9863 - 0.0038 = 0.0099.
  EXPECT_NEAR(soft.wY, 0.0099, 1e-15);
  EXPECT_EQ(soft.lateKnee, 1);

  const ControlSet old = design(0, 0, 500, 1);
  EXPECT_EQ(old.wFast, 0);
  EXPECT_EQ(old.wX, 0.639);
  EXPECT_NEAR(Seconds(old.kRelX), 0.03167, 1e-9);
  EXPECT_NEAR(Seconds(old.kRelY), 0.035, 1e-9);
  // Attack 1 ms row: 5.946 ms times the feedback multiplier 0.762.
  EXPECT_NEAR(Seconds(old.kOldAttack), 0.005946 * 0.762, 1e-10);
  EXPECT_NEAR(Seconds(old.kOldRelease), 0.987 * 0.00885 * 1.277, 1e-10);
}

TEST(DorielControls, TuningOverrides) {
  Params p;
  p.p_tag = 0.002;
  p.p_c3 = 0.004;
  p.p_orb = 0.2;
  p.p_ora2 = 0.3;
  const ControlSet c = DesignControls(p, kRate);
  // A share of 1 reaches its target in a single sample, so this stage adds no smoothing.
  EXPECT_EQ(c.kAttack, 1);
  EXPECT_NEAR(Seconds(c.kAttackFast), 0.002, 1e-12);
  EXPECT_NEAR(Seconds(c.kAttackSlow), 0.004, 1e-12);
  // What the two overridden weights leave of one: 1 - 0.2 - 0.3.
  EXPECT_NEAR(c.wY, 0.5, 1e-15);
  Params q;
  q.p_patk = 0.001;
  const ControlSet d = DesignControls(q, kRate);
  EXPECT_EQ(d.kAttack, 1);
  EXPECT_NEAR(Seconds(d.kRmsAttack), 0.001, 1e-12);
  EXPECT_NEAR(Seconds(d.kRms), 0.0065, 1e-12);
  EXPECT_EQ(d.kAttackFast, 1);
  EXPECT_EQ(d.kAttackSlow, DesignControls(Params{}, kRate).kAttackSlow);  // c3 of the .5 s row
}

}  // namespace
}  // namespace qm::doriel
