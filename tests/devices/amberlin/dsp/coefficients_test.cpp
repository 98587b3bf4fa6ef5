/*
 * Checks the numbers that coefficient design derives from the control positions, without running
 * any audio. Small helpers build one strip's controls and return the first strip's result, and
 * tables of expected values cover the three models. Most expected values are fixed figures; the
 * filter corners and knob laws are recomputed here from their formulas.
 */
#include "devices/amberlin/dsp/coefficients.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace qm::amberlin {
namespace {

StripControls Buttons(bool b1, bool b2, bool b3, bool b4, double attack = 4.0, double release = 4.0) {
  return {0.5, 0.5, attack, release, {b1 ? 1.0 : 0.0, b2 ? 1.0 : 0.0, b3 ? 1.0 : 0.0, b4 ? 1.0 : 0.0}};
}

// Both strips get the same controls, so looking at the first one is enough.
StripCoefficients Strip1(double model, const StripControls& controls, double rate = 48000.0) {
  return DesignCoefficients(controls, controls, model, 1.0, rate).strip1;
}

TEST(AmberlinCoefficients, RatioGainsOfSingleButtons) {
  // Rows are models 0 to 2 and columns are buttons 1 to 4. The tolerance used below is half a unit
  // of the sixth decimal, the precision of this table.
  const double want[3][4] = {{26.585891, 17.282490, 11.267078, 5.504568},
                             {26.511432, 15.093343, 10.183219, 5.295135},
                             {25.318221, 10.873893, 5.325704, 5.273967}};
  for (int model = 0; model < 3; ++model)
    for (int k = 0; k < 4; ++k) {
      const StripCoefficients s = Strip1(model, Buttons(k == 0, k == 1, k == 2, k == 3));
      EXPECT_NEAR(s.ratioGain, want[model][k], 0.5e-6) << model << " button " << k + 1;
      EXPECT_NEAR(s.gateOffset, 0.0, 1e-15);
      EXPECT_EQ(s.off, 0.0);
    }
}

TEST(AmberlinCoefficients, SeveralButtonsUseTheOuterTwo) {
  const struct {
    double model;
    double gain, boost, offset;
  } cases[] = {{0, 16.766924, 0.954886, -1.159339}, {1, 13.248098, -1, 0.0}, {2, 15.128952, 1.0, -1.337838}};
  // With a boost of 1.0 the release must run 1 + 1.5 * 1.0 = 2.5 times as fast as with button 1
  // alone. Model 1's boost and offset are placeholders that the check below skips.
  for (const auto& c : cases) {
    const StripCoefficients all = Strip1(c.model, Buttons(true, true, true, true));
    EXPECT_NEAR(all.ratioGain, c.gain, 0.5e-6) << c.model;
    if (c.model != 1) {
      EXPECT_NEAR(all.gateOffset, c.offset, 0.5e-6) << c.model;
      const double singleRate = Strip1(c.model, Buttons(true, false, false, false)).releaseRate;
      EXPECT_NEAR(all.releaseRate / singleRate, 1.0 + 1.5 * c.boost, 1e-6) << c.model;
      // The buttons between the outer two do not count.
      const StripCoefficients outer = Strip1(c.model, Buttons(true, false, false, true));
      // Exact equality holds only if the inner buttons never enter the calculation.
      EXPECT_EQ(outer.ratioGain, all.ratioGain);
      EXPECT_EQ(outer.threshold, all.threshold);
      EXPECT_EQ(outer.releaseRate, all.releaseRate);
    }
  }
  // In "LN" the 1.2 dB step belongs to all four buttons only.
  EXPECT_NEAR(Strip1(1, Buttons(true, false, false, true)).ratioGain, 15.123543, 0.5e-6);
}

// An attack below the switch point turns models 0 and 1 off, but model 2 stays on with a fixed
// attack rate. Adding button 4 in model 2 cuts the gate gain to a quarter: 5.1428 / 4 = 1.2857.
TEST(AmberlinCoefficients, OffPositionsAndGateGain) {
  const struct {
    const char* name;
    double model;
    StripControls controls;
    double off, gateGain, attackRate;
  } cases[] = {
      {"no button", 2, Buttons(false, false, false, false), 1, 5.142778156481084, -1},
      {"AE attack off", 2, Buttons(true, false, false, false, 0.3), 0, 5.142778156481084, 1 / 0.0174},
      {"Rev A attack off", 0, Buttons(false, false, false, true, 0.3), 1, 5.142778156481084, -1},
      {"LN attack off", 1, Buttons(false, false, false, true, 0.49), 1, 5.142778156481084, -1},
      {"AE button 4", 2, Buttons(true, false, false, true), 0, 1.285694539120271, -1},
      {"LN attack 0.5 counts as 1", 1, Buttons(false, false, false, true, 0.5), 0, 5.142778156481084,
       1 / (1.5 * 0.0016476190476190475)},
  };
  for (const auto& c : cases) {
    const StripCoefficients s = Strip1(c.model, c.controls);
    EXPECT_EQ(s.off, c.off) << c.name;
    EXPECT_EQ(s.gateGain, c.gateGain) << c.name;
    // A rate of -1 in the table means the row makes no claim about the attack.
    if (c.attackRate > 0) {
      EXPECT_NEAR(s.attackRate, c.attackRate, 1e-9 * c.attackRate) << c.name;
    }
  }
}

TEST(AmberlinCoefficients, KnobLawsAndReleaseEnd) {
  EXPECT_EQ(KnobLawGain(kInputLawDb, 1.0), 1.0);
  EXPECT_EQ(KnobLawGain(kInputLawDb, 1.7), 1.0);
  EXPECT_EQ(KnobLawGain(kOutputLawDb, -3.0), KnobLawGain(kOutputLawDb, 0.0));
  // Interpolation runs in decibels: halfway between the first two entries gives their mean, (a +
  // b) / 2 dB, which is 10^((a + b) / 40) as a gain.
  EXPECT_NEAR(KnobLawGain(kInputLawDb, 0.0125), std::pow(10.0, (kInputLawDb[0] + kInputLawDb[1]) / 40.0), 1e-15);
  const StripCoefficients slowest = Strip1(1, Buttons(false, false, false, true, 4.0, 7.0));
  // At release 7 the time is 0.0594 + 0.18333 * 0.16370, about 0.0894.
  EXPECT_NEAR(1.0 / slowest.releaseRate, 0.0594 + 0.18333333333333332 * (7.0 - 6.836297148786393), 1e-15);
}

// Halves round up, and a result outside the three models falls back to the first: 2.4 gives 2, but
// 2.5 gives 3 and so Rev A.
TEST(AmberlinCoefficients, ModelIndexRounds) {
  const struct {
    double value;
    Model model;
  } cases[] = {{0.49, Model::kRevA}, {0.5, Model::kLN}, {2.4, Model::kAE}, {2.5, Model::kRevA}, {7.0, Model::kRevA},
               {-1.0, Model::kRevA}};
  for (const auto& c : cases) EXPECT_EQ(ModelFromParam(c.value), c.model) << c.value;
}

TEST(AmberlinCoefficients, AntiAliasAndShelfCorners) {
  // tan(pi f / (2 fs)) recovered from the low-pass's coefficients: b0 = K^2 / D.
  const struct {
    // Low rates pull the corners down: at 16000 they sit at 0.9 and 0.4 of the rate, 14400 and
    // 6400, while at 48000 the fixed 38000 and 7000 apply.
    double rate, antiAliasHz, shelfHz;
  } cases[] = {{48000, 38000, 7000}, {44100, 38000, 7000}, {32000, 28800, 7000}, {16000, 14400, 6400}};
  for (const auto& c : cases) {
    const CoefficientSet set = DesignCoefficients(Buttons(0, 0, 0, 1), Buttons(0, 0, 0, 1), 1, 1, c.rate);
    const double k = std::tan(std::numbers::pi * c.antiAliasHz / (2.0 * c.rate));
    EXPECT_NEAR(set.antiAlias.b[0], k * k / (k * 1.4285714285714286 + k * k + 1.0), 1e-15) << c.rate;
    const double t = std::tan(std::numbers::pi * c.shelfHz / c.rate);
    EXPECT_NEAR(set.shelfAllpass, (t - 1.0) / (t + 1.0), 1e-15) << c.rate;
  }
}

}  // namespace
}  // namespace qm::amberlin
