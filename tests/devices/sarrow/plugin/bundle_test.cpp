// The preamplifier and equaliser loaded from its bundle and driven through the binary interface
// alone: its class, its parameters and their texts, its sound and its saved state.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "tests/framework/host/plugin_test_host.h"
#include "tests/tools/testhost/bundle_fixture.h"
#include "tools/testhost/test_host.h"

namespace qm::testhost {
namespace {

using namespace vst3;

constexpr double kRate = 48000.0;

// The module reads the dump's file name once, at its first idle pass: set before any test runs.
const std::string kDumpPath = [] {
  const std::string path = (std::filesystem::temp_directory_path() / "sarrow_bundle_test_dump.txt").string();
  test::NameDumpFile(path);
  return path;
}();
enum Param { kNoise, kOutput, kPhase, kEq, kHighPass, kLfGain, kLfFreq, kMidGain, kMidFreq, kHfGain, kGain, kCount };

class SarrowBundleTest : public BundleTest {
 protected:
  SarrowBundleTest() : BundleTest(QM_SARROW_BUNDLE) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(BundleTest::SetUp());
    instance = Make(kRate);
    ASSERT_TRUE(instance);
  }
  // Queues a plain value for the next block.
  void Set(Instance& on, int id, double plain) {
    on.SetParameter(static_cast<ParamID>(id), on.Controller()->plainParamToNormalized(static_cast<ParamID>(id), plain));
  }
  // Plays a sine into both inputs and returns the level in dBFS of the left output's component at
  // the sine's frequency over the last quarter of the run.
  double SineLevelDb(Instance& on, double frequency, double levelDb, double seconds = 2.0) {
    const int frames = static_cast<int>(seconds * kRate);
    const double amplitude = std::pow(10.0, levelDb / 20.0);
    std::vector<double> in(static_cast<size_t>(frames)), outL, outR;
    for (int n = 0; n < frames; ++n) in[static_cast<size_t>(n)] = amplitude * std::sin(2.0 * std::numbers::pi * frequency * n / kRate);
    on.ProcessSignal(in, in, outL, outR, 512);
    double re = 0.0, im = 0.0;
    const int from = frames * 3 / 4;
    for (int n = from; n < frames; ++n) {
      const double phase = 2.0 * std::numbers::pi * frequency * n / kRate;
      re += outL[static_cast<size_t>(n)] * std::cos(phase);
      im += outL[static_cast<size_t>(n)] * std::sin(phase);
    }
    return 20.0 * std::log10(2.0 * std::hypot(re, im) / (frames - from));
  }

  std::unique_ptr<Instance> instance;
};

TEST_F(SarrowBundleTest, TheFactoryDescribesOneEqualiserClass) {
  EXPECT_STREQ("Audio Module Class", module->ClassInfo().category);
  ExpectOneClass("Sarrow", "Fx|EQ", "QlmrSrrw");
}

TEST_F(SarrowBundleTest, ParametersShowTheirNamesUnitsAndDefaultTexts) {
  struct Row {
    const char* name;
    const char* unit;
    int stepCount;
    double min, max, initial;
    const char* defaultText;
  };
  const Row rows[kCount] = {
      {"Noise", "", 1, 0, 1, 1, "On"},
      {"Output", "dB", 0, -40, 0, 0, "0.000 dB"},
      {"Phase", "", 1, 0, 1, 0, "Normal"},
      {"EQ", "", 1, 0, 1, 1, "In"},
      {"High Pass", "", 4, 0, 4, 0, "OFF"},
      {"LF Gain", "dB", 0, -16, 16, 0, "0.000 dB"},
      {"LF Freq", "", 4, 0, 4, 2, "60 Hz"},
      {"Mid Gain", "dB", 0, -18, 18, 0, "0.000 dB"},
      {"Mid Freq", "", 6, 0, 6, 3, "1.6 kHz"},
      {"HF Gain", "dB", 0, -16, 16, 0, "0.000 dB"},
      {"Gain", "", 21, 0, 21, 4, "LINE 0"},
  };
  ASSERT_EQ(kCount + 1, instance->ParamCount());  // and the host's bypass
  for (int i = 0; i < kCount; ++i) {
    const Row& row = rows[i];
    const ParameterInfo info = instance->ParamInfo(i);
    const auto id = static_cast<ParamID>(i);
    EXPECT_EQ(row.name, Text8(info.title, 128)) << i;
    EXPECT_EQ(row.unit, Text8(info.units, 128)) << row.name;
    EXPECT_EQ(row.stepCount, info.stepCount) << row.name;
    EXPECT_NEAR(row.min, instance->Controller()->normalizedParamToPlain(id, 0.0), 1e-12) << row.name;
    EXPECT_NEAR(row.max, instance->Controller()->normalizedParamToPlain(id, 1.0), 1e-12) << row.name;
    EXPECT_NEAR(row.initial, instance->Plain(id), 1e-12) << row.name;
    EXPECT_EQ(row.defaultText, instance->Text(id, info.defaultNormalizedValue)) << row.name;
  }
  // The two off steps of the gain switch read apart.
  const auto gainText = [&](double step) { return instance->Text(kGain, step / 21.0); };
  EXPECT_EQ("LINE -20", gainText(0));
  EXPECT_EQ("OFF", gainText(7));
  EXPECT_EQ("MIC 50", gainText(14));
  EXPECT_EQ("OFF 2", gainText(15));
  EXPECT_EQ("MIC 80", gainText(21));
}

TEST_F(SarrowBundleTest, ReproducesTheReferenceLevels) {
  struct Case {
    const char* name;
    double gainStep, midGain, highPass, frequency, levelDb, wantDb, tolerance;
  };
  const Case cases[] = {
      {"LINE 0 passes at unity", 4, 0, 0, 1000, -20.0, -19.995, 0.0015},
      {"MIC 80 drives into the clippers", 21, 0, 0, 1000, -20.0, 9.22, 0.005},
      {"mid 1.6 kHz at full boost", 4, 18, 0, 1600, -40.0, -40.0 + 17.95, 0.005},
      {"high-pass 80 Hz an octave below", 4, 0, 2, 40, -40.0, -40.0 - 15.19, 0.005},
  };
  for (const Case& c : cases) {
    auto fresh = Make();
    ASSERT_TRUE(fresh);
    Set(*fresh, kNoise, 0);
    Set(*fresh, kGain, c.gainStep);
    Set(*fresh, kMidGain, c.midGain);
    Set(*fresh, kHighPass, c.highPass);
    EXPECT_NEAR(SineLevelDb(*fresh, c.frequency, c.levelDb), c.wantDb, c.tolerance) << c.name;
  }
}

TEST_F(SarrowBundleTest, TheModelledNoiseIsHeardOnlyWhenOn) {
  std::vector<double> silence(48000, 0.0), outL, outR;
  // The level over the last tenth, once the switch has glided.
  const auto tailDb = [&] { return LevelDb(std::vector<double>(outL.end() - 4800, outL.end())); };
  auto hissing = Make();  // the default has the noise on
  hissing->ProcessSignal(silence, silence, outL, outR, 256);
  EXPECT_GT(tailDb(), -140.0);
  EXPECT_LT(tailDb(), -60.0);
  Set(*instance, kNoise, 0);
  instance->ProcessSignal(silence, silence, outL, outR, 256);
  EXPECT_LT(tailDb(), -200.0) << tailDb();
}

TEST_F(SarrowBundleTest, StateRestoresEveryParameterIntoAnotherInstance) {
  const double values[kCount] = {0, -12.5, 1, 0, 3, -4.25, 4, 9, 6, 7.5, 21};
  for (int i = 0; i < kCount; ++i) Set(*instance, i, values[i]);
  PlayBlock(*instance);
  const std::vector<unsigned char> saved = instance->SaveState();
  EXPECT_EQ(saved.size(), kCount * 8u + 4u);

  auto other = Make();
  ASSERT_EQ(kResultOk, other->RestoreState(saved));
  for (int i = 0; i < kCount; ++i) EXPECT_NEAR(values[i], other->Plain(static_cast<ParamID>(i)), 1e-9) << i;
}

TEST_F(SarrowBundleTest, TheIdlePassDumpsTheDspParametersInTableOrder) {
  std::filesystem::remove(kDumpPath);
  Set(*instance, kMidGain, 9);
  PlayBlock(*instance);
  // The idle timer: the host's run loop on Linux, a thread timer of this thread on Windows.
#if defined(_WIN32)
  HostContext::PumpMessages(100);
#else
  instance->Context().FireTimers();
#endif
  const std::vector<std::string> lines = test::TakeDumpLines(kDumpPath);
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines.front(), "p_gain 4");
  EXPECT_EQ(lines[3], "p_midg 9");
  EXPECT_EQ(lines.back(), "p_noise 1");
}

}  // namespace
}  // namespace qm::testhost
