// The bus compressor's bundle as a workstation sees it: its class, its parameters and their
// texts, its sound at the calibration points, and its saved state.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/framework/host/plugin_test_host.h"
#include "tests/tools/testhost/bundle_fixture.h"
#include "tools/testhost/test_host.h"

namespace qm::testhost {
namespace {

using namespace vst3;

constexpr int kNumParams = 25;
constexpr ParamID kAnalog = 3, kCalibration = 4, kMix = 7, kRatio = 20, kVariableRelease = 18, kThreshold = 22,
                  kMidLevel = 24;

class DorielBundle : public BundleTest {
 protected:
  DorielBundle() : BundleTest(QM_DORIEL_BUNDLE) {}
};

double PeakDb(const std::vector<double>& x, size_t from) {
  double peak = 0.0;
  for (size_t n = from; n < x.size(); ++n) peak = std::fmax(peak, std::fabs(x[n]));
  return 20.0 * std::log10(peak);
}

TEST_F(DorielBundle, OneDynamicsClassNamedDoriel) { ExpectOneClass("Doriel", "Fx|Dynamics", "QlmrDorl"); }

TEST_F(DorielBundle, ParametersTheirUnitsAndDefaultTexts) {
  auto instance = Make();
  ASSERT_TRUE(instance);
  ASSERT_EQ(kNumParams + 1, instance->ParamCount());  // and the host's bypass
  const ParamRow rows[] = {
      {0, "Side Thresh", "dB", 0, nullptr},   {1, "Stereo Mode", "", 1, "L/R"},
      {2, "Output Stage", "", 1, "Std"},      {3, "Analog", "", 1, "On"},
      {4, "Calibration", "", 6, "+20 dBu"},   {5, "L/R Tilt", "dB", 0, nullptr},
      {6, "Meter", "", 2, "GR"},              {7, "Mix", "%", 0, nullptr},
      {8, "Blend", "", 2, "100%"},            {9, "Make-up Gain", "dB", 0, nullptr},
      {10, "Gain Mode", "", 1, "Manual"},     {11, "Bypass", "", 1, "Off"},
      {12, "Comp In", "", 1, "In"},           {13, "Link Shape", "", 3, "Flat"},
      {14, "L/R Link", "", 6, "100%"},        {15, "Type", "", 1, "New"},
      {16, "Thrust", "", 2, "Loud"},          {17, "Knee", "", 2, "Hard"},
      {18, "Variable Release", "", 0, "500.0 ms"}, {19, "Release", "", 6, ".5 s"},
      {20, "Ratio", "", 6, "4:1"},            {21, "Attack", "", 6, "1 ms"},
      {22, "Threshold", "", 0, "10.0 dBu"},   {23, "Side Level", "dB", 0, nullptr},
      {24, "Mid Level", "dB", 0, nullptr},
  };
  ExpectParamRows(*instance, rows);
  EXPECT_EQ(100.0, instance->Plain(kMix));
  EXPECT_EQ(0.0, instance->Plain(kMidLevel));

  // The display functions as the host shows them.
  EXPECT_EQ("3.00 s", instance->Text(kVariableRelease, 1.0));
  EXPECT_EQ("50.0 ms", instance->Text(kVariableRelease, 0.0));
  EXPECT_EQ("-20.0 dBu", instance->Text(kThreshold, 0.0));
  EXPECT_EQ("INF:1", instance->Text(kRatio, 1.0));
  EXPECT_EQ("+12 dBu", instance->Text(kCalibration, 0.0));
  double normalized = 0.0;
  ASSERT_TRUE(instance->FromText(kCalibration, "+16 dBu", normalized));
  EXPECT_NEAR(2.0 / 6.0, normalized, 1e-12);
}

// 1 kHz on both inputs, settled: the device's calibration points, at the default threshold and
// at -10 dB.
TEST_F(DorielBundle, CalibrationFiguresThroughTheModule) {
  struct Case {
    double thresholdDb, inputDbfs, outputDbfs;
  };
  for (const Case& k : {Case{10, -20, -19.79}, Case{10, -6, -12.30}, Case{-10, -20, -32.34}, Case{-10, -6, -28.28}}) {
    auto instance = Make();
    ASSERT_TRUE(instance);
    const size_t frames = 48000 * 6;
    const std::vector<double> in = KiloHertzSine(std::pow(10.0, k.inputDbfs / 20.0), frames);
    std::vector<double> outLeft, outRight;
    instance->SetParameter(kThreshold, (k.thresholdDb + 20.0) / 30.0);
    instance->ProcessSignal(in, in, outLeft, outRight, 512);
    EXPECT_NEAR(k.outputDbfs, PeakDb(outLeft, frames - 4800), 0.005) << k.thresholdDb << " " << k.inputDbfs;
    EXPECT_NEAR(k.outputDbfs, PeakDb(outRight, frames - 4800), 0.005) << k.thresholdDb << " " << k.inputDbfs;
  }
}

// Without inputs the core hears silence: the analog stage's noise alone comes out, and
// nothing once it is off.
TEST_F(DorielBundle, UnconnectedInputsGiveTheAnalogNoiseOnly) {
  auto instance = Make();
  ASSERT_TRUE(instance);
  std::vector<double> left(512), right(512);
  const std::vector<const double*> none{nullptr, nullptr};
  const std::vector<double*> outs{left.data(), right.data()};
  const auto peak = [&] {
    double p = 0;
    for (size_t n = 0; n < left.size(); ++n) p = std::fmax(p, std::fmax(std::fabs(left[n]), std::fabs(right[n])));
    return p;
  };
  ASSERT_EQ(kResultOk, instance->Process(none, outs, 512));
  EXPECT_GT(peak(), 0.0);
  EXPECT_LT(peak(), 1e-4);

  auto quiet = Make();
  ASSERT_TRUE(quiet);
  quiet->SetParameter(kAnalog, 0.0);
  ASSERT_EQ(kResultOk, quiet->Process(none, outs, 512));
  EXPECT_EQ(0.0, peak());
}

// The idle pass writes the DSP parameters in record order, as the last block applied them.
TEST_F(DorielBundle, DumpListsTheDspParametersInRecordOrder) {
  const std::string path = ::testing::TempDir() + "doriel_dump.txt";
  std::remove(path.c_str());
  test::NameDumpFile(path);
  auto instance = Make();
  ASSERT_TRUE(instance);
  instance->SetParameter(kCalibration, 1.0);
  instance->SetParameter(kThreshold, 0.5);
  PlayBlock(*instance);
  instance->Context().FireTimers();
  HostContext::PumpMessages(60);  // Windows: the idle timer is the window system's
  test::ClearDumpFile();
  const std::vector<std::string> lines = test::TakeDumpLines(path);
  ASSERT_EQ(52u, lines.size());
  EXPECT_EQ("p_thresh -5", lines[0]);
  EXPECT_EQ("p_cal 24", lines[18]);
  EXPECT_EQ("p_vuz 0.81000000000000005", lines[43]);
  EXPECT_EQ("p_tak 1", lines[51]);
}

TEST_F(DorielBundle, StateRestoresAnotherInstanceAndShortStatesKeepDefaults) {
  // Five values and the bypass word: the rest, "Threshold" and "Mid Level" among them, come
  // back at their defaults.
  const auto third =
      RestoreCutState(kNumParams, {{kThreshold, 0.25}, {kCalibration, 1.0}, {kMidLevel, 0.5}}, 5);
  ASSERT_TRUE(third);
  EXPECT_EQ(1.0, third->Normalized(kCalibration));
  EXPECT_NEAR(10.0, third->Plain(kThreshold), 1e-12);
  EXPECT_NEAR(0.0, third->Plain(kMidLevel), 1e-12);
}

}  // namespace
}  // namespace qm::testhost
