/*
 * Exercises two parts of an editor without opening a window: the batching of parameter edits
 * within a mouse gesture, and the numbered groups of controls that are shown, hidden, disabled and
 * called together. The batch reports ended edits to a logging sink, so order and repeats can be
 * read back. The group tests share a fixture that sizes the lists before adding controls; changes
 * of mode take effect on the controls in a later visibility pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/controls/strip_badge.h"
#include "framework/host/gesture_batch.h"
#include "framework/host/ui_groups.h"
#include "framework/jsui/jsui_control.h"

namespace qm {
namespace {

struct EditLog : ParamEditSink {
  void EndParamEdit(int index) override { ends.push_back(index); }
  std::vector<int> ends;
};

TEST(GestureBatchTest, OneEditPerParameterEndedAtMouseUpInOrderOfFirstTouch) {
  EditLog log;
  GestureBatch batch(log);
  EXPECT_FALSE(batch.Touch(3));  // no gesture: the caller sends begin, value and end at once
  batch.BeginParamBatch();
  EXPECT_TRUE(batch.Active());
  EXPECT_TRUE(batch.Touch(3));
  EXPECT_TRUE(batch.Touch(5));
  // Parameter 3 is already open in this gesture; a second true would make the caller send a begin
  // with no end of its own.
  EXPECT_FALSE(batch.Touch(3));
  batch.EndParamBatch();
  EXPECT_EQ(log.ends, (std::vector<int>{3, 5}));
  EXPECT_FALSE(batch.Active());
  EXPECT_TRUE(batch.Touched().empty());

  // A click that changes nothing ends nothing.
  log.ends.clear();
  batch.BeginParamBatch();
  batch.EndParamBatch();
  EXPECT_TRUE(log.ends.empty());
}

TEST(GestureBatchTest, EveryBeginGetsItsEndWhenAGestureIsCutShort) {
  EditLog log;
  GestureBatch batch(log);
  // A new press before the release of the last one.
  batch.BeginParamBatch();
  batch.Touch(7);
  // Beginning again closes the gesture still open, so 7 is ended here, before any new touch, and
  // the batch stays active.
  batch.BeginParamBatch();
  EXPECT_EQ(log.ends, (std::vector<int>{7}));
  EXPECT_TRUE(batch.Active());
  EXPECT_TRUE(batch.Touch(7));  // a fresh edit in the new gesture
  // The editor closes during the gesture.
  batch.OnUIClose();
  EXPECT_EQ(log.ends, (std::vector<int>{7, 7}));
  EXPECT_FALSE(batch.Active());
  EXPECT_TRUE(batch.Touched().empty());
}

// Groups of a two-strip device: 26 unnamed groups but for two, 19 always disabled, and the
// second strip's groups disabled while linked.
const char* const kNames[] = {"", "", "meters", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                              "", "", "", "", "", "", "meters", nullptr};
const bool kHidden[26] = {false, false, true};
// The list stops at -1. Index 40 lies past the last group, 25, so a pass has to cope with an entry
// that has no group.
const int kAlways[] = {19, 21, 24, 25, 40, -1};
const int kLinked[] = {14, 15, 16, 17, 18, 20, 22, 23, -1};

class UiGroupsTest : public ::testing::Test {
 protected:
  // The initial flags are copied here and not in Build(), so a second Build() keeps what a test
  // has changed since. The callback lets a test switch the mode between passes.
  UiGroupsTest() : groups({kNames, kHidden, kAlways, kLinked, true}, [this] { return mode; }) {
    groups.CopyInitialHidden();
    Build();
  }
  void Build() {
    controls.clear();
    uis.clear();
    groups.SizeLists();
    // Group 0 gets two controls, to show that a call reaches both. Positions match those in
    // controls: controls[4] belongs to group 14.
    for (int ui : {0, 0, 2, 13, 14, 15, 16, 17, 18, 19, 20, 23, 25}) {
      controls.push_back(std::make_unique<JsuiControl>(IRECT(0, 0, 10, 10), "", "[]"));
      groups.Add(ui, controls.back().get());
      uis.push_back(ui);
    }
  }
  std::vector<int> Disabled() const {
    std::vector<int> out;
    for (size_t i = 0; i < controls.size(); ++i)
      if (controls[i]->IsDisabled()) out.push_back(uis[i]);
    return out;
  }
  std::vector<int> HiddenUis() const {
    std::vector<int> out;
    for (size_t i = 0; i < controls.size(); ++i)
      if (controls[i]->IsHidden()) out.push_back(uis[i]);
    return out;
  }
  int mode = 0;
  UiGroups groups;
  std::vector<std::unique_ptr<JsuiControl>> controls;
  std::vector<int> uis;
};

TEST_F(UiGroupsTest, LinkDisablesTheSecondStripAndTheAlwaysListStaysDisabled) {
  EXPECT_EQ(groups.Count(), 26);
  mode = 2;
  groups.ApplyGroupVisibility();
  // Mode 2 adds the linked list to the always list: 14 to 18, 20 and 23 join 19 and 25. Entries
  // 21, 22 and 24 have no control here.
  EXPECT_EQ(Disabled(), (std::vector<int>{14, 15, 16, 17, 18, 19, 20, 23, 25}));
  EXPECT_FLOAT_EQ(controls[4]->GetBlend().weight, 0.35f);
  mode = 4;
  groups.ApplyGroupVisibility();
  EXPECT_EQ(Disabled(), (std::vector<int>{19, 25}));
  EXPECT_FLOAT_EQ(controls[4]->GetBlend().weight, 1.f);
}

TEST_F(UiGroupsTest, NamesShowAndHideEveryMatchingGroupAndTheFlagsOutliveTheEditor) {
  StripBadge badge({0, 0, 10, 10}, 1, [] { return 0; });
  groups.AddBadge(&badge);
  groups.ApplyGroupVisibility();
  EXPECT_EQ(HiddenUis(), (std::vector<int>{2}));
  groups.ShowUiGroup("meters", false);
  EXPECT_EQ(HiddenUis(), (std::vector<int>{2, 25}));
  groups.ShowUiGroup("Meters", true);  // names match exactly
  EXPECT_EQ(HiddenUis(), (std::vector<int>{2, 25}));
  badge.ClearDirty();
  groups.ShowUiGroup("", true);  // empty names match nothing, but the pass runs
  EXPECT_EQ(HiddenUis(), (std::vector<int>{2, 25}));
  EXPECT_TRUE(badge.IsDirty());

  groups.OnUIClose();
  EXPECT_EQ(groups.mJsuiByUi.size(), 26u);
  EXPECT_TRUE(groups.mJsuiByUi[0].empty());
  EXPECT_TRUE(groups.mStripBadges.empty());
  // Group 25 started shown and was hidden by name, so finding it hidden on new controls proves
  // that the flags were kept, not copied afresh from kHidden.
  Build();
  groups.ApplyGroupVisibility();
  EXPECT_EQ(HiddenUis(), (std::vector<int>{2, 25}));
}

TEST_F(UiGroupsTest, CallsReachEveryControlOfTheIndex) {
  auto& a = *controls[0];
  auto& b = *controls[1];
  for (JsuiControl* c : {&a, &b}) c->Heap().Eval("var got = []; function msg_float(v) { got.push(v); }");
  groups.CallFunction(0, "msg_float", "[0.25]");
  groups.CallFunction(99, "msg_float", "[1]");
  // Returning false leaves a group without a replay; true means h holds a list of calls, each a
  // function name with its arguments. Group 0 thus runs msg_float(0.5) on both controls.
  groups.ReplayHistory([](int ui, std::string& h) {
    if (ui != 0) return false;
    h = "[[\"msg_float\", [0.5]]]";
    return true;
  });
  for (JsuiControl* c : {&a, &b}) {
    std::string got;
    c->Heap().EvalToString("got.join()", got);
    EXPECT_EQ(got, "0.25,0.5");
  }
}

TEST(UiGroupsOneStrip, OnlyShowsAndHides) {
  const char* const names[] = {"a", "b", nullptr};
  const bool hidden[] = {false, true};
  // There is no mode callback here, so the visibility pass must manage without calling one.
  UiGroups groups({names, hidden, kAlways, kLinked, false}, nullptr);
  groups.CopyInitialHidden();
  groups.SizeLists();
  JsuiControl a({0, 0, 1, 1}, "", "[]"), b({0, 0, 1, 1}, "", "[]");
  groups.Add(0, &a);
  groups.Add(1, &b);
  groups.ApplyGroupVisibility();
  EXPECT_FALSE(a.IsHidden());
  EXPECT_TRUE(b.IsHidden());
  EXPECT_FALSE(a.IsDisabled());
}

}  // namespace
}  // namespace qm
