// The limiter's plug-in object in process: the block mapping (host values, scaled where the core
// counts in 0..1, win over pending values), the monitor slots, and the dump of the DSP parameters.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "devices/amberlin/plugin/amberlin.h"
#include "framework/host/runtime_bridge.h"
#include "tests/framework/host/plugin_test_host.h"

namespace qm::amberlin {
namespace {

// Defined above kDumpNamed because namespace-scope objects in one file are initialised in the
// order they are written, and the path must exist before it is handed on.
const std::string kDumpPath = (std::filesystem::temp_directory_path() / "amberlin_plugin_test_dump.txt").string();
// Being an initialiser, the call runs before main and so before the fixture builds a plug-in. No
// test is running yet to check the result, so it is kept for the dump test to assert.
const bool kDumpNamed = test::NameDumpFile(kDumpPath);

class AmberlinPlugin : public test::PluginInProcess<Amberlin> {
 protected:
  // A fatal failure inside Start leaves only Start; the wrapper makes SetUp return as well, and
  // googletest then skips the test body.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Start(new Amberlin(kDescriptor, kParams, kDspParams))); }
};

TEST_F(AmberlinPlugin, DefaultsReachTheCoreScaledWhereItCountsInUnits) {
  Play(0.0, 512);
  const Params& p = plug->Dsp().params;
  EXPECT_DOUBLE_EQ(0.2, p.p_in);
  EXPECT_DOUBLE_EQ(0.6259, p.p_out);
  EXPECT_DOUBLE_EQ(0.2, p.p_inR);
  EXPECT_DOUBLE_EQ(0.6259, p.p_outR);
  EXPECT_EQ(1.0, p.p_link);
  EXPECT_EQ(1.0, p.p_mix);
  EXPECT_EQ(1.0, p.p_model);
  EXPECT_EQ(1.0, p.p_b4);
  EXPECT_EQ(1.0, p.p_b4R);
  EXPECT_EQ(0.0, p.p_b1 + p.p_b2 + p.p_b3 + p.p_b1R + p.p_b2R + p.p_b3R);
  EXPECT_EQ(1.0, p.p_clk);
  EXPECT_EQ(20.0, p.p_schp);
  EXPECT_EQ(5.0, p.p_rel);
  EXPECT_EQ(4.0, p.p_att);
}

TEST_F(AmberlinPlugin, EveryHostParameterFeedsItsDspParameter) {
  struct Row {
    int param;
    double Params::*field;
    // The first is in the host's units, the second is what the core must hold after a block: a mix
    // of 25 arrives as 0.25, a headroom of -7.5 unchanged.
    double value, dsp;
  };
  const Row rows[] = {
      {kStereoMode, &Params::p_ms, 1, 1},      {kStereoLink, &Params::p_link, 40, 0.4},
      {kModel, &Params::p_model, 2, 2},        {kMeter, &Params::p_meter, 3, 3},
      {kRatio4, &Params::p_b4, 0, 0},          {kRatio3, &Params::p_b3, 1, 1},
      {kRatio2, &Params::p_b2, 1, 1},          {kRatio1, &Params::p_b1, 1, 1},
      {kHeadroom, &Params::p_head, -7.5, -7.5}, {kSideThresh, &Params::p_sthr, 3.25, 3.25},
      {kMix, &Params::p_mix, 25, 0.25},        {kRelease, &Params::p_rel, 1.5, 1.5},
      {kAttack, &Params::p_att, 0.25, 0.25},   {kOutput, &Params::p_out, 75, 0.75},
      {kInput, &Params::p_in, 50, 0.5},        {kOutTrim, &Params::p_otr, 6, 6},
      {kInTrim, &Params::p_itr, -3, -3},       {kStripLink, &Params::p_clk, 0, 0},
      {kRatio4R, &Params::p_b4R, 0, 0},        {kRatio3R, &Params::p_b3R, 1, 1},
      {kRatio2R, &Params::p_b2R, 1, 1},        {kRatio1R, &Params::p_b1R, 1, 1},
      {kReleaseR, &Params::p_relR, 6.5, 6.5},  {kAttackR, &Params::p_attR, 2, 2},
      {kOutputR, &Params::p_outR, 10, 0.1},    {kInputR, &Params::p_inR, 90, 0.9},
      {kScHpf, &Params::p_schp, 250, 250},
  };
  // A parameter added to the plug-in without a row here stops the build.
  static_assert(std::size(rows) == kNumParams);
  for (const Row& row : rows) {
    // One plug-in serves the whole table, so the values of earlier rows stay set while later rows
    // are checked.
    plug->GetParam(row.param)->Set(row.value);
    Play(0.0, 512);
    EXPECT_DOUBLE_EQ(row.dsp, plug->Dsp().params.*row.field) << kParams[row.param].name;
  }
}

TEST_F(AmberlinPlugin, HostValuesOverwritePendingValuesInEveryBlock) {
  // Both values differ from the host's defaults, so if the block let them stand the core would
  // hold 0.3 and 0.9 instead of 1 and 0.2.
  ASSERT_TRUE(plug->Runtime()->Heap().Eval("__genSet('p_link', 0.3); __genSet('p_in', 0.9);"));
  Play(0.0, 512);
  EXPECT_EQ(1.0, plug->Dsp().params.p_link);
  EXPECT_DOUBLE_EQ(0.2, plug->Dsp().params.p_in);
}

TEST_F(AmberlinPlugin, MonitorSlotsHoldTheMetersAndLamps) {
  plug->GetParam(kInput)->Set(60.0);
  Play(0.1, 48000);
  EXPECT_LT(plug->MonitorValue(2), 0.9);  // meter 1 needle swung down from its rest at 1
  EXPECT_GT(plug->MonitorValue(3), 3.0);  // gain reduction, dB
  // The lamp has to be dark here, or the check after the next block would not show that 1.2 lit
  // it.
  EXPECT_EQ(0.0, plug->MonitorValue(5));
  Play(1.2, 512);
  EXPECT_EQ(1.0, plug->MonitorValue(5));  // input clip lamp
}

TEST_F(AmberlinPlugin, TheDumpListsTheDspParametersInTableOrder) {
  ASSERT_TRUE(kDumpNamed);
  // A call to Play before this would put the host's 0.2 in the first line in place of 0.5.
  plug->OnIdle();
  const std::vector<std::string> lines = test::TakeDumpLines(kDumpPath);
  // Fatal, because front and back of an empty vector are undefined.
  ASSERT_EQ(27u, lines.size());
  EXPECT_EQ("p_in 0.5", lines.front());  // the core's own value until the first block
  EXPECT_EQ("p_schp 20", lines.back());
}

}  // namespace
}  // namespace qm::amberlin
