// The levelling amplifier's bundle as a workstation sees it: its class, its parameters and their
// texts, its level at the calibration points, the link an offline render takes straight after a
// restore, and its saved state.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/tools/testhost/bundle_fixture.h"
#include "tools/testhost/test_host.h"

namespace qm::testhost {
namespace {

using namespace vst3;

constexpr int kNumParams = 20;
constexpr ParamID kSlope = 2, kPeakReduction = 5, kGain = 6, kStereo = 7, kLinkLR = 10, kLinkMS = 11, kGainB = 12,
                  kScHpf = 19;

class LumiskBundle : public BundleTest {
 protected:
  LumiskBundle() : BundleTest(QM_LUMISK_BUNDLE) {}
};

// The RMS level in dB of the last `frames` samples, as the level of a sine of that peak.
double TailSineDb(const std::vector<double>& x, size_t frames) {
  return LevelDb(std::vector<double>(x.end() - static_cast<std::ptrdiff_t>(frames), x.end())) + 10.0 * std::log10(2.0);
}

TEST_F(LumiskBundle, OneDynamicsClassNamedLumisk) { ExpectOneClass("Lumisk", "Fx|Dynamics", "QlmrLmsk"); }

TEST_F(LumiskBundle, ParametersTheirUnitsAndDefaultTexts) {
  auto instance = Make();
  ASSERT_TRUE(instance);
  ASSERT_EQ(kNumParams + 1, instance->ParamCount());  // and the host's bypass
  const ParamRow rows[] = {
      {0, "Power", "", 1, "On"},                   {1, "Meter", "", 2, "Gain Reduction"},
      {2, "Slope", "", 1, "Compress"},             {3, "Mix", "%", 0, "100.00 %"},
      {4, "Emphasis", "dB", 0, "0.000 dB"},        {5, "Peak Reduction", "", 0, "50"},
      {6, "Gain", "", 0, "20"},                    {7, "Stereo", "", 1, "L/R"},
      {8, "In Trim", "dB", 0, "0.000 dB"},        {9, "Out Trim", "dB", 0, "0.000 dB"},
      {10, "Link L/R", "", 1, "On"},               {11, "Link M/S", "", 1, "Off"},
      {12, "Gain R/S", "", 0, "20"},               {13, "Peak Reduction R/S", "", 0, "50"},
      {14, "Slope R/S", "", 1, "Compress"},        {15, "Emphasis R/S", "dB", 0, "0.000 dB"},
      {16, "In Trim R/S", "dB", 0, "0.000 dB"},   {17, "Out Trim R/S", "dB", 0, "0.000 dB"},
      {18, "S Threshold", "dB", 0, "0.000 dB"},    {19, "SC HPF", "", 0, "20.0 Hz"},
  };
  ExpectParamRows(*instance, rows);
  EXPECT_EQ("Out +4", instance->Text(1, 1.0));
  EXPECT_EQ("M/S", instance->Text(kStereo, 1.0));
  // The knob texts round to the nearest whole number, halves away from zero, without snapping.
  EXPECT_EQ("50", instance->Text(kPeakReduction, 0.495));
  EXPECT_EQ("51", instance->Text(kPeakReduction, 0.505));
  EXPECT_EQ("50", instance->Text(kPeakReduction, 0.504));
  EXPECT_EQ("500.0 Hz", instance->Text(kScHpf, 1.0));
  instance->SetParameter(kGain, 0.374);
  PlayBlock(*instance);
  EXPECT_NEAR(37.4, instance->Plain(kGain), 1e-9);
}

// 1 kHz on both inputs at the defaults, after four seconds.
TEST_F(LumiskBundle, CalibrationFiguresThroughTheModule) {
  for (const auto& [inputDb, outputDb] : {std::pair{-20.0, -22.49}, std::pair{-6.0, -19.00}}) {
    const auto [left, right] = SettledSineLevelsDb(inputDb, 4, 4800);
    EXPECT_NEAR(outputDb, left, 0.005) << inputDb;
    EXPECT_NEAR(outputDb, right, 0.005) << inputDb;
  }
}

// The state of an unlinked device with its own slice B settings, rendered at once, with no idle
// pass between the restore and the audio: the right channel follows slice B.
TEST_F(LumiskBundle, ARenderStraightAfterARestoreTakesTheRestoredLink) {
  auto source = Make();
  ASSERT_TRUE(source);
  source->SetParameter(kLinkLR, 0.0);
  source->SetParameter(kGainB, 0.6);
  source->SetParameter(kSlope, 1.0);
  PlayBlock(*source);
  const std::vector<unsigned char> state = source->SaveState();
  ASSERT_EQ(kNumParams * 8u + 4u, state.size());

  auto render = Make();
  ASSERT_TRUE(render);
  ASSERT_EQ(kResultOk, render->RestoreState(state));
  for (ParamID id = 0; id < kNumParams; ++id) EXPECT_EQ(source->Normalized(id), render->Normalized(id)) << id;
  const std::vector<double> tone = KiloHertzSine(0.3, 48000);
  std::vector<double> l, r;
  render->ProcessSignal(tone, tone, l, r, 512);
  // Slice B's gain is 40 above slice A's 20: far louder than a linked render.
  EXPECT_GT(TailSineDb(r, 4800) - TailSineDb(l, 4800), 3.0);
}

TEST_F(LumiskBundle, ShortStatesKeepTheirDefaults) {
  auto source = Make();
  ASSERT_TRUE(source);
  source->SetParameter(kGain, 0.4);
  source->SetParameter(kGainB, 0.9);
  PlayBlock(*source);
  std::vector<unsigned char> state = source->SaveState();
  state.erase(state.begin() + 12 * 8, state.end() - 4);
  auto target = Make();
  ASSERT_TRUE(target);
  ASSERT_EQ(kResultOk, target->RestoreState(state));
  EXPECT_NEAR(40.0, target->Plain(kGain), 1e-9);
  EXPECT_NEAR(20.0, target->Plain(kGainB), 1e-9);
  EXPECT_EQ(0.0, target->Normalized(kLinkMS));
}

}  // namespace
}  // namespace qm::testhost
