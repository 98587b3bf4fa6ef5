// The compressor's bundle as a workstation sees it: its class, its parameters and their texts,
// what reaches the DSP core, its sound at the calibration points, and its saved state.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "tests/framework/host/plugin_test_host.h"
#include "tests/tools/testhost/bundle_fixture.h"
#include "tools/testhost/test_host.h"

namespace qm::testhost {
namespace {

using namespace vst3;

constexpr int kNumParams = 26;
constexpr ParamID kThresholdL = 0, kCompressionL = 1, kInputL = 3, kCompMode = 14, kMonitor = 15,
                  kRefLevel = 16, kInLevel = 24;

// The idle pass reads the dump's path once per process, so it is set before any test runs.
const std::string kDumpPath = [] {
  std::string path = ::testing::TempDir() + "pellan_bundle_dump.txt";
  test::NameDumpFile(path);
  return path;
}();

class PellanBundle : public BundleTest {
 protected:
  PellanBundle() : BundleTest(QM_PELLAN_BUNDLE) {}
};

// The amplitude of the 1 kHz component over the frames from `from` on (a whole number of
// periods), in dB.
double ToneLevelDb(const std::vector<double>& x, size_t from, double rate = 48000.0) {
  std::complex<double> sum = 0.0;
  for (size_t n = from; n < x.size(); ++n)
    sum += x[n] * std::polar(1.0, -2.0 * std::numbers::pi * 1000.0 * static_cast<double>(n) / rate);
  return 20.0 * std::log10(2.0 * std::abs(sum) / static_cast<double>(x.size() - from));
}

// The DSP parameters as the dump file shows them, name to value, in the file's order.
std::vector<std::pair<std::string, double>> ReadDump(const std::string& path) {
  std::vector<std::pair<std::string, double>> rows;
  std::ifstream file(path);
  std::string name;
  double value;
  while (file >> name >> value) rows.emplace_back(name, value);
  return rows;
}

TEST_F(PellanBundle, OneDynamicsClassNamedPellan) { ExpectOneClass("Pellan", "Fx|Dynamics", "QlmrPlln"); }

TEST_F(PellanBundle, ParametersTheirUnitsFlagsAndTexts) {
  auto instance = Make();
  ASSERT_TRUE(instance);
  ASSERT_EQ(kNumParams + 1, instance->ParamCount());  // and the host's bypass
  // The calibration settings, Ref Level to Clip Level, are kept from automation.
  const ParamRow rows[kNumParams] = {
      {0, "Threshold L", "dB", 0, nullptr},
      {1, "Compression L", "%", 0, "50.00 %"},
      {2, "Output Gain L", "dB", 0, nullptr},
      {3, "Input L", "dB", 0, nullptr},
      {4, "Mix L", "%", 0, "100.00 %"},
      {5, "HP-SC L", "", 1, "Off"},
      {6, "Threshold R", "dB", 0, nullptr},
      {7, "Compression R", "%", 0, nullptr},
      {8, "Output Gain R", "dB", 0, nullptr},
      {9, "Input R", "dB", 0, nullptr},
      {10, "Mix R", "%", 0, nullptr},
      {11, "HP-SC R", "", 1, "Off"},
      {12, "Noise", "", 0, "0.00"},
      {13, "Meter", "", 2, "Gain Change"},
      {14, "Comp Mode", "", 2, "ST"},
      {15, "Monitor", "", 3, "ST"},
      {16, "Ref Level", "dB", 0, nullptr, false},
      {17, "Release Rate", "", 0, "125.0 dB/s", false},
      {18, "Attack Rate", "", 0, "150.0 dB/s", false},
      {19, "GR Attack", "", 0, "0.20 ms", false},
      {20, "Knee Width", "dB", 0, nullptr, false},
      {21, "VCA H2", "", 0, "0.00050", false},
      {22, "VCA H3", "", 0, "0.00004", false},
      {23, "Clip Level", "", 0, "26.0 dBu", false},
      {24, "In Level", "dB", 0, nullptr},
      {25, "Out Level", "dB", 0, nullptr},
  };
  ExpectParamRows(*instance, rows);
  EXPECT_EQ("DUO", instance->Text(kCompMode, 0.5));
  EXPECT_EQ("Right", instance->Text(kMonitor, 1.0));
  EXPECT_EQ("-24.000 dB", instance->Text(kRefLevel, 0.0));
  EXPECT_NEAR(-16.5, instance->Plain(kRefLevel), 1e-12);
  double normalized = 0.0;
  ASSERT_TRUE(instance->FromText(kCompMode, "MS", normalized));
  EXPECT_EQ(1.0, normalized);
}

// The host values reach the core by name, in the core's record order; compression as a fraction.
TEST_F(PellanBundle, HostValuesReachTheCoreInRecordOrder) {
  auto instance = Make();
  ASSERT_TRUE(instance);
  instance->SetParameter(kCompressionL, 0.37);
  instance->SetParameter(kInputL, 0.75);  // +10 dB
  PlayBlock(*instance);
  instance->Context().FireTimers();
  HostContext::PumpMessages(100);  // Windows: the idle timer is the thread's own
  const auto rows = ReadDump(kDumpPath);
  std::remove(kDumpPath.c_str());
  const char* order[] = {"thrL",    "thrR",   "ratL",   "ratR",   "ogL",      "ogR",     "metersel",
                         "igL",     "igR",    "mixL",   "mixR",   "noiseamt", "hpL",     "hpR",
                         "cmode",   "monsel", "active", "intrim", "outtrim",  "refdbfs", "relrate",
                         "attrate", "gratt",  "knee",   "thd2",   "thd3",     "clipdbu"};
  ASSERT_EQ(std::size(order), rows.size());
  std::map<std::string, double> value;
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(order[i], rows[i].first) << i;
    value[rows[i].first] = rows[i].second;
  }
  EXPECT_DOUBLE_EQ(0.37, value["ratL"]);
  EXPECT_DOUBLE_EQ(0.5, value["ratR"]);
  EXPECT_DOUBLE_EQ(10.0, value["igL"]);
  EXPECT_EQ(1.0, value["active"]);  // no host parameter, and the patch never sends it
  EXPECT_EQ(-16.5, value["refdbfs"]);
  EXPECT_EQ(0.0005, value["thd2"]);
}

// 1 kHz on both inputs at the defaults, settled: the device's calibration points, to their
// printed two decimals (the core gives -20.465 and -16.805).
TEST_F(PellanBundle, CalibrationFiguresThroughTheModule) {
  for (const auto& [inputDb, outputDb] : {std::pair{-20.0, -20.46}, std::pair{-6.0, -16.81}}) {
    auto instance = Make();
    ASSERT_TRUE(instance);
    const size_t frames = 48000 * 6;
    std::vector<double> in = KiloHertzSine(std::pow(10.0, inputDb / 20.0), frames), outLeft, outRight;
    instance->ProcessSignal(in, in, outLeft, outRight, 512);
    EXPECT_NEAR(outputDb, ToneLevelDb(outLeft, frames - 48000), 0.006) << inputDb;
    EXPECT_NEAR(outputDb, ToneLevelDb(outRight, frames - 48000), 0.006) << inputDb;
  }
}

TEST_F(PellanBundle, ThresholdAndInputTrimMoveTheSound) {
  const size_t frames = 48000 * 3;
  const std::vector<double> in = KiloHertzSine(0.5, frames);
  auto levelWith = [&](ParamID id, double normalized) {
    auto instance = Make();
    if (id < kNumParams) instance->SetParameter(id, normalized);
    std::vector<double> l, r;
    instance->ProcessSignal(in, in, l, r, 512);
    return ToneLevelDb(l, frames - 48000);
  };
  const double plain = levelWith(kNumParams, 0.0);
  EXPECT_GT(levelWith(kThresholdL, 1.0), plain + 1.0);  // a higher threshold compresses less
  EXPECT_GT(levelWith(kInLevel, 1.0), plain + 1.0);     // +18 dB into the channels
}

TEST_F(PellanBundle, StateRestoresAnotherInstanceAndShortStatesKeepDefaults) {
  // Sixteen values and the bypass word: the calibration settings and the trims come back at
  // their defaults.
  const auto third = RestoreCutState(kNumParams, {{kThresholdL, 0.2}, {kCompMode, 1.0}, {kInLevel, 0.9}}, 16);
  ASSERT_TRUE(third);
  EXPECT_EQ(1.0, third->Normalized(kCompMode));
  EXPECT_NEAR(-16.5, third->Plain(kRefLevel), 1e-12);
  EXPECT_NEAR(0.0, third->Plain(kInLevel), 1e-12);
}

}  // namespace
}  // namespace qm::testhost
