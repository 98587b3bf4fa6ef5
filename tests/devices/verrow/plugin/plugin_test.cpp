// The plug-in object: each host parameter reaches its own DSP parameter unscaled and wins over
// the patch, `armed` comes from the patch alone, the dump follows the engine record, and the
// silence sleep waits until the engine has taken up a change.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "devices/verrow/plugin/verrow.h"
#include "tests/framework/host/plugin_test_host.h"

namespace qm::verrow {
namespace {

class VerrowPlugin : public test::PluginInProcess<Verrow> {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Start(new Verrow(kDescriptor, kParams, kDspParams))); }
};

TEST_F(VerrowPlugin, EveryHostParameterFeedsItsDspParameterUnscaled) {
  struct Row {
    int param;
    double Params::*field;
    double value;
  };
  const Row rows[kNumParams] = {
      {kInputGain, &Params::in_gain, -7.5},      {kLfFrequency, &Params::lf_freq, 2.5},
      {kLfBoost, &Params::lf_boost, 3.25},       {kLfAtten, &Params::lf_atten, 9},
      {kHfFrequency, &Params::hf_freq, 6},       {kHfBandwidth, &Params::hf_bw, 0.5},
      {kHfBoost, &Params::hf_boost, 7},          {kHfAttenFrequency, &Params::hfa_freq, 0},
      {kHfAtten, &Params::hf_atten, 1.5},        {kOutputGain, &Params::out_gain, 19},
      {kValveStage, &Params::valve, 0.3},        {kMeLowFreq, &Params::me_low_freq, 4},
      {kMeLowPeak, &Params::me_low_peak, 2},     {kMeMidFreq, &Params::me_mid_freq, 10},
      {kMeMidDip, &Params::me_mid_dip, 8},       {kMeHighFreq, &Params::me_high_freq, 0.7},
      {kMeHighPeak, &Params::me_high_peak, 6.5}, {kMeOutputGain, &Params::me_out_gain, -9},
      {kMeIn, &Params::me_in, 0},                {kPeIn, &Params::pe_in, 0.6},
  };
  for (const Row& row : rows) {
    plug->GetParam(row.param)->Set(row.value);
    Blocks(1, 16);
    EXPECT_EQ(row.value, plug->Dsp().params.*row.field) << kParams[row.param].name;
  }
}

TEST_F(VerrowPlugin, HostValuesWinOverThePatchAndArmedKeepsThePatchsValue) {
  Blocks(1, 16);
  EXPECT_EQ(1.0, plug->Dsp().params.armed);  // "armed 1" at load
  const char* const* slots = plug->GenParamNames();
  for (int slot = 0; slots[slot]; ++slot) {
    if (std::string(slots[slot]) == "lf_boost") plug->SetPendingDspValue(slot, 7.0);
    if (std::string(slots[slot]) == "armed") plug->SetPendingDspValue(slot, 0.0);
  }
  Blocks(1, 16);
  EXPECT_EQ(0.0, plug->Dsp().params.lf_boost);
  EXPECT_EQ(0.0, plug->Dsp().params.armed);
}

TEST_F(VerrowPlugin, DumpListsTheEngineRecordWithArmedTwelfth) {
  const std::string path = ::testing::TempDir() + "verrow_dump.txt";
  ASSERT_TRUE(test::NameDumpFile(path));
  plug->GetParam(kLfBoost)->Set(4.5);
  Blocks(1, 16);
  plug->OnIdle();
  test::ClearDumpFile();
  const std::vector<std::string> lines = test::TakeDumpLines(path);
  ASSERT_EQ(21u, lines.size());
  EXPECT_EQ("lf_freq 3", lines[0]);
  EXPECT_EQ("lf_boost 4.5", lines[1]);
  EXPECT_EQ("armed 1", lines[11]);
  EXPECT_EQ("me_low_freq 2", lines[12]);
  EXPECT_EQ("pe_in 1", lines[20]);
}

// A change in silence wakes the engine; with short blocks the captured state stands still until
// the 8 ms control clock takes the change up, and the device must not fall asleep meanwhile:
// otherwise the tone that follows starts at the old gain.
TEST_F(VerrowPlugin, DoesNotSleepBeforeAChangeIsTakenUp) {
  Blocks(3 * 48000 / 16, 16);
  ASSERT_TRUE(plug->Asleep());
  plug->GetParam(kOutputGain)->Set(-20.0);
  for (int b = 0; b < 3 * 48000 / 16; ++b) {
    Blocks(1, 16);
    EXPECT_FALSE(plug->Asleep() && plug->Dsp().TakingUpChange()) << "block " << b;
  }
  EXPECT_TRUE(plug->Asleep());
  left.clear();
  Blocks(48, 16, 0.5);  // 16 ms of tone
  double peak = 0.0;
  for (double x : left) peak = std::max(peak, std::fabs(x));
  EXPECT_LT(peak, 0.5 * 0.1 * 1.05);  // 20 dB down from the first sample on
}

}  // namespace
}  // namespace qm::verrow
