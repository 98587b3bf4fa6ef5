// The equaliser's bundle as a workstation sees it: its class, its parameters and their texts,
// its sound at the calibration points, and its saved state.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "tests/tools/testhost/bundle_fixture.h"
#include "tools/testhost/test_host.h"

namespace qm::testhost {
namespace {

using namespace vst3;

constexpr int kNumParams = 20;
constexpr ParamID kInputGain = 0, kLfFrequency = 1, kLfBoost = 2, kHfBoost = 6, kValveStage = 10, kMeIn = 18,
                  kPeIn = 19;
constexpr double kRate = 48000.0;

class VerrowBundle : public BundleTest {
 protected:
  VerrowBundle() : BundleTest(QM_VERROW_BUNDLE) {}
};

std::vector<double> Sine(double db, double hz, size_t frames) {
  std::vector<double> x(frames);
  const double a = std::pow(10.0, db / 20.0);
  for (size_t n = 0; n < frames; ++n) x[n] = a * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(n) / kRate);
  return x;
}

// The level of a steady sine over its last second, as the peak it would have, in dB.
double SineLevelDb(const std::vector<double>& x) {
  return testhost::SineLevelDb(x, x.size() - static_cast<size_t>(kRate));
}

TEST_F(VerrowBundle, OneEqualiserClassNamedVerrow) { ExpectOneClass("Verrow", "Fx|EQ", "QlmrVrrw"); }

TEST_F(VerrowBundle, ParametersTheirUnitsAndTexts) {
  auto instance = Make();
  ASSERT_TRUE(instance);
  ASSERT_EQ(kNumParams + 1, instance->ParamCount());  // and the host's bypass
  // Selectors are continuous to the host, their texts the positions; nothing else is stepped.
  const ParamRow rows[kNumParams] = {
      {0, "Input Gain", "dB", 0, nullptr},     {1, "LF Frequency", "", 0, "3"},     {2, "LF Boost", "", 0, nullptr},
      {3, "LF Atten", "", 0, nullptr},         {4, "HF Frequency", "", 0, "4"},     {5, "HF Bandwidth", "", 0, nullptr},
      {6, "HF Boost", "", 0, nullptr},         {7, "HF Atten Frequency", "", 0, "1"}, {8, "HF Atten", "", 0, nullptr},
      {9, "Output Gain", "dB", 0, nullptr},    {10, "Valve Stage", "", 0, "1"},     {11, "ME Low Freq", "", 0, "2"},
      {12, "ME Low Peak", "", 0, nullptr},     {13, "ME Mid Freq", "", 0, "4"},     {14, "ME Mid Dip", "", 0, nullptr},
      {15, "ME High Freq", "", 0, "2"},        {16, "ME High Peak", "", 0, nullptr}, {17, "ME Output Gain", "dB", 0, nullptr},
      {18, "ME In", "", 0, "1"},               {19, "PE In", "", 0, "1"},
  };
  ExpectParamRows(*instance, rows);
  // Positions between two whole numbers round half away from zero; the switches read on from
  // 0.5 upward, as the engine does.
  EXPECT_EQ("3", instance->Text(kLfFrequency, 2.5 / 3.0));
  EXPECT_EQ("2", instance->Text(kLfFrequency, 2.49 / 3.0));
  for (ParamID id : {kValveStage, kMeIn, kPeIn}) {
    EXPECT_EQ("0", instance->Text(id, 0.3)) << id;
    EXPECT_EQ("0", instance->Text(id, 0.49)) << id;
    EXPECT_EQ("1", instance->Text(id, 0.5)) << id;
  }
  // No snapping: a value between steps stays where the host put it.
  instance->SetParameter(kLfFrequency, 2.5 / 3.0);
  PlayBlock(*instance);
  EXPECT_NEAR(2.5, instance->Plain(kLfFrequency), 1e-12);
  EXPECT_NEAR(0.0, instance->Plain(kInputGain), 1e-12);
}

// 1 kHz at the defaults; the boosts at -40 dBFS, at their own frequencies.
TEST_F(VerrowBundle, CalibrationFiguresThroughTheModule) {
  struct Case {
    double inputDb, hz;
    ParamID boost;  // set to 10, or none
    double gainDb;  // output level minus input level
  };
  const Case cases[] = {
      {-20.0, 1000.0, kNumParams, -0.005},
      {-6.0, 1000.0, kNumParams, -0.124},
      {-40.0, 30.0, kLfBoost, 13.34},
      {-40.0, 10000.0, kHfBoost, 19.31},
  };
  for (const Case& c : cases) {
    auto instance = Make();
    ASSERT_TRUE(instance);
    if (c.boost != kNumParams) instance->SetParameter(c.boost, 1.0);
    const std::vector<double> in = Sine(c.inputDb, c.hz, static_cast<size_t>(kRate) * 3);
    std::vector<double> outLeft, outRight;
    instance->ProcessSignal(in, in, outLeft, outRight, 512);
    EXPECT_NEAR(c.gainDb, SineLevelDb(outLeft) - c.inputDb, 0.0051) << c.inputDb << " dB at " << c.hz << " Hz";
    EXPECT_NEAR(c.gainDb, SineLevelDb(outRight) - c.inputDb, 0.0051) << c.inputDb << " dB at " << c.hz << " Hz";
  }
}

TEST_F(VerrowBundle, StateRestoresAnotherInstanceAndShortStatesKeepDefaults) {
  // Five values and the bypass word: the rest come back at their defaults.
  const auto third = RestoreCutState(kNumParams, {{kInputGain, 0.8}, {kLfFrequency, 0.0}, {kPeIn, 0.0}}, 5);
  ASSERT_TRUE(third);
  EXPECT_NEAR(12.0, third->Plain(kInputGain), 1e-12);
  EXPECT_EQ(0.0, third->Plain(kLfFrequency));
  EXPECT_EQ(1.0, third->Plain(kPeIn));
}

}  // namespace
}  // namespace qm::testhost
