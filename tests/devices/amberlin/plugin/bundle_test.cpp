// The limiter's bundle as a workstation sees it: its class, its parameters and their texts, its
// level at the calibration points, automation of the second strip, and its saved state.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "tests/tools/testhost/bundle_fixture.h"
#include "tools/testhost/test_host.h"

namespace qm::testhost {
namespace {

using namespace vst3;

constexpr int kNumParams = 27;
constexpr ParamID kStereoMode = 0, kStereoLink = 1, kModel = 2, kMeter = 3, kInput = 14, kStripLink = 17,
                  kRatio4R = 18, kRatio1R = 21, kInputR = 25, kScHpf = 26;

class AmberlinBundle : public BundleTest {
 protected:
  AmberlinBundle() : BundleTest(QM_AMBERLIN_BUNDLE) {}
};

// The RMS level in dB of the last `frames` samples.
double TailLevelDb(const std::vector<double>& x, size_t frames) {
  return LevelDb(std::vector<double>(x.end() - static_cast<std::ptrdiff_t>(frames), x.end()));
}

TEST_F(AmberlinBundle, OneDynamicsClassNamedAmberlin) { ExpectOneClass("Amberlin", "Fx|Dynamics", "QlmrAmbr"); }

TEST_F(AmberlinBundle, ParametersTheirUnitsAndDefaultTexts) {
  auto instance = Make();
  ASSERT_TRUE(instance);
  ASSERT_EQ(kNumParams + 1, instance->ParamCount());  // and the host's bypass
  const ParamRow rows[] = {
      {0, "Stereo Mode", "", 1, "L/R"},        {1, "Stereo Link", "%", 0, "100.00 %"},
      {2, "Model", "", 2, "LN"},               {3, "Meter", "", 3, "GR"},
      {4, "Ratio 4 (4|2)", "", 1, "In"},       {5, "Ratio 3 (8|4)", "", 1, "Out"},
      {6, "Ratio 2 (12|8)", "", 1, "Out"},     {7, "Ratio 1 (20)", "", 1, "Out"},
      {8, "Headroom", "dB", 0, "0.000 dB"},    {9, "Side Thresh", "dB", 0, "0.000 dB"},
      {10, "Mix", "%", 0, "100.00 %"},         {11, "Release", "", 0, "5.0000"},
      {12, "Attack", "", 0, "4.0000"},         {13, "Output", "", 0, "62.59"},
      {14, "Input", "", 0, "20.00"},           {15, "Out Trim", "dB", 0, "0.000 dB"},
      {16, "In Trim", "dB", 0, "0.000 dB"},    {17, "Strip Link", "", 1, "On"},
      {18, "Ratio 4 (4|2) R", "", 1, "In"},    {21, "Ratio 1 (20) R", "", 1, "Out"},
      {22, "Release R", "", 0, "5.0000"},      {24, "Output R", "", 0, "62.59"},
      {25, "Input R", "", 0, "20.00"},         {26, "SC HPF", "", 0, "20.0 Hz"},
  };
  ExpectParamRows(*instance, rows);
  EXPECT_EQ("M+S", instance->Text(kStereoMode, 1.0));
  EXPECT_EQ("AE", instance->Text(kModel, 1.0));
  EXPECT_EQ("Off", instance->Text(kMeter, 1.0));
}

// The side-chain high-pass knob is a power curve: its middle is about 105 Hz, not 260 Hz.
TEST_F(AmberlinBundle, SideChainHighPassFollowsItsCurve) {
  auto instance = Make();
  ASSERT_TRUE(instance);
  EXPECT_EQ("500.0 Hz", instance->Text(kScHpf, 1.0));
  EXPECT_EQ("104.9 Hz", instance->Text(kScHpf, 0.5));
  instance->SetParameter(kScHpf, 0.5);
  PlayBlock(*instance);
  EXPECT_NEAR(20.0 + 480.0 * std::pow(0.5, 2.5), instance->Plain(kScHpf), 1e-9);
  double normalized = 0.0;
  ASSERT_TRUE(instance->FromText(kScHpf, "260", normalized));
  EXPECT_NEAR(std::pow(0.5, 1.0 / 2.5), normalized, 1e-12);
}

// 1 kHz on both inputs at the defaults, settled: the device's calibration points.
TEST_F(AmberlinBundle, CalibrationFiguresThroughTheModule) {
  for (const auto& [inputDb, outputDb] : {std::pair{-20.0, -22.32}, std::pair{-6.0, -15.12}}) {
    const auto [left, right] = SettledSineLevelsDb(inputDb, 12, 48000);
    EXPECT_NEAR(outputDb, left, 0.005) << inputDb;
    EXPECT_NEAR(outputDb, right, 0.005) << inputDb;
  }
}

// Strip 2 follows its own input knob only once the strips are unlinked.
TEST_F(AmberlinBundle, SecondStripFollowsItsOwnKnobsWhenUnlinked) {
  auto instance = Make();
  ASSERT_TRUE(instance);
  const std::vector<double> tone = KiloHertzSine(0.1, 48000);
  std::vector<double> l, r;
  instance->SetParameter(kInputR, 0.6);
  instance->ProcessSignal(tone, tone, l, r, 512);
  EXPECT_NEAR(TailLevelDb(l, 4800), TailLevelDb(r, 4800), 1e-9);

  instance->SetParameter(kStripLink, 0.0);
  instance->SetParameter(kStereoLink, 0.0);
  instance->ProcessSignal(tone, tone, l, r, 512);
  EXPECT_GT(std::fabs(TailLevelDb(l, 4800) - TailLevelDb(r, 4800)), 1.0);
}

TEST_F(AmberlinBundle, StateRestoresAnotherInstanceAndShortStatesKeepDefaults) {
  // Sixteen values and the bypass word: the rest come back at their defaults.
  const auto third = RestoreCutState(
      kNumParams, {{kInput, 0.8}, {kModel, 1.0}, {kStripLink, 0.0}, {kScHpf, 0.3}}, 16);
  ASSERT_TRUE(third);
  EXPECT_NEAR(80.0, third->Plain(kInput), 1e-9);
  EXPECT_EQ(1.0, third->Normalized(kStripLink));
  EXPECT_NEAR(20.0, third->Plain(kScHpf), 1e-12);
}

// The idle timer for about `ms` milliseconds, as the host's UI thread runs it.
void Idle(Instance& instance, int ms) {
  for (int t = 0; t < ms; t += 20) {
    instance.Context().FireTimers();
    HostContext::PumpMessages(20);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// A project saved unlinked in mid and side, loaded into a running instance: neither the unlink
// copy nor the link reset may touch what was saved, and the host hears no edit.
TEST_F(AmberlinBundle, ARestoreKeepsTheSavedSecondStripAndStereoLink) {
  auto first = Make(), second = Make();
  ASSERT_TRUE(first && second);
  first->SetParameter(kStripLink, 0.0);
  first->SetParameter(kStereoMode, 1.0);
  first->SetParameter(kStereoLink, 0.35);
  first->SetParameter(kInput, 0.8);
  first->SetParameter(kInputR, 0.1);
  first->SetParameter(kRatio4R, 0.0);
  first->SetParameter(kRatio1R, 1.0);
  PlayBlock(*first);
  const std::vector<unsigned char> state = first->SaveState();

  Idle(*second, 400);  // past the quarter second in which the patch's rules are held
  second->Handler().edits.clear();
  ASSERT_EQ(kResultOk, second->RestoreState(state));
  Idle(*second, 200);
  EXPECT_TRUE(second->Handler().edits.empty());
  for (ParamID id : {kStripLink, kStereoMode, kStereoLink, kInput, kInputR, kRatio4R, kRatio1R})
    EXPECT_EQ(first->Normalized(id), second->Normalized(id)) << id;

  // A lone host change still drives the rule: linking and unlinking again copies strip 1.
  for (double link : {1.0, 0.0}) {
    second->SetParameter(kStripLink, link);
    PlayBlock(*second);
    Idle(*second, 60);
  }
  EXPECT_NEAR(80.0, second->Plain(kInputR), 1e-9);
}

}  // namespace
}  // namespace qm::testhost
