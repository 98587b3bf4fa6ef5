// The compressor's plug-in object in process: the block mapping (host values win over pending
// values), the monitor slots, and the idle pass's dump of the DSP parameters.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "devices/corvin/plugin/corvin.h"
#include "framework/host/runtime_bridge.h"
#include "tests/framework/host/plugin_test_host.h"

namespace qm::corvin {
namespace {

// The dump file is named once per process, before the first idle pass.
const std::string kDumpPath = (std::filesystem::temp_directory_path() / "corvin_plugin_test_dump.txt").string();
const bool kDumpNamed = test::NameDumpFile(kDumpPath);

class CorvinPlugin : public test::PluginInProcess<Corvin> {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Start(new Corvin(kDescriptor, kParams, kDspParams))); }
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
  const std::vector<std::string> lines = test::TakeDumpLines(kDumpPath);
  ASSERT_EQ(27u, lines.size());
  EXPECT_EQ("p_in 5", lines.front());
  EXPECT_EQ("p_mix_r 100", lines.back());
}

}  // namespace
}  // namespace qm::corvin
