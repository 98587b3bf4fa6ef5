// The levelling amplifier's patch in a real runtime over a host that records every request:
// start-up, host values reaching the core, both strips and the controllers, panel gestures, the
// strip controllers' views, the unlink copy and its hold until the device is ready, restores,
// and the meters and lamps.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devices/lumisk/plugin/lumisk.h"
#include "embedded/lumisk_patch.h"
#include "framework/host/idle_pass.h"
#include "tests/framework/host/patch_test_host.h"
#include "tests/framework/host/runtime_test_support.h"

namespace qm::lumisk {
namespace {

using testing::FakeParam;
using testing::PlayedPatch;
using testing::ScriptErrorLog;
using Log = std::vector<std::string>;

constexpr int kUiGain = 1, kUiMeterSelector = 3, kUiTab = 15, kUiGainB = 16, kUiSthr = 22, kUiHpf = 23;
constexpr int kStrip2 = kStripUi;
constexpr int kDspLink = 0, kDspGain = 3, kDspMode = 4;

std::vector<FakeParam> FakeParams() {
  return testing::FakeParamsOf(kParams);
}
std::vector<double> Defaults() { return testing::DefaultsOf(kParams); }

class LumiskPatch : public testing::PatchTest {
 protected:
  void SetUp() override {
    testing::SetFakeClockMs(1000.0);
    ASSERT_NO_FATAL_FAILURE(Play(embedded::lumisk_patch::patch_json, FakeParams(), kDspParamNames));
  }

  // The 1.5 s after which the patch tells both controllers the device is ready.
  void PassTheLoad() {
    testing::SetFakeClockMs(2600.0);
    played.runtime->Tick();
    Take();
  }
  void Panel(int ui, const char* json) { played.runtime->JsuiOutlet(ui, json); }
  static bool Has(const Log& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
  }
};

TEST(LumiskPatchDocument, LoadsWholeWithoutAnError) {
  EXPECT_EQ(testing::PatchLoadErrors(embedded::lumisk_patch::patch_json, FakeParams(), kDspParamNames), Log{});
}

TEST_F(LumiskPatch, StartSendsEveryValueEditsNothingAndShowsSliceA) {
  EXPECT_EQ(HostEdits(startLog), Log{});
  for (int slot = 0; slot < kNumDspParams; ++slot)
    EXPECT_EQ(ParamSlot(Params{}, slot), played.host->PendingDsp(slot)) << kDspParamNames[slot];
  EXPECT_TRUE(Has(startLog, "show uiA_gain 1"));
  EXPECT_TRUE(Has(startLog, "show uiB_gain 0"));
  EXPECT_TRUE(Has(startLog, "show ~B:uiA_gain 1"));  // linked: strip 2 shows slice A's copies
  EXPECT_TRUE(Has(startLog, "show ~B:uiB_gain 0"));
  EXPECT_TRUE(Has(startLog, "ui 15 state [0,1,0]"));
  EXPECT_TRUE(Has(startLog, "ui 39 state [0,1,0]"));
  EXPECT_TRUE(Has(startLog, "ui 22 disable [1]"));  // L/R: the side threshold has no effect
  EXPECT_TRUE(Has(startLog, "ui 0 sthroff [1]"));
  EXPECT_NE(played.runtime->JsuiHistory(kUiGain).find(R"(["val",[0.2]])"), std::string::npos);
  EXPECT_NE(played.runtime->JsuiHistory(kUiHpf).find("[0.01277"), std::string::npos)
      << played.runtime->JsuiHistory(kUiHpf);  // the cube root of 0.001 / 480: "OFF"
}

TEST_F(LumiskPatch, AGainGestureReachesTheHostCoreControllersAndBothStrips) {
  Panel(kUiGain, "[0.37]");
  const Log log = Take();
  EXPECT_EQ(HostEdits(log), Log{"value 6 37"});
  EXPECT_EQ(Only(log, "ui "), (Log{"ui 1 val [0.37]", "ui 25 val [0.37]"}));
  EXPECT_EQ(Only(log, "dsp "), Log{"dsp 3 37"});
  // The meter selector settles on whole steps; the needles and dials learn the mode.
  Panel(kUiMeterSelector, "[0.3]");
  const Log meter = Take();
  EXPECT_EQ(HostEdits(meter), Log{"value 1 1"});
  EXPECT_TRUE(Has(meter, "ui 3 val [0.5]"));
  EXPECT_EQ(Sorted(Only(meter, "ui 9 ")), Log{"ui 9 mode [1]"});
  EXPECT_EQ(Sorted(Only(meter, "ui 33 ")), Log{"ui 33 mode [1]"});
  // Slope reaches the core counted from 1; SC HPF comes back cubed.
  Panel(4, "[1]");
  EXPECT_TRUE(Has(Take(), "dsp 4 2"));
  Panel(kUiHpf, "[0.5]");
  EXPECT_EQ(HostEdits(Take()), Log{"value 19 80"});
  (void)kDspGain, (void)kDspMode;
}

TEST_F(LumiskPatch, UnlinkingCopiesSliceAOnceReadyAndShowsSliceBInStrip2) {
  FromHost(kGain, 33);
  FromHost(kSlope, 1);
  FromHost(kInTrim, -4.5);
  PassTheLoad();
  Panel(kUiTab, R"("linkclick")");
  const Log log = Take();
  // Both controllers copy the same values.
  const Log copy{"value 12 33", "value 13 50", "value 14 1", "value 15 0", "value 16 -4.5", "value 17 0"};
  Log expected{"value 10 0"};
  for (int k = 0; k < 2; ++k) expected.insert(expected.end(), copy.begin(), copy.end());
  EXPECT_EQ(HostEdits(log), expected);
  EXPECT_TRUE(Has(log, "dsp 0 0"));
  EXPECT_TRUE(Has(log, "show ~B:uiB_gain 1"));
  EXPECT_TRUE(Has(log, "show ~B:uiA_gain 0"));
  EXPECT_TRUE(Has(log, "show uiA_gain 1"));  // strip 1 always shows slice A
  EXPECT_TRUE(Has(log, "ui 39 state [1,0,0]"));
  // Strip 2's gain knob now edits slice B; relinking copies nothing back.
  Panel(kUiGainB + kStrip2, "[0.7]");
  EXPECT_EQ(HostEdits(Take()), Log{"value 12 70"});
  Panel(kUiTab + kStrip2, R"("linkclick")");
  EXPECT_EQ(HostEdits(Take()), Log{"value 10 1"});
  EXPECT_EQ(70, played.host->Value(kGainB));
}

TEST_F(LumiskPatch, UnlinkingBeforeReadyLeavesSliceB) {
  FromHost(kGainB, 61);
  Take();
  FromHost(kLinkLR, 0);
  const Log log = Take();
  EXPECT_EQ(HostEdits(log), Log{});
  EXPECT_TRUE(Has(log, "dsp 0 0"));
}

// Each stereo mode keeps its own link; the LINK button toggles the current one.
TEST_F(LumiskPatch, MidSideHasItsOwnLinkAndTurnsTheSideThresholdOn) {
  PassTheLoad();
  FromHost(kGain, 44);
  FromHost(kStereo, 1);
  Log log = Take();
  EXPECT_TRUE(Has(log, "value 12 44"));  // Link M/S is off: unlinked by the mode change
  EXPECT_TRUE(Has(log, "ui 22 disable [0]"));
  EXPECT_TRUE(Has(log, "ui 0 sthroff [0]"));
  EXPECT_TRUE(Has(log, "ui 15 state [0,0,1]"));
  // The controller hears the mode before the core does, so its link goes out first.
  const auto link = std::find(log.begin(), log.end(), "dsp 0 0");
  const auto mode = std::find(log.begin(), log.end(), "dsp 8 1");
  ASSERT_NE(link, log.end());
  EXPECT_LT(link, mode);
  Panel(kUiTab, R"("linkclick")");
  EXPECT_EQ(HostEdits(Take()), Log{"value 11 1"});
  EXPECT_EQ(1, played.host->Value(kLinkLR));
  // A tab click never switches a strip's slice.
  Panel(kUiTab, R"([["tab", 1]])");
  EXPECT_TRUE(Has(Take(), "ui 15 state [0,1,1]"));
  (void)kUiSthr, (void)kDspLink;
}

// A restore long after load that unlinks, or selects M/S, keeps the saved slice B.
TEST_F(LumiskPatch, ARestoreKeepsTheSavedSliceB) {
  PassTheLoad();
  IdlePass pass(*played.runtime, {}, nullptr);
  pass.SetDumpPath("");
  pass.Run();
  Take();
  for (const bool midSide : {false, true}) {
    std::vector<double> saved = Defaults();
    saved[kGain] = 70, saved[kPeakReduction] = 10;
    saved[kGainB] = 5, saved[kPeakReductionB] = 90, saved[kSlopeB] = 1, saved[kEmphasisB] = -3;
    saved[kInTrimB] = 6, saved[kOutTrimB] = -2;
    if (midSide)
      saved[kStereo] = 1;
    else
      saved[kLinkLR] = 0;
    played.host->Restore(saved);
    pass.Run();
    EXPECT_EQ(HostEdits(Take()), Log{}) << midSide;
    for (int i = 0; i < kNumParams; ++i) EXPECT_EQ(saved[static_cast<size_t>(i)], played.host->Value(i)) << i;
    // Back to the linked defaults for the next round.
    played.host->Restore(Defaults());
    pass.Run();
    Take();
  }
}

TEST_F(LumiskPatch, MonitorValuesDriveTheMetersAndLamps) {
  struct Row {
    const char* node;
    double value;
    Log expected;
  };
  const Row rows[] = {
      {"obj-52", 4.5, {"ui 9 gr [4.5]", "ui 8 gr [4.5]"}},
      {"obj-52~B", 2, {"ui 33 gr [2]", "ui 32 gr [2]"}},
      {"obj-53", -12, {"ui 9 lvl [-12]", "ui 8 lvl [-12]"}},
      {"obj-53~B", -20, {"ui 33 lvl [-20]", "ui 32 lvl [-20]"}},
      {"obj-clipsnap", 3, {"ui 11 clip [3]", "ui 35 clip [3]"}},
      {"obj-clipsnapin", 1, {"ui 12 clip [1]", "ui 36 clip [1]"}},
  };
  for (const Row& row : rows) {
    played.runtime->Snapshot(row.node, row.value);
    EXPECT_EQ(Sorted(Take()), Sorted(row.expected)) << row.node;
  }
  FromHost(kPower, 0);
  EXPECT_TRUE(Has(Take(), "ui 8 lit [0]"));
}

}  // namespace
}  // namespace qm::lumisk
