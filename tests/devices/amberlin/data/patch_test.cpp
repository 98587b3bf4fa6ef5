// The limiter's patch in a real runtime over a host that records every request: start-up, host
// values reaching the core and the panel as positions, panel gestures back to parameters, the
// unlink copy and the link reset with their load-time hold, restores, and the meters.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devices/amberlin/plugin/amberlin.h"
#include "embedded/amberlin_patch.h"
#include "framework/host/idle_pass.h"
#include "tests/framework/host/patch_test_host.h"
#include "tests/framework/host/runtime_test_support.h"

namespace qm::amberlin {
namespace {

using testing::FakeParam;
using Log = std::vector<std::string>;

// Panel ui indexes of the first strip; the second strip's are 20 more.
constexpr int kUiPlate = 0, kUiVu = 1, kUiInput = 2, kUiModel = 6, kUiLink = 8, kUiStereo = 9, kUiSthr = 10,
              kUiSchpf = 12, kUiRatio = 13, kUiMeter = 14, kUiInLamp = 17, kUiKeys = 19, kStrip2 = 20;

std::vector<FakeParam> FakeParams() { return testing::FakeParamsOf(kParams); }

std::vector<double> Defaults() { return testing::DefaultsOf(kParams); }

class AmberlinPatch : public testing::PatchTest {
 protected:
  void SetUp() override {
    testing::SetFakeClockMs(1000.0);
    ASSERT_NO_FATAL_FAILURE(Play(embedded::amberlin_patch::patch_json, FakeParams(), kDspParamNames));
  }

  // The quarter second after load, after which the strip rules may fire.
  void PassTheLoadHold() {
    testing::SetFakeClockMs(1300.0);
    played.runtime->Tick();
    Take();
  }
  void Panel(int ui, const char* json) {
    played.host->BeginGesture();
    played.runtime->JsuiOutlet(ui, json);
    played.host->EndGesture();
  }
};

TEST(AmberlinPatchDocument, LoadsWholeWithoutAnError) {
  EXPECT_EQ(testing::PatchLoadErrors(embedded::amberlin_patch::patch_json, FakeParams(), kDspParamNames), Log{});
}

TEST_F(AmberlinPatch, StartSetsEveryDspParameterThriceFromTheHostValuesAndEditsNothing) {
  EXPECT_EQ(HostEdits(startLog), Log{});
  EXPECT_EQ(Only(startLog, "begin"), Log{});
  for (int slot = 0; slot < kNumDspParams; ++slot)
    EXPECT_EQ(3u, Only(startLog, "dsp " + std::to_string(slot) + " ").size()) << kDspParamNames[slot];
  EXPECT_DOUBLE_EQ(0.2, played.host->PendingDsp(0));     // p_in: "Input" 20 %
  EXPECT_DOUBLE_EQ(1.0, played.host->PendingDsp(10));    // p_link
  EXPECT_DOUBLE_EQ(20.0, played.host->PendingDsp(26));   // p_schp
  // The panel's history holds each control's position and the strips' button states.
  EXPECT_NE(played.runtime->JsuiHistory(kUiInput).find(R"(["val",[0.2]])"), std::string::npos);
  EXPECT_NE(played.runtime->JsuiHistory(kUiRatio).find(R"(["state",[0,0,0,1]])"), std::string::npos);
  EXPECT_NE(played.runtime->JsuiHistory(kUiVu).find(R"(["mode",[0,100,1]])"), std::string::npos);
  EXPECT_NE(played.runtime->JsuiHistory(kUiModel + kStrip2).find(R"(["val",[0.5]])"), std::string::npos);
}

TEST_F(AmberlinPatch, HostValuesReachTheCoreAndBothStripsAsPositions) {
  struct Row {
    int param;
    double value;
    Log expected;
  };
  const Row rows[] = {
      {kInput, 50, {"ui 2 val [0.5]", "ui 22 val [0.5]", "dsp 0 0.5"}},
      {kInputR, 25, {"ui 2 valr [0.25]", "ui 22 valr [0.25]", "dsp 17 0.25"}},
      {kRelease, 4, {"ui 5 val [0.5]", "ui 25 val [0.5]", "dsp 3 4"}},
      {kScHpf, 500, {"ui 12 val [1]", "ui 32 val [1]", "dsp 26 500"}},
      {kSideThresh, 5, {"ui 10 val [0.75]", "ui 30 val [0.75]", "dsp 12 5"}},
      {kMeter, 3, {"ui 14 val [3]", "ui 34 val [3]", "ui 1 lit [0]", "ui 0 lit [0]", "ui 21 lit [0]", "ui 20 lit [0]",
                   "dsp 9 3"}},
      {kRatio1R, 1, {"ui 13 stater [1,0,0,1]", "ui 33 stater [1,0,0,1]", "dsp 21 1"}},
  };
  for (const Row& row : rows) {
    FromHost(row.param, row.value);
    EXPECT_EQ(Sorted(Take()), Sorted(row.expected)) << kParams[row.param].name;
  }
  FromHost(kModel, 2);
  const Log model = Take();
  EXPECT_EQ(Only(model, "ui 6 "), (Log{"ui 6 model [2]", "ui 6 val [1]"}));
  EXPECT_EQ(Only(model, "ui ").size(), 2u * 16u);  // fifteen controls hear the model, the switch its position
}

TEST_F(AmberlinPatch, PanelPositionsSetTheirParameters) {
  struct Row {
    int ui;
    const char* json;
    Log edits;
  };
  const Row rows[] = {
      {kUiInput, R"(["l", 0.5])", {"value 14 50"}},
      {kUiInput + kStrip2, R"(["r", 0.25])", {"value 25 25"}},
      {kUiModel, "[0.5]", {"value 2 1"}},
      {kUiModel, "[0.75]", {"value 2 2"}},
      {kUiLink, "[0.4]", {"value 1 40"}},
      {kUiSthr, "[0]", {"value 9 -10"}},
      {kUiSchpf, "[1]", {"value 26 500"}},
      {kUiMeter, "[2]", {"value 3 2"}},
      {kUiKeys, R"(["link", 0])", {"value 17 0"}},
  };
  for (const Row& row : rows) {
    Panel(row.ui, row.json);
    EXPECT_EQ(HostEdits(Take()), row.edits) << row.ui << " " << row.json;
  }
}

TEST_F(AmberlinPatch, RatioButtonsSetTheLowestRatioFirst) {
  Panel(kUiRatio, R"(["l", 1, 0, 0, 0])");
  const Log log = Take();
  EXPECT_EQ(HostEdits(log), (Log{"value 4 0", "value 5 0", "value 6 0", "value 7 1"}));
  const Log states = Only(log, "ui 13 ");
  ASSERT_EQ(states.size(), 4u);
  EXPECT_EQ(states.back(), "ui 13 state [1,0,0,0]");
  Panel(kUiRatio + kStrip2, R"(["r", 1, 1, 1, 1])");
  EXPECT_EQ(HostEdits(Take()), (Log{"value 18 1", "value 19 1", "value 20 1", "value 21 1"}));
}

TEST_F(AmberlinPatch, TheStripKeysSideGoesToTheirOwnStripsControlsOnly) {
  Panel(kUiKeys, R"(["side", 1])");
  Log log = Take();
  EXPECT_EQ(HostEdits(log), Log{});
  EXPECT_EQ(Sorted(Only(log, "ui ")),
            Sorted({"ui 13 side [1]", "ui 4 side [1]", "ui 5 side [1]", "ui 3 side [1]", "ui 2 side [1]"}));
  Panel(kUiKeys + kStrip2, R"(["side", 0])");
  log = Take();
  EXPECT_EQ(Sorted(Only(log, "ui ")),
            Sorted({"ui 33 side [0]", "ui 24 side [0]", "ui 25 side [0]", "ui 23 side [0]", "ui 22 side [0]"}));
}

TEST_F(AmberlinPatch, NeitherStripRuleFiresInTheFirstQuarterSecond) {
  FromHost(kInput, 70);
  FromHost(kStripLink, 0);
  FromHost(kStereoMode, 1);
  EXPECT_EQ(HostEdits(Take()), Log{});
  EXPECT_EQ(played.host->Value(kStereoLink), 100);
  EXPECT_EQ(played.host->Value(kInputR), 20);
}

TEST_F(AmberlinPatch, UnlinkingCopiesTheFirstStripAndLinkingCopiesNothing) {
  PassTheLoadHold();
  FromHost(kInput, 70);
  FromHost(kAttack, 0.25);
  FromHost(kRatio1, 1);
  Take();
  Panel(kUiKeys, R"(["link", 0])");
  const Log edits = HostEdits(Take());
  // The link is reported first, then the copy runs twice (once from each strip's logic).
  const Log once = {"value 18 1", "value 19 0", "value 20 0", "value 21 1",
                    "value 22 5", "value 23 0.25", "value 24 62.59", "value 25 70"};
  Log expected = {"value 17 0"};
  expected.insert(expected.end(), once.begin(), once.end());
  expected.insert(expected.end(), once.begin(), once.end());
  EXPECT_EQ(edits, expected);
  Panel(kUiKeys, R"(["link", 1])");
  EXPECT_EQ(HostEdits(Take()), Log{"value 17 1"});
}

TEST_F(AmberlinPatch, MidAndSideResetsTheLinkOnlyOnTheChangeFromLeftRight) {
  PassTheLoadHold();
  // The mode is reported, then each strip's copy of the rule resets the link.
  Panel(kUiStereo, "[1]");
  EXPECT_EQ(HostEdits(Take()), (Log{"value 0 1", "value 1 0", "value 1 0"}));
  // The link set again in mid and side survives a second "M+S" from a nudged switch.
  Panel(kUiLink, "[0.6]");
  Take();
  Panel(kUiStereo, "[1]");
  EXPECT_EQ(HostEdits(Take()), Log{"value 0 1"});
  EXPECT_EQ(played.host->Value(kStereoLink), 60);
  Panel(kUiStereo, "[0]");
  EXPECT_EQ(HostEdits(Take()), Log{"value 0 0"});
  EXPECT_EQ(played.host->Value(kStereoLink), 60);
  // From the host, the change alone drives the link too.
  FromHost(kStereoMode, 1);
  EXPECT_EQ(HostEdits(Take()), (Log{"value 1 0", "value 1 0"}));
}

TEST_F(AmberlinPatch, ARestoreKeepsTheSavedSecondStripAndTheSavedLink) {
  PassTheLoadHold();
  IdlePass pass(*played.runtime, {}, nullptr);
  pass.SetDumpPath("");
  pass.Run();
  Take();
  std::vector<double> saved = Defaults();
  saved[kStripLink] = 0, saved[kStereoMode] = 1, saved[kStereoLink] = 35;
  saved[kInput] = 80, saved[kInputR] = 10, saved[kRatio1R] = 1, saved[kRatio4R] = 0;
  played.host->Restore(saved);
  pass.Run();
  const Log log = Take();
  EXPECT_EQ(HostEdits(log), Log{});
  for (int i = 0; i < kNumParams; ++i) EXPECT_EQ(saved[static_cast<size_t>(i)], played.host->Value(i)) << i;
  EXPECT_NE(std::find(log.begin(), log.end(), "ui 13 stater [1,0,0,0]"), log.end());
  // The next gesture starts from the restored values: a second "M+S" is no change.
  Panel(kUiStereo, "[1]");
  EXPECT_EQ(HostEdits(Take()), Log{"value 0 1"});
}

TEST_F(AmberlinPatch, MonitorValuesDriveTheMetersAndLamps) {
  struct Row {
    const char* node;
    double value;
    Log expected;
  };
  const Row rows[] = {
      {"obj-159", 0.75, {"ui 1 pos [0.75]"}},
      {"obj-159~B", 0.5, {"ui 21 pos [0.5]"}},
      {"obj-161", 0.25, {"ui 1 pos2 [0.25]", "ui 21 pos2 [0.25]"}},
      {"obj-163", 1, {"ui 17 clip [1]", "ui 37 clip [1]"}},
      {"obj-165", 0, {"ui 18 clip [0]", "ui 38 clip [0]"}},
  };
  for (const Row& row : rows) {
    played.runtime->Snapshot(row.node, row.value);
    EXPECT_EQ(Sorted(Take()), Sorted(row.expected)) << row.node;
  }
  (void)kUiPlate, (void)kUiInLamp;
}

}  // namespace
}  // namespace qm::amberlin
