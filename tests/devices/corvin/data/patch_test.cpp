// The compressor's patch in a real runtime over a host that records every request: start-up,
// host values reaching the core and both strips, panel gestures through the slice controllers,
// the mid/side switch, unlinking, and the meters.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devices/corvin/plugin/corvin.h"
#include "embedded/corvin_patch.h"
#include "tests/framework/host/patch_test_host.h"
#include "tests/framework/host/runtime_test_support.h"

namespace qm::corvin {
namespace {

using testing::FakeParam;
using testing::PlayedPatch;
using testing::ScriptErrorLog;
using Log = std::vector<std::string>;

// Panel ui indexes: strip 1, and strip 2 at +13.
constexpr int kUiField = 1, kUiInput = 2, kUiAttack = 3, kUiSwitchBlock = 9, kUiMix = 10, kStrip2 = 13;

std::vector<FakeParam> FakeParams() {
  return testing::FakeParamsOf(kParams);
}

class CorvinPatch : public testing::PatchTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Play(embedded::corvin_patch::patch_json, FakeParams(), kDspParamNames));
  }
};

TEST(CorvinPatchDocument, LoadsWholeWithoutAnError) {
  EXPECT_EQ(testing::PatchLoadErrors(embedded::corvin_patch::patch_json, FakeParams(), kDspParamNames), Log{});
}

TEST_F(CorvinPatch, StartSetsEveryDspParameterThriceAndEditsNothing) {
  EXPECT_EQ(HostEdits(startLog), Log{});
  EXPECT_EQ(Only(startLog, "begin"), Log{});
  for (int slot = 0; slot < kNumDspParams; ++slot) {
    EXPECT_EQ(3u, Only(startLog, "dsp " + std::to_string(slot) + " ").size()) << kDspParamNames[slot];
    EXPECT_EQ(ParamSlot(Params{}, slot), played.host->PendingDsp(slot)) << kDspParamNames[slot];
  }
  // The start fills the panel's history: every knob and the field know their values.
  EXPECT_NE(played.runtime->JsuiHistory(kUiInput).find(R"(["val",[5]])"), std::string::npos);
  EXPECT_NE(played.runtime->JsuiHistory(kUiField).find(R"(["ratio",[4]])"), std::string::npos);
}

TEST_F(CorvinPatch, HostValuesReachTheCoreAndTheStripsThatShowThem) {
  FromHost(kInput, 7.25);
  EXPECT_EQ(Take(), (Log{"ui 2 val [7.25]", "ui 15 val [7.25]", "dsp 0 7.25"}));  // linked: both strips
  FromHost(kSliceLink, 0);
  Take();
  FromHost(kInput, 3);
  EXPECT_EQ(Take(), (Log{"ui 2 val [3]", "dsp 0 3"}));
  FromHost(kAttackR, 2);
  EXPECT_EQ(Take(), (Log{"ui 16 val [2]", "dsp 18 2"}));
  FromHost(kSliceView, 1);  // shown and stored, but neither strip changes side and no DSP value moves
  EXPECT_EQ(Only(Take(), "dsp"), Log{});
  FromHost(kStereoMode, 1);  // from the host: only the mode itself
  EXPECT_EQ(Take(), (Log{"ui 9 ms [1]", "ui 22 ms [1]", "dsp 14 1"}));  // 22: a group without a control
}

TEST_F(CorvinPatch, TheSecondStripEditsTheFirstSideWhileLinked) {
  played.runtime->JsuiOutlet(kUiInput + kStrip2, "[6.5]");
  EXPECT_EQ(HostEdits(Take()), Log{"value 15 6.5"});
  FromHost(kSliceLink, 0);
  Take();
  played.runtime->JsuiOutlet(kUiInput + kStrip2, "[6.5]");
  EXPECT_EQ(HostEdits(Take()), Log{"value 25 6.5"});
  played.runtime->JsuiOutlet(kUiMix, "[40]");
  EXPECT_EQ(HostEdits(Take()), Log{"value 3 40"});
  played.runtime->JsuiOutlet(kUiField + kStrip2, R"([["ratio", 6]])");
  const Log log = Take();
  EXPECT_EQ(HostEdits(log), Log{"value 21 6"});
  EXPECT_EQ(Only(log, "ui "), Log{"ui 14 ratio [6]"});  // only the strip that shows the second side
}

TEST_F(CorvinPatch, SwitchingToMidSideOnThePanelClearsTheLinksFirst) {
  FromHost(kDetector, 7);
  FromHost(kDetectorR, 6);
  FromHost(kImageLink, 1);
  Take();
  played.host->BeginGesture();
  played.runtime->JsuiOutlet(kUiSwitchBlock, R"([["ms", 1]])");
  played.host->EndGesture();
  const Log log = Take();
  EXPECT_EQ(HostEdits(log), (Log{"value 20 2", "value 10 3", "value 7 0", "value 0 1"}));
  EXPECT_EQ(Only(log, "begin"), (Log{"begin 20", "begin 10", "begin 7", "begin 0"}));
  EXPECT_EQ(Only(log, "end").size(), 4u);

  // Already mid/side, or back to left/right: the mode alone.
  for (const char* message : {R"([["ms", 1]])", R"([["ms", 0]])"}) {
    played.runtime->JsuiOutlet(kUiSwitchBlock, message);
    EXPECT_EQ(HostEdits(Take()).size(), 1u) << message;
  }
}

TEST_F(CorvinPatch, UnlinkingOnThePanelCopiesTheFirstSideOnce) {
  FromHost(kRatio, 2);
  FromHost(kRatioR, 5);
  Take();
  played.runtime->JsuiOutlet(kUiSwitchBlock, R"([["link", 0]])");
  const Log edits = HostEdits(Take());
  EXPECT_EQ(edits, (Log{"value 25 5", "value 24 5", "value 23 5", "value 22 5", "value 16 100", "value 17 0",
                        "value 21 2", "value 20 0", "value 19 0", "value 18 0", "value 27 0"}));
  EXPECT_EQ(played.host->Value(kRatioR), 2);
  played.runtime->JsuiOutlet(kUiSwitchBlock, R"([["link", 0]])");
  EXPECT_EQ(HostEdits(Take()), Log{"value 27 0"});
  // The panel's tab is stored, not followed.
  played.runtime->JsuiOutlet(kUiSwitchBlock, R"([["tab", 1]])");
  EXPECT_EQ(HostEdits(Take()), Log{"value 26 1"});
}

TEST_F(CorvinPatch, MetersShowTheLargerReductionWhileLinkedAndTheirOwnSideWhenNot) {
  played.runtime->Snapshot("obj-131", 4.0);
  EXPECT_EQ(Take(), Log{});  // the first side alone shows nothing yet
  played.runtime->Snapshot("obj-132", 1.5);
  EXPECT_EQ(Take(), (Log{"ui 1 gr [4]", "ui 14 gr [4]"}));
  FromHost(kSliceLink, 0);
  Take();
  played.runtime->Snapshot("obj-131", 4.0);
  played.runtime->Snapshot("obj-132", 1.5);
  Log log = Take();
  std::sort(log.begin(), log.end());
  EXPECT_EQ(log, (Log{"ui 1 gr [4]", "ui 14 gr [1.5]"}));
  played.runtime->Snapshot("obj-135", 2.0);
  log = Take();
  std::sort(log.begin(), log.end());
  EXPECT_EQ(log, (Log{"ui 1 thd [2]", "ui 14 thd [2]"}));
}

}  // namespace
}  // namespace qm::corvin
