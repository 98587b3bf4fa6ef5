// The compressor's plug-in object in process: the block mapping (host values win over pending
// values), the monitor slots, and the idle pass's dump of the DSP parameters.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "devices/corvin/plugin/corvin.h"
#include "framework/host/runtime_bridge.h"

namespace qm::corvin {
namespace {

constexpr double kRate = 48000.0;

// The dump file is named once per process, before the first idle pass.
const std::string kDumpPath = (std::filesystem::temp_directory_path() / "corvin_plugin_test_dump.txt").string();
const bool kDumpNamed = [] {
#if defined(_WIN32)
  return _putenv_s("QM_GENDUMP", kDumpPath.c_str()) == 0;
#else
  return setenv("QM_GENDUMP", kDumpPath.c_str(), 1) == 0;
#endif
}();

class CorvinPlugin : public ::testing::Test {
 protected:
  void SetUp() override {
    plug = new Corvin(kDescriptor, kParams, kDspParams);
    ASSERT_TRUE(plug->Started());
    vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample64, 512, kRate};
    plug->setupProcessing(setup);
    plug->setActive(1);
  }
  void TearDown() override { plug->release(); }

  // Blocks of 512 frames of a sine on both inputs (amplitude 0: silence), as the host sends them.
  void Play(double amplitude, int frames) {
    std::vector<double> l(512), r(512), outL(512), outR(512);
    for (int start = 0; start < frames; start += 512) {
      for (int i = 0; i < 512; ++i) l[i] = r[i] = amplitude * std::sin(2 * std::numbers::pi * 1000.0 * (start + i) / kRate);
      double* in[2] = {l.data(), r.data()};
      double* out[2] = {outL.data(), outR.data()};
      vst3::AudioBusBuffers inBus{}, outBus{};
      inBus.numChannels = outBus.numChannels = 2;
      inBus.channelBuffers64 = in, outBus.channelBuffers64 = out;
      vst3::ProcessData data{};
      data.symbolicSampleSize = vst3::kSample64;
      data.numSamples = 512;
      data.numInputs = data.numOutputs = 1;
      data.inputs = &inBus, data.outputs = &outBus;
      ASSERT_EQ(vst3::kResultOk, plug->process(data));
    }
  }

  Corvin* plug = nullptr;
};

TEST_F(CorvinPlugin, HostValuesOverwritePendingValuesInEveryBlock) {
  ASSERT_TRUE(plug->Runtime()->Heap().Eval("__genSet('p_in', 0.3);"));
  Play(0.0, 512);
  EXPECT_EQ(5.0, plug->Dsp().params.p_in);

  plug->GetParam(kSliceLink)->Set(0.0);
  plug->GetParam(kRatioR)->Set(7.0);
  Play(0.0, 512);
  EXPECT_EQ(0.0, plug->Dsp().params.p_lnk);
  EXPECT_EQ(7.0, plug->Dsp().params.p_ratio_r);

  // "Slice View" feeds nothing.
  const Params before = plug->Dsp().params;
  plug->GetParam(kSliceView)->Set(1.0);
  Play(0.0, 512);
  EXPECT_EQ(before, plug->Dsp().params);
}

TEST_F(CorvinPlugin, MonitorSlotsHoldTheMetersAfterABlock) {
  Play(std::pow(10.0, -6.0 / 20.0), 48000 * 12);
  EXPECT_NEAR(10.95, plug->MonitorValue(2), 0.05);
  EXPECT_NEAR(10.95, plug->MonitorValue(3), 0.05);
  EXPECT_GE(plug->MonitorValue(4), 0.0);
  EXPECT_LE(plug->MonitorValue(4), 100.0);
}

TEST_F(CorvinPlugin, TheDumpListsTheDspParametersInTableOrder) {
  ASSERT_TRUE(kDumpNamed);
  plug->OnIdle();
  std::vector<std::string> lines;
  {
    std::ifstream dump(kDumpPath);
    for (std::string line; std::getline(dump, line);) lines.push_back(line);
  }
  ASSERT_EQ(27u, lines.size());
  EXPECT_EQ("p_in 5", lines.front());
  EXPECT_EQ("p_mix_r 100", lines.back());
  std::error_code ignored;
  std::filesystem::remove(kDumpPath, ignored);
}

}  // namespace
}  // namespace qm::corvin
