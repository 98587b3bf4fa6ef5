// The plug-in object in process: its block mapping into the DSP core, its silence sleep and its
// dump names.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "devices/tessaly/plugin/tessaly.h"
#include "framework/host/runtime_bridge.h"
#include "tests/framework/host/plugin_test_host.h"

namespace qm::tessaly {
namespace {

class TessalyPlugin : public test::PluginInProcess<Tessaly> {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Start(new Tessaly())); }

  // `frames` frames of `amplitude` x a 1 kHz sine (0: silence) in blocks of `block`; returns the
  // output peak.
  double Run(int frames, int block, double amplitude = 0.0) {
    left.clear();
    right.clear();
    Blocks((frames + block - 1) / block, block, amplitude);
    double peak = 0.0;
    for (size_t i = 0; i < left.size(); ++i) peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
    return peak;
  }
};

TEST_F(TessalyPlugin, EveryHostValueReachesItsDspParameterUnchanged) {
  plug->GetParam(kHq)->Set(2.0);
  plug->GetParam(kSectionParamCount + kScFreq)->Set(1234.5);
  plug->GetParam(kWidth)->Set(37.0);
  Run(64, 64);
  EXPECT_EQ(2.0, plug->Dsp().params.p_hq);
  EXPECT_EQ(1234.5, plug->Dsp().params.p_mf_b);
  EXPECT_EQ(37.0, plug->Dsp().params.p_width);
  // "Link" and "Advanced" have no DSP parameter: the patch's messages for them go nowhere.
  const Params before = plug->Dsp().params;
  plug->GetParam(kLink)->Set(0.0);
  plug->GetParam(kAdvanced)->Set(0.0);
  plug->OnIdle();
  Run(64, 64);
  EXPECT_EQ(0, std::memcmp(&before, &plug->Dsp().params, sizeof(Params)));
}

// Sleep needs a settled capture; the flush counter cycles whatever the block length, so it must
// not keep a core awake whose blocks are not multiples of 64 frames.
TEST_F(TessalyPlugin, SleepsThroughSilenceAtAnyBlockLengthAndWakesOnLinkOrSound) {
  // Seconds of silence until the core sleeps, at most `limit`.
  const auto secondsToSleep = [this](int block, double limit) {
    int frames = 0;
    while (!plug->Asleep() && frames < limit * 48000) frames += block, Run(block, block);
    return frames / 48000.0;
  };
  for (int block : {64, 100, 37}) {
    Run(48000, block, 0.5);
    EXPECT_FALSE(plug->Asleep()) << block;
    const double seconds = secondsToSleep(block, 90.0);
    EXPECT_GT(seconds, 2.0) << block;
    EXPECT_LT(seconds, 90.0) << block;
    EXPECT_EQ(0.0, Run(block * 4, block)) << block;

    plug->GetParam(kLink)->Set(plug->GetParam(kLink)->Value() > 0.5 ? 0.0 : 1.0);
    Run(block, block);
    EXPECT_FALSE(plug->Asleep()) << block;
    EXPECT_LT(secondsToSleep(block, 10.0), 10.0) << block;
    EXPECT_GT(Run(block * 4, block, 0.5), 0.0) << block;
    EXPECT_FALSE(plug->Asleep()) << block;
  }
}

TEST(TessalyDisplays, GainsAndFrequencies) {
  struct Case {
    void (*format)(double, std::string&);
    double value;
    const char* text;
  };
  const Case cases[] = {{FormatDb, 10.0, "10.0 dB"},  {FormatDb, -0.04, "-0.0 dB"},  {FormatHz, 10.0, "10.0 Hz"},
                        {FormatHz, 999.9, "999.9 Hz"}, {FormatHz, 999.96, "1000.0 Hz"}, {FormatHz, 1000.0, "1.00 kHz"},
                        {FormatHz, 2500.0, "2.50 kHz"}, {FormatHz, 20000.0, "20.00 kHz"}};
  for (const Case& c : cases) {
    std::string text;
    c.format(c.value, text);
    EXPECT_EQ(c.text, text) << c.value;
  }
}

// The needles of both sections reach their meters through the snapshot routes on every pass.
TEST_F(TessalyPlugin, TheMetersHearTheGainReductionNeedles) {
  Run(48000, 512, 0.5);
  plug->OnIdle();
  for (int ui : {1, 2}) {
    const std::string history = plug->Runtime()->JsuiHistory(ui);
    const size_t at = history.find("[\"pos\",[");
    ASSERT_NE(std::string::npos, at) << history;
    EXPECT_LT(std::stod(history.substr(at + 8)), -1.0) << history;
  }
  EXPECT_LT(plug->MonitorValue(2), -1.0);
}

TEST_F(TessalyPlugin, TheDumpListsTheFiftyOneDspParameters) {
  const char* const* names = plug->GenParamNames();
  int n = 0;
  while (names[n]) ++n;
  ASSERT_EQ(51, n);
  EXPECT_STREQ("p_thr_a", names[0]);
  EXPECT_STREQ("p_thr_b", names[21]);
  EXPECT_STREQ("p_byp", names[50]);
}

}  // namespace
}  // namespace qm::tessaly
