// The compressor's bundle as a workstation sees it: its class, its parameters and their texts,
// its sound at the calibration points, and its saved state.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/tools/testhost/bundle_fixture.h"
#include "tools/testhost/test_host.h"

namespace qm::testhost {
namespace {

using namespace vst3;

constexpr int kNumParams = 28;
constexpr ParamID kRatio = 11, kInput = 15, kInputR = 25, kSliceLink = 27;

class CorvinBundle : public BundleTest {
 protected:
  CorvinBundle() : BundleTest(QM_CORVIN_BUNDLE) {}
};

TEST_F(CorvinBundle, OneDynamicsClassNamedCorvin) { ExpectOneClass("Corvin", "Fx|Dynamics", "QlmrCrvn"); }

TEST_F(CorvinBundle, ParametersTheirUnitsAndDefaultTexts) {
  auto instance = Make();
  ASSERT_TRUE(instance);
  ASSERT_EQ(kNumParams + 1, instance->ParamCount());  // and the host's bypass
  // All but "Slice View" may be automated.
  const ParamRow rows[] = {
      {0, "Stereo Mode", "", 1, "L/R"},      {1, "1:1 Jumper", "", 1, "Steep 1:1"},
      {2, "S Thresh", "dB", 0, nullptr},      {3, "Mix", "%", 0, nullptr},
      {4, "Headroom", "dB", 0, nullptr},      {5, "Power", "", 1, "On"},
      {9, "Audio", "", 5, "Norm"},            {10, "Detector", "", 7, "Norm"},
      {11, "Ratio", "", 7, "6:1"},            {12, "Output", "", 0, nullptr},
      {15, "Input", "", 0, nullptr},          {16, "Mix R", "%", 0, nullptr},
      {21, "Ratio R", "", 7, "6:1"},          {25, "Input R", "", 0, nullptr},
      {26, "Slice View", "", 1, "L", false},         {27, "Slice Link", "", 1, "On"},
  };
  ExpectParamRows(*instance, rows);
  EXPECT_EQ("10:1 Opto", instance->Text(kRatio, 5.0 / 7.0));
  EXPECT_EQ("Link+HP+BE", instance->Text(10, 1.0));
  EXPECT_EQ("Dist 3+HP", instance->Text(19, 1.0));
  double normalized = 0.0;
  ASSERT_TRUE(instance->FromText(kRatio, "Nuke", normalized));
  EXPECT_EQ(1.0, normalized);
}

// 1 kHz on both inputs at the defaults, settled: the device's calibration points.
TEST_F(CorvinBundle, CalibrationFiguresThroughTheModule) {
  for (const auto& [inputDb, outputDb] : {std::pair{-20.0, -22.51}, std::pair{-6.0, -19.38}}) {
    const auto [left, right] = SettledSineLevelsDb(inputDb, 12, 48000);
    EXPECT_NEAR(outputDb, left, 0.005) << inputDb;
    EXPECT_NEAR(outputDb, right, 0.005) << inputDb;
  }
}

TEST_F(CorvinBundle, FollowsAutomationOfTheSecondSideWhenUnlinked) {
  auto instance = Make();
  ASSERT_TRUE(instance);
  const std::vector<double> tone = KiloHertzSine(0.5, 48000 * 2);
  std::vector<double> l, r;
  instance->SetParameter(kSliceLink, 0.0);
  instance->SetParameter(kInputR, 10.0 / 10.5);
  instance->ProcessSignal(tone, tone, l, r, 512);
  // More input drive on the second strip only: the channels part.
  EXPECT_GT(std::fabs(SineLevelDb(l, 48000) - SineLevelDb(r, 48000)), 1.0);
}

TEST_F(CorvinBundle, StateRestoresAnotherInstanceAndShortStatesKeepDefaults) {
  // Twelve values and the bypass word: the rest come back at their defaults ("Input" 5,
  // "Slice Link" On).
  const auto third = RestoreCutState(kNumParams, {{kInput, 0.8}, {kRatio, 1.0}, {kSliceLink, 0.0}}, 12);
  ASSERT_TRUE(third);
  EXPECT_EQ(1.0, third->Normalized(kRatio));
  EXPECT_NEAR(5.0, third->Plain(kInput), 1e-12);
  EXPECT_EQ(1.0, third->Normalized(kSliceLink));
}

}  // namespace
}  // namespace qm::testhost
