// The levelling amplifier's plug-in object in process: the block mapping (the slopes counted
// from 1, the link from the host's links, host values over pending values), the view mode, the
// monitor slots and the dump of the DSP parameters.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "devices/lumisk/plugin/lumisk.h"
#include "framework/host/runtime_bridge.h"
#include "tests/framework/host/plugin_test_host.h"

namespace qm::lumisk {
namespace {

// The dump file is named once per process, before the first idle pass.
const std::string kDumpPath = (std::filesystem::temp_directory_path() / "lumisk_plugin_test_dump.txt").string();
const bool kDumpNamed = test::NameDumpFile(kDumpPath);

class LumiskPlugin : public test::PluginInProcess<Lumisk> {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Start(new Lumisk())); }
  void Set(int index, double value) { plug->GetParam(index)->Set(value); }
  void GenSet(const char* name, double value) {
    ASSERT_TRUE(plug->Runtime()->Heap().Eval(std::string("__genSet('") + name + "', " + std::to_string(value) + ");"));
  }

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
  const std::vector<std::string> lines = test::TakeDumpLines(kDumpPath);
  ASSERT_EQ(19u, lines.size());
  EXPECT_EQ("peak 50", lines.front());
  EXPECT_EQ("link 1", lines[15]);
  EXPECT_EQ("schpf 20", lines.back());
}

}  // namespace
}  // namespace qm::lumisk
