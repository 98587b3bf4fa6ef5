// The plug-in object in process, for what the binary interface does not show: pending values
// land in the record by name, the monitor slots, and when the silence sleep may set in.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "devices/pellan/plugin/pellan.h"

namespace qm::pellan {
namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

class PellanPlugin : public ::testing::Test {
 protected:
  void SetUp() override {
    plug = new Pellan(kDescriptor, kParams, kDspParams);
    ASSERT_TRUE(plug->Started());
    vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample64, kBlock, kRate};
    plug->setupProcessing(setup);
    plug->setActive(1);
  }
  void TearDown() override { plug->release(); }

  // Blocks of a 1 kHz tone of the given peak (0: silence) on both inputs.
  void Blocks(int count, double peak = 0.0) {
    std::vector<double> in(kBlock), outL(kBlock), outR(kBlock);
    for (int b = 0; b < count; ++b, mFrame += kBlock) {
      for (int n = 0; n < kBlock; ++n)
        in[n] = peak * std::sin(2.0 * std::numbers::pi * 1000.0 * static_cast<double>(mFrame + n) / kRate);
      double* inputs[2] = {in.data(), in.data()};
      double* outputs[2] = {outL.data(), outR.data()};
      vst3::AudioBusBuffers inBus{}, outBus{};
      inBus.numChannels = 2, outBus.numChannels = 2;
      inBus.channelBuffers64 = inputs, outBus.channelBuffers64 = outputs;
      vst3::ProcessData data{};
      data.symbolicSampleSize = vst3::kSample64;
      data.numSamples = kBlock;
      data.numInputs = 1, data.numOutputs = 1;
      data.inputs = &inBus, data.outputs = &outBus;
      ASSERT_EQ(vst3::kResultOk, plug->process(data));
    }
  }
  int BlocksOf(double seconds) { return static_cast<int>(seconds * kRate / kBlock) + 1; }

  Pellan* plug = nullptr;
  long mFrame = 0;
};

// Slot 0 of the name table is `active`, seventeenth in the record; no host value overwrites it.
TEST_F(PellanPlugin, PendingValuesLandInTheRecordByName) {
  plug->SetPendingDspValue(0, 0.0);
  plug->SetPendingDspValue(3, 0.8);  // ratL, which the host value then overrides
  Blocks(1);
  EXPECT_EQ(0.0, plug->Dsp().params.active);
  EXPECT_EQ(0.5, plug->Dsp().params.ratL);
  EXPECT_EQ(0.0, plug->Dsp().params.thrL);
  plug->GetParam(kCompressionL)->Set(37);
  Blocks(1);
  EXPECT_DOUBLE_EQ(0.37, plug->Dsp().params.ratL);
}

// A hot tone lights the input clip lamp and the threshold lamps; the needles show gain change.
TEST_F(PellanPlugin, MonitorSlotsHoldTheLastSampleOfEachOutput) {
  ASSERT_EQ(9, plug->NumDspOutputs());
  Blocks(BlocksOf(1.0), 0.999);
  EXPECT_GT(plug->MonitorValue(4), 0.5);  // channel 1 above its threshold
  EXPECT_GT(plug->MonitorValue(5), 0.5);
  EXPECT_GT(plug->MonitorValue(6), 1.0);  // dB of gain reduction
  EXPECT_GT(plug->MonitorValue(2), 0.0);
  Blocks(BlocksOf(3.0));
  EXPECT_LT(plug->MonitorValue(4), 0.1);
}

TEST_F(PellanPlugin, SleepsAfterSilenceButNotWhileNoiseIsOn) {
  Blocks(BlocksOf(0.5), 0.3);
  Blocks(BlocksOf(8.0));
  EXPECT_TRUE(plug->Asleep());
  Blocks(1, 0.3);
  EXPECT_FALSE(plug->Asleep());

  plug->GetParam(kNoise)->Set(50);
  Blocks(BlocksOf(10.0));
  EXPECT_FALSE(plug->Asleep());
}

}  // namespace
}  // namespace qm::pellan
