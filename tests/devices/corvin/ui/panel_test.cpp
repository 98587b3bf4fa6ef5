// The compressor's panel in a real editor window: its layout and groups, its looks (linked and
// folded, unfolded, unlinked, mid/side, power off, metering; each saved as a screenshot), and
// every control driven by mouse events through the patch to the host parameters. Any script
// error in the patch or a panel control fails the test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/corvin/plugin/corvin.h"
#include "framework/controls/fold_button.h"
#include "framework/host/editor_panel.h"
#include "framework/host/runtime_bridge.h"
#include "framework/jsui/jsui_control.h"
#include "tests/framework/host/editor_test_host.h"

namespace qm::corvin {
namespace {

using namespace vst3;

class CorvinPanel : public test::PanelInWindow<Corvin> {
 protected:
  void SetUp() override {
    QM_REQUIRE_DISPLAY();
    ASSERT_NO_FATAL_FAILURE(Open(1820, 423, new Corvin(kDescriptor, kParams, kDspParams), QM_SHOT_DIR));
  }
};

TEST_F(CorvinPanel, TheLayoutBuildsEachGroupOnceAndFoldsWhileLinked) {
  const int controls = G().NControls();
  Editor().LayoutGraphics(G());
  EXPECT_EQ(controls, G().NControls()) << "a second layout changes nothing";
  ASSERT_EQ(26u, Editor().Groups().mJsuiByUi.size());
  for (int ui = 0; ui < 26; ++ui) {
    const size_t expected = ui == 0 ? 2 : (ui == 21 || ui == 22 || ui == 24 || ui == 25) ? 0 : 1;
    EXPECT_EQ(expected, Group(ui).size()) << ui;
  }
  // Linked by default: folded to one strip, the fold button shown, strip 2's own controls off.
  EXPECT_EQ(169, G().Height());
  EXPECT_FALSE(Editor().Window().mFoldButton->IsHidden());
  Shot("linked_folded");
  Click(136, 29);  // the fold button opens the second strip
  EXPECT_EQ(338, G().Height());
  for (int ui : {14, 15, 16, 17, 18, 19, 20, 23}) EXPECT_TRUE(Group(ui)[0]->IsDisabled()) << ui;
  EXPECT_FALSE(Group(13)[0]->IsDisabled());
  EXPECT_FALSE(Group(0)[1]->IsDisabled());
  Shot("linked_open");

  SetFromHost(kSliceLink, 0);
  EXPECT_EQ(338, G().Height());
  EXPECT_TRUE(Editor().Window().mFoldButton->IsHidden());
  for (int ui : {14, 15, 16, 17, 18, 20, 23}) EXPECT_FALSE(Group(ui)[0]->IsDisabled()) << ui;
  EXPECT_TRUE(Group(19)[0]->IsDisabled()) << "strip 2's image link is always off";
  SetFromHost(kAttackR, 9.0);
  EXPECT_EQ("9", Eval(Group(16)[0], "_v"));
  EXPECT_EQ("5", Eval(Group(3)[0], "_v"));
  Shot("unlinked");
}

TEST_F(CorvinPanel, LooksForMidSidePowerOffAndMetering) {
  SetFromHost(kSliceLink, 0);
  SetFromHost(kStereoMode, 1);
  EXPECT_EQ("1", Eval(Group(9)[0], "_ms"));
  Shot("midside");
  SetFromHost(kRatio, 7);
  SetFromHost(kDetector, 5);
  SetFromHost(kAudioR, 5);
  SetFromHost(kImageLink, 1);
  SetFromHost(kBritishR, 1);
  // Meter values as the idle pass delivers them from the monitor slots.
  plugin->Runtime()->Snapshot("obj-131", 7.5);
  plugin->Runtime()->Snapshot("obj-132", 2.0);
  plugin->Runtime()->Snapshot("obj-135", 4.0);
  EXPECT_EQ("7.5", Eval(Group(1)[0], "_gr"));
  EXPECT_EQ("2", Eval(Group(14)[0], "_gr"));
  Shot("metering");
  SetFromHost(kPower, 0);
  EXPECT_EQ("0", Eval(Group(1)[0], "_pow"));
  EXPECT_EQ("0", Eval(Group(9)[0], "_pow"));
  Shot("power_off");
}

// The calibrated drag: the Input knob from (822, 88) up to (822, 36).
TEST_F(CorvinPanel, ADragOnTheInputKnobSetsInputAndShowsItsReadout) {
  Drag(822, 88, 36);
  EXPECT_NEAR(7.1, Value(kInput), 1e-9);
  EXPECT_EQ(edits.log, (std::vector<std::string>{"begin 15", "value 15", "end 15"}));
  EXPECT_EQ("1", Eval(Group(2)[0], "_readout.shown"));
  Shot("input_dragged");
  edits.log.clear();
  Drag(822, 88, 36, {.L = true, .S = true});  // six times finer
  EXPECT_NEAR(7.1 + 52 * 10.5 / 1560, Value(kInput), 1e-9);
  for (double at : {mClock += 1.0, mClock += 0.1}) {  // two presses in quick succession
    G().OnMouseDown(822, 88, {.L = true}, at);
    G().OnMouseUp(822, 88, {});
  }
  Idle();
  EXPECT_NEAR(5.0, Value(kInput), 1e-9) << "a double-click resets to the default";
}

TEST_F(CorvinPanel, EveryControlReachesItsParameter) {
  Drag(1351, 112, 82);  // headroom trim: 30 px up from 16, to the nearest of its 7 positions
  EXPECT_EQ(20.0, Value(kHeadroom));
  Drag(1379, 112, 96);  // side threshold: 16 px up, in steps of 0.5 dB
  EXPECT_EQ(2.0, Value(kSideThreshold));
  Drag(1322, 100, 140);  // mix knob down
  EXPECT_EQ(75.0, Value(kMix));
  Drag(972, 88, 62);   // attack
  EXPECT_NEAR(6.05, Value(kAttack), 1e-9);

  struct Case {
    float x, y;
    int param;
    double expected;
  };
  const Case clicks[] = {
      {510, 112, kRatio, 5},          // ratio step button
      {510, 112, kRatio, 6},
      {196, 136, kRatio, 0},          // a ratio lamp
      {611, 112, kDetector, 1},       // detector step button
      {610, 77, kDetector, 5},        // the detector's "Link" row
      {704, 112, kAudio, 1},          // audio step button
      {700, 56, kAudio, 3},           // the "Dist 2" row
      {248, 90, kBypass, 1},          // bypass button
      {897, 130, kImageLink, 1},      // image link bat
      {1047, 130, kBritish, 1},       // British mode bat
      {1347, 50, kPower, 0},          // power rocker
      {1347, 50, kPower, 1},
      {1425, 125, kSliceLink, 0},     // the switch block's link
      {1440, 110, kSliceView, 1},     // its second tab
      {1425, 60, kStereoMode, 1},     // mid/side: clears the detector's link bit first
  };
  for (const Case& c : clicks) {
    Click(c.x, c.y);
    EXPECT_EQ(c.expected, Value(c.param)) << c.x << ", " << c.y;
  }
  EXPECT_EQ(1.0, Value(kDetector)) << "link bit cleared by the switch to mid/side";
  EXPECT_EQ(0.0, Value(kImageLink));
  // Unlinked: the second strip's own ratio button edits "Ratio R", which started from a copy.
  EXPECT_EQ(0.0, Value(kRatioR));
  Click(510, 112 + 169);
  EXPECT_EQ(1.0, Value(kRatioR));
  EXPECT_EQ(0.0, Value(kRatio));
  Shot("after_clicks");
}

TEST_F(CorvinPanel, ScriptsClampQuantizeAndStepAsTheirControlsDo) {
  JsuiControl* input = Group(2)[0];
  JsuiControl* mix = Group(10)[0];
  JsuiControl* headroom = Group(11)[0];
  JsuiControl* side = Group(12)[0];
  input->CallFunction("val", "[12]");
  EXPECT_EQ("10.5", Eval(input, "_v"));
  headroom->CallFunction("val", "[5.3]");
  EXPECT_EQ("5.3", Eval(headroom, "_v")) << "shown unquantized until the next drag";
  mix->CallFunction("val", "[37.5]");
  EXPECT_EQ("38 %", Eval(mix, "readoutText()"));
  EXPECT_EQ("HR 5", Eval(headroom, "readoutText()"));
  side->CallFunction("val", "[2.5]");
  EXPECT_EQ("2.5", Eval(side, "readoutText()"));

  Click(510, 112);  // ratio 6:1 to 10:1
  G().OnMouseDown(510, 112, {.L = true, .S = true}, mClock += 1.0);  // shift steps back
  G().OnMouseUp(510, 112, {});
  Idle();
  EXPECT_EQ(4.0, Value(kRatio));
  SetFromHost(kRatio, 0);
  G().OnMouseDown(510, 112, {.L = true, .S = true}, mClock += 1.0);
  G().OnMouseUp(510, 112, {});
  Idle();
  EXPECT_EQ(7.0, Value(kRatio)) << "one step back from 1:1 is Nuke";

  SetFromHost(kAudio, 5);  // distortion 3 with high-pass
  Click(700, 56);
  EXPECT_EQ(3.0, Value(kAudio));
  Click(700, 56);
  EXPECT_EQ(1.0, Value(kAudio));

  SetFromHost(kStereoMode, 1);
  edits.log.clear();
  Click(1425, 33 + 30);  // the M/S row while already mid/side: sent all the same
  EXPECT_EQ(edits.log, (std::vector<std::string>{"begin 0", "value 0", "end 0"}));

  // A history entry naming a function the script lacks is skipped.
  Group(1)[0]->ReplayHistory(R"([["nosuch", [1]], ["ratio", [2]]])");
  EXPECT_EQ("2", Eval(Group(1)[0], "_ratio"));
}

}  // namespace
}  // namespace qm::corvin
