// The plug-in object in process, for what the binary interface does not show: pending values
// land in the record by name, the monitor slots, and when the silence sleep may set in.

#include <gtest/gtest.h>

#include <vector>

#include "devices/pellan/plugin/pellan.h"
#include "tests/framework/host/plugin_test_host.h"

namespace qm::pellan {
namespace {

constexpr int kBlock = 512;

class PellanPlugin : public test::PluginInProcess<Pellan> {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Start(new Pellan(kDescriptor, kParams, kDspParams))); }
  int BlocksOf(double seconds) { return static_cast<int>(seconds * kRate / kBlock) + 1; }
};

// Slot 0 of the name table is `active`, seventeenth in the record; no host value overwrites it.
TEST_F(PellanPlugin, PendingValuesLandInTheRecordByName) {
  plug->SetPendingDspValue(0, 0.0);
  plug->SetPendingDspValue(3, 0.8);  // ratL, which the host value then overrides
  Blocks(1, kBlock);
  EXPECT_EQ(0.0, plug->Dsp().params.active);
  EXPECT_EQ(0.5, plug->Dsp().params.ratL);
  EXPECT_EQ(0.0, plug->Dsp().params.thrL);
  plug->GetParam(kCompressionL)->Set(37);
  Blocks(1, kBlock);
  EXPECT_DOUBLE_EQ(0.37, plug->Dsp().params.ratL);
}

// A hot tone lights the input clip lamp and the threshold lamps; the needles show gain change.
TEST_F(PellanPlugin, MonitorSlotsHoldTheLastSampleOfEachOutput) {
  ASSERT_EQ(9, plug->NumDspOutputs());
  Blocks(BlocksOf(1.0), kBlock, 0.999);
  EXPECT_GT(plug->MonitorValue(4), 0.5);  // channel 1 above its threshold
  EXPECT_GT(plug->MonitorValue(5), 0.5);
  EXPECT_GT(plug->MonitorValue(6), 1.0);  // dB of gain reduction
  EXPECT_GT(plug->MonitorValue(2), 0.0);
  Blocks(BlocksOf(3.0), kBlock);
  EXPECT_LT(plug->MonitorValue(4), 0.1);
}

TEST_F(PellanPlugin, SleepsAfterSilenceButNotWhileNoiseIsOn) {
  Blocks(BlocksOf(0.5), kBlock, 0.3);
  Blocks(BlocksOf(8.0), kBlock);
  EXPECT_TRUE(plug->Asleep());
  Blocks(1, kBlock, 0.3);
  EXPECT_FALSE(plug->Asleep());

  plug->GetParam(kNoise)->Set(50);
  Blocks(BlocksOf(10.0), kBlock);
  EXPECT_FALSE(plug->Asleep());
}

}  // namespace
}  // namespace qm::pellan
