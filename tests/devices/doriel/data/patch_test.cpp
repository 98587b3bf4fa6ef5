// The bus compressor's patch in a real runtime over a host that records every request:
// start-up, host values, panel gestures, the stereo-mode button and its link, and the monitors.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devices/doriel/plugin/doriel.h"
#include "embedded/doriel_patch.h"
#include "tests/framework/host/patch_test_host.h"
#include "tests/framework/host/runtime_test_support.h"

namespace qm::doriel {
namespace {

using testing::FakeParam;
using testing::PlayedPatch;
using testing::ScriptErrorLog;
using Log = std::vector<std::string>;

// Panel ui indexes.
constexpr int kUiMeterL = 1, kUiMeterR = 2, kUiThreshold = 3, kUiLamp = 4, kUiStereoMode = 14, kUiCalibration = 28;

std::vector<FakeParam> FakeParams() {
  return testing::FakeParamsOf(kParams);
}

int SlotOf(const char* name) {
  for (int i = 0; i < kNumDspParams; ++i)
    if (std::string_view(kDspParamNames[i]) == name) return i;
  return -1;
}

class DorielPatch : public testing::PatchTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Play(embedded::doriel_patch::patch_json, FakeParams(), kDspParamNames));
  }

  static int Count(const Log& log, const std::string& prefix) { return static_cast<int>(Only(log, prefix).size()); }
};

TEST(DorielPatchDocument, LoadsWholeWithoutAnErrorAndHasItsShape) {
  EXPECT_EQ(testing::PatchLoadErrors(embedded::doriel_patch::patch_json, FakeParams(), kDspParamNames), Log{});
  const std::string_view json = embedded::doriel_patch::patch_json;
  const auto count = [&](std::string_view what) {
    int n = 0;
    for (size_t at = json.find(what); at != std::string_view::npos; at = json.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(128, count(R"({"id": )"));
  EXPECT_EQ(181, count(R"(["obj-)"));
  EXPECT_EQ(0, count(R"("cls": "js")"));
}

// Every host-fed DSP parameter twice (in index order, then from Threshold down), each
// control's value twice, and nothing sent to the host.
TEST_F(DorielPatch, StartSendsEveryValueTwiceAndEditsNothing) {
  EXPECT_EQ(HostEdits(startLog), Log{});
  for (const auto& row : kParams) {
    const char* dsp = row.index == kCalibration ? "p_cal" : nullptr;
    for (int slot = 0; !dsp && slot < kNumDspParams; ++slot)
      if (row.feed == kDspParamMembers[slot]) dsp = kDspParamNames[slot];
    ASSERT_TRUE(dsp) << row.name;
    EXPECT_EQ(2, Count(startLog, "dsp " + std::to_string(SlotOf(dsp)) + " ")) << row.name;
  }
  EXPECT_EQ(20.0, played.host->PendingDsp(SlotOf("p_cal")));
  EXPECT_EQ(10.0, played.host->PendingDsp(SlotOf("p_thresh")));
  EXPECT_EQ(2, Count(startLog, "ui 3 val [10]"));
  EXPECT_EQ(2, Count(startLog, "ui 28 val [4]"));
  EXPECT_EQ(2, Count(startLog, "ui 1 ms [0]"));
  // The tuning parameters are left to the core's defaults.
  EXPECT_EQ(0, Count(startLog, "dsp " + std::to_string(SlotOf("p_vuz")) + " "));
  // The second round runs from Threshold to Side Level.
  const Log dsp = Only(startLog, "dsp ");
  const auto last = [&](const char* name) {
    const std::string prefix = "dsp " + std::to_string(SlotOf(name)) + " ";
    return std::find_if(dsp.rbegin(), dsp.rend(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  };
  EXPECT_GT(last("p_thresh"), last("p_slev"));  // reverse iterators: Threshold's last is earlier
}

TEST_F(DorielPatch, PanelGesturesSetTheirParametersAndHostValuesComeBack) {
  played.host->BeginGesture();
  played.runtime->JsuiOutlet(kUiThreshold, "[5.083]");
  played.host->EndGesture();
  Log log = Take();
  EXPECT_EQ(HostEdits(log), Log{"value 22 5.083"});
  EXPECT_EQ(Only(log, "ui "), Log{"ui 3 val [5.083]"});
  EXPECT_EQ(Only(log, "dsp "), Log{"dsp " + std::to_string(SlotOf("p_thresh")) + " 5.083"});

  // Moving the calibration screw to position 2 sends 16 dBu.
  played.runtime->JsuiOutlet(kUiCalibration, "[2]");
  log = Take();
  EXPECT_EQ(HostEdits(log), Log{"value 4 2"});
  EXPECT_EQ(Only(log, "dsp "), Log{"dsp " + std::to_string(SlotOf("p_cal")) + " 16"});

  FromHost(kMix, 40);
  EXPECT_EQ(Take(), (Log{"ui 21 val [40]", "dsp " + std::to_string(SlotOf("p_mix")) + " 40"}));
}

TEST_F(DorielPatch, StereoModeButtonUnlinksOnTheWayToMidSideAndLinksOnTheWayBack) {
  played.host->BeginGesture();
  played.runtime->JsuiOutlet(kUiStereoMode, "[1]");
  played.host->EndGesture();
  Log log = Take();
  EXPECT_EQ(HostEdits(log), (Log{"value 14 0", "value 1 1"}));
  EXPECT_EQ(Count(log, "end "), 2);
  EXPECT_EQ(Count(log, "ui 1 ms [1]"), 1);
  EXPECT_EQ(Count(log, "ui 2 ms [1]"), 1);

  played.runtime->JsuiOutlet(kUiStereoMode, "[1]");  // no change of mode: the link stays
  EXPECT_EQ(HostEdits(Take()), Log{"value 1 1"});
  played.runtime->JsuiOutlet(kUiStereoMode, "[0]");
  EXPECT_EQ(HostEdits(Take()), (Log{"value 14 6", "value 1 0"}));
}

TEST_F(DorielPatch, HostChangesOfStereoModeLeaveTheLink) {
  FromHost(kStereoMode, 1);
  Log log = Take();
  EXPECT_EQ(HostEdits(log), Log{});
  EXPECT_EQ(Count(log, "ui 12 "), 0);  // the link knob is not touched
  // The panel's next press to left/right is a change of mode, and links fully.
  played.runtime->JsuiOutlet(kUiStereoMode, "[0]");
  EXPECT_EQ(HostEdits(Take()), (Log{"value 14 6", "value 1 0"}));
}

TEST_F(DorielPatch, MonitorsDriveTheNeedlesAndTheLampOnlyWhenItMoves) {
  played.runtime->Snapshot("obj-120", 1.2);
  played.runtime->Snapshot("obj-122", 0.9);
  EXPECT_EQ(Take(), (Log{"ui 1 pos [1.2]", "ui 2 pos [0.9]"}));
  played.runtime->Snapshot("obj-124", 0.5);
  played.runtime->Snapshot("obj-124", 0.5);
  played.runtime->Snapshot("obj-124", 0.25);
  EXPECT_EQ(Take(), (Log{"ui 4 led [0.5]", "ui 4 led [0.25]"}));
  EXPECT_NE(played.runtime->JsuiHistory(kUiMeterL).find(R"(["pos",[1.2]])"), std::string::npos);
  EXPECT_NE(played.runtime->JsuiHistory(kUiMeterR).find(R"(["ms",[0]])"), std::string::npos);
  EXPECT_NE(played.runtime->JsuiHistory(kUiLamp).find(R"(["led",[0.25]])"), std::string::npos);
}

}  // namespace
}  // namespace qm::doriel
