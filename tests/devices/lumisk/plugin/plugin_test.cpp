// The levelling amplifier's plug-in object in process: the block mapping (the slopes counted
// from 1, the link from the host's links, host values over pending values), the view mode, the
// monitor slots and the dump of the DSP parameters.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "devices/lumisk/plugin/lumisk.h"
#include "framework/host/runtime_bridge.h"

namespace qm::lumisk {
namespace {

constexpr double kRate = 48000.0;

// The dump file is named once per process, before the first idle pass.
const std::string kDumpPath = (std::filesystem::temp_directory_path() / "lumisk_plugin_test_dump.txt").string();
const bool kDumpNamed = [] {
#if defined(_WIN32)
  return _putenv_s("QM_GENDUMP", kDumpPath.c_str()) == 0;
#else
  return setenv("QM_GENDUMP", kDumpPath.c_str(), 1) == 0;
#endif
}();

class LumiskPlugin : public ::testing::Test {
 protected:
  void SetUp() override {
    plug = new Lumisk();
    ASSERT_TRUE(plug->Started());
    vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample64, 512, kRate};
    plug->setupProcessing(setup);
    plug->setActive(1);
  }
  void TearDown() override { plug->release(); }

  // Blocks of 512 frames of a 1 kHz sine on both inputs (amplitude 0: silence).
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
  void Set(int index, double value) { plug->GetParam(index)->Set(value); }
  void GenSet(const char* name, double value) {
    ASSERT_TRUE(plug->Runtime()->Heap().Eval(std::string("__genSet('") + name + "', " + std::to_string(value) + ");"));
  }

  Lumisk* plug = nullptr;
};

TEST_F(LumiskPlugin, SlopesCountFromOneWhateverThePatchSent) {
  Set(kSlope, 1.0);
  GenSet("mode", 1.0);
  GenSet("modeb", 2.0);
  GenSet("peak", 3.0);
  Play(0.0, 512);
  EXPECT_EQ(2.0, plug->Dsp().params.mode);
  EXPECT_EQ(1.0, plug->Dsp().params.modeb);
  EXPECT_EQ(50.0, plug->Dsp().params.peak);
  Play(0.0, 512);
  EXPECT_EQ(2.0, plug->Dsp().params.mode);
}

// The core's link is the link of the current stereo mode in every block, over any sent value.
TEST_F(LumiskPlugin, TheCoreLinkFollowsTheLinkOfTheStereoMode) {
  struct Case {
    double stereo, linkLR, linkMS, link;
  };
  const Case cases[] = {{0, 1, 0, 1}, {0, 0, 1, 0}, {1, 1, 0, 0}, {1, 0, 1, 1}};
  for (const Case& c : cases) {
    Set(kStereo, c.stereo), Set(kLinkLR, c.linkLR), Set(kLinkMS, c.linkMS);
    GenSet("link", 1.0 - c.link);
    Play(0.0, 512);
    EXPECT_EQ(c.link, plug->Dsp().params.link) << c.stereo << c.linkLR << c.linkMS;
  }
  // "vusel" has no host parameter: the latest sent value stays.
  GenSet("vusel", 1.0);
  Play(0.0, 1024);
  EXPECT_EQ(1.0, plug->Dsp().params.vusel);
}

TEST_F(LumiskPlugin, MonitorSlotsHoldTheMetersAfterABlock) {
  Play(std::pow(10.0, -6.0 / 20.0), 48000 * 4);
  EXPECT_NEAR(12.90, plug->MonitorValue(6), 0.005);
  EXPECT_NEAR(12.90, plug->MonitorValue(8), 0.005);
  EXPECT_EQ(0.0, plug->MonitorValue(4));
}

TEST_F(LumiskPlugin, TheDumpListsTheDspParametersInStateOrder) {
  ASSERT_TRUE(kDumpNamed);
  plug->OnIdle();
  std::vector<std::string> lines;
  {
    std::ifstream dump(kDumpPath);
    for (std::string line; std::getline(dump, line);) lines.push_back(line);
  }
  ASSERT_EQ(19u, lines.size());
  EXPECT_EQ("peak 50", lines.front());
  EXPECT_EQ("link 1", lines[15]);
  EXPECT_EQ("schpf 20", lines.back());
  std::error_code ignored;
  std::filesystem::remove(kDumpPath, ignored);
}

}  // namespace
}  // namespace qm::lumisk
