// The bus compressor's bundle as a workstation sees it: its class, its parameters and their
// texts, its sound at the calibration points, its saved state, and the section link under
// restores and automation.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/tools/testhost/bundle_fixture.h"
#include "tools/testhost/test_host.h"

namespace qm::testhost {
namespace {

using namespace vst3;

constexpr int kNumParams = 53;
constexpr ParamID kThresh = 0, kRatio = 7, kScHpf = 10, kScFreq = 11, kScLpf = 13, kTwin = 21,
                  kMode = 42, kHq = 49, kLink = 51;

class TessalyBundle : public BundleTest {
 protected:
  TessalyBundle() : BundleTest(QM_TESSALY_BUNDLE) {}
  // The idle timer: the host's run loop on Linux, the thread's message loop on Windows.
  static void Idle(Instance& instance) {
    instance.Context().FireTimers();
    HostContext::PumpMessages(60);
  }
  // A block, so that queued values reach the plug-in, then the idle timer.
  static void Settle(Instance& instance) {
    PlayBlock(instance);
    Idle(instance);
  }
};

TEST_F(TessalyBundle, OneDynamicsClass) { ExpectOneClass("Tessaly Bus Compressor", "Fx|Dynamics", "QlmrTsly"); }

TEST_F(TessalyBundle, ParametersTheirUnitsAndDefaultTexts) {
  auto instance = Make();
  ASSERT_TRUE(instance);
  ASSERT_EQ(kNumParams + 1, instance->ParamCount());  // and the host's bypass
  const ParamRow rows[] = {
      {0, "L/M Thresh", "", 0, "10.0 dB"},        {1, "L/M Make-up", "", 0, "0.0 dB"},
      {2, "L/M Auto Gain", "", 1, "On"},           {4, "L/M Atk Mod", "", 1, "Steps"},
      {7, "L/M Ratio", "", 6, "4:1"},              {8, "L/M Mix", "%", 0, nullptr},
      {10, "L/M SC HPF", "", 0, "10.0 Hz"},        {11, "L/M SC Freq", "", 0, "2.50 kHz"},
      {12, "L/M SC Gain", "dB", 0, nullptr},       {13, "L/M SC LPF", "", 0, "20.00 kHz"},
      {16, "L/M Sat Position", "", 1, "Post"},     {20, "L/M Tone", "", 0, nullptr},
      {21, "R/S Thresh", "", 0, "10.0 dB"},        {28, "R/S Ratio", "", 6, "4:1"},
      {32, "R/S SC Freq", "", 0, "2.50 kHz"},      {34, "R/S SC LPF", "", 0, "20.00 kHz"},
      {41, "R/S Tone", "", 0, nullptr},            {42, "Mode", "", 2, "ST"},
      {44, "Width", "%", 0, nullptr},              {46, "Input", "dB", 0, nullptr},
      {49, "HQ", "", 2, "Off"},                    {51, "Link", "", 1, "On"},
      {52, "Advanced", "", 1, "On"},
  };
  ExpectParamRows(*instance, rows);
  // Section b is section a, parameter for parameter.
  for (ParamID id = 0; id < 21; ++id) {
    const ParameterInfo a = instance->ParamInfo(static_cast<int>(id)), b = instance->ParamInfo(static_cast<int>(id + kTwin));
    EXPECT_EQ(Text8(a.title).substr(4), Text8(b.title).substr(4)) << id;
    EXPECT_EQ(a.defaultNormalizedValue, b.defaultNormalizedValue) << id;
    EXPECT_EQ(instance->Text(id, 0.37), instance->Text(id + kTwin, 0.37)) << id;
  }
  EXPECT_EQ("500.0 Hz", instance->Text(kScHpf, 1.0));
  EXPECT_EQ("1.00 kHz", instance->Text(kScLpf, 0.0));
  EXPECT_EQ("20:1", instance->Text(kRatio, 1.0));
  EXPECT_EQ("MS", instance->Text(kMode, 1.0));
  EXPECT_EQ("4x", instance->Text(kHq, 1.0));
}

// 1 kHz on both inputs at the defaults, settled: the device's calibration points.
TEST_F(TessalyBundle, CalibrationFiguresThroughTheModule) {
  for (const auto& [inputDb, outputDb] : {std::pair{-20.0, -20.048}, std::pair{-6.0, -10.104}}) {
    const auto [left, right] = SettledSineLevelsDb(inputDb, 10, 48000);
    EXPECT_NEAR(outputDb, left, 0.0006) << inputDb;
    EXPECT_NEAR(outputDb, right, 0.0006) << inputDb;
  }
}

TEST_F(TessalyBundle, StateRestoresAnotherInstanceAndShortStatesKeepDefaults) {
  // Two values and the bypass word: the rest come back at their defaults.
  const auto third = RestoreCutState(
      kNumParams, {{kThresh, 0.25}, {kTwin + 1, 0.75}, {kMode, 1.0}, {kLink, 0.0}}, 2, Settle);
  ASSERT_TRUE(third);
  EXPECT_EQ(0.25, third->Normalized(kThresh));
  EXPECT_NEAR(10.0, third->Plain(kTwin), 1e-12);
  EXPECT_EQ(1.0, third->Normalized(kLink));
}

// The link mirrors a lone host change onto the twin, and nothing else: a restore keeps every
// restored value (Link on with differing sections is a state like any other), automation keeps
// its own lane, and a section moved in the pass that turns Link off stays alone.
TEST_F(TessalyBundle, TheLinkNeverOverrulesTheHost) {
  auto instance = Make();
  ASSERT_TRUE(instance);
  Settle(*instance);
  ASSERT_TRUE(instance->Handler().edits.empty());

  // A lone automated section moves its twin while linked.
  instance->SetParameter(kRatio, 5.0 / 6.0);
  Settle(*instance);
  EXPECT_EQ(5.0 / 6.0, instance->Normalized(kRatio));
  EXPECT_EQ(5.0 / 6.0, instance->Normalized(kRatio + kTwin));
  instance->Handler().edits.clear();

  // Both lanes automated in one pass: each keeps its own value, and nothing is written back.
  instance->SetParameter(kThresh, 0.5);
  instance->SetParameter(kThresh + kTwin, 0.625);
  Settle(*instance);
  EXPECT_EQ(0.5, instance->Normalized(kThresh));
  EXPECT_EQ(0.625, instance->Normalized(kThresh + kTwin));
  for (const Edit& e : instance->Handler().edits) EXPECT_TRUE(e.id != kThresh && e.id != kThresh + kTwin) << e.id;

  // Link off and a section moved in the same pass: nothing crosses.
  instance->Handler().edits.clear();
  instance->SetParameter(kLink, 0.0);
  instance->SetParameter(kThresh, 0.25);
  Settle(*instance);
  EXPECT_EQ(0.25, instance->Normalized(kThresh));
  EXPECT_EQ(0.625, instance->Normalized(kThresh + kTwin));
  EXPECT_TRUE(instance->Handler().edits.empty());

  // A saved state with Link on and differing sections comes back exactly, and then the link
  // works from the restored values.
  auto source = Make();
  ASSERT_TRUE(source);
  source->SetParameter(kLink, 0.0);
  source->SetParameter(kThresh, 0.5);          // 0 dB
  source->SetParameter(kThresh + kTwin, 0.625);  // 5 dB
  Settle(*source);
  source->SetParameter(kLink, 1.0);
  Settle(*source);
  const std::vector<unsigned char> state = source->SaveState();
  ASSERT_EQ(kResultOk, instance->RestoreState(state));
  instance->Handler().edits.clear();
  Idle(*instance);
  Idle(*instance);
  EXPECT_EQ(0.5, instance->Normalized(kThresh));
  EXPECT_EQ(0.625, instance->Normalized(kThresh + kTwin));
  EXPECT_EQ(1.0, instance->Normalized(kLink));
  EXPECT_TRUE(instance->Handler().edits.empty());
  instance->SetParameter(kThresh + kTwin, 0.6);  // 4 dB
  Settle(*instance);
  EXPECT_NEAR(0.6, instance->Normalized(kThresh), 1e-12);
}

}  // namespace
}  // namespace qm::testhost
