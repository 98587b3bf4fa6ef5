// The levelling amplifier's panel in a real editor window: its layout and groups, its looks
// (linked and folded, opened, unlinked, mid/side, metering; each saved as a screenshot), and the
// controls driven by mouse events through the patch to the host parameters. Any script error in
// the patch or a panel control fails the test.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "devices/lumisk/plugin/lumisk.h"
#include "framework/controls/fold_button.h"
#include "framework/host/editor_panel.h"
#include "framework/host/runtime_bridge.h"
#include "framework/jsui/jsui_control.h"
#include "tests/framework/host/editor_test_host.h"

namespace qm::lumisk {
namespace {

using namespace vst3;

// Groups of the editor: strip 1's, and strip 2's at +24.
constexpr int kUiPanel = 0, kUiGain = 1, kUiPeak = 2, kUiDial = 8, kUiNeedle = 9, kUiOutLamp = 11, kUiInLamp = 12,
              kUiTab = 15, kUiGainB = 16, kUiSthr = 22, kStrip2 = kStripUi;

class LumiskPanel : public test::PanelInWindow<Lumisk> {
 protected:
  void SetUp() override {
    QM_REQUIRE_DISPLAY();
    ASSERT_NO_FATAL_FAILURE(Open(1750, 592, new Lumisk(), QM_SHOT_DIR));
    Idle();
  }
  bool Hidden(int ui, size_t k = 0) { return Group(ui)[k]->IsHidden(); }
  bool Disabled(int ui, size_t k = 0) { return Group(ui)[k]->IsDisabled(); }
};

TEST_F(LumiskPanel, TheLayoutBuildsEachGroupOnceAndFoldsWhileLinked) {
  const int controls = G().NControls();
  Editor().LayoutGraphics(G());
  EXPECT_EQ(controls, G().NControls()) << "a second layout changes nothing";
  ASSERT_EQ(static_cast<size_t>(kNumUi), Editor().Groups().mJsuiByUi.size());
  for (int ui = 0; ui < kNumUi; ++ui) {
    const bool none = ui == 27 || ui == 29 || ui == 31 || ui == 34 || ui == 35 || ui == 36 || ui == 46 || ui == 47;
    EXPECT_EQ(ui == kUiPanel ? 2u : none ? 0u : 1u, Group(ui).size()) << ui;
  }
  // Linked by default: one strip high, the fold button shown, slice B's controls hidden.
  EXPECT_EQ(169, G().Height());
  EXPECT_FALSE(Editor().Window().mFoldButton->IsHidden());
  EXPECT_TRUE(Hidden(kUiGainB));
  EXPECT_FALSE(Hidden(kUiGain));
  EXPECT_EQ("1", Eval(Group(kUiSthr)[0], "_dis")) << "L/R: the side threshold has no effect";
  EXPECT_EQ("1", Eval(Group(kUiPanel)[0], "_sthrOff"));
  Shot("linked_folded");

  Click(191, 15);  // the fold button opens strip 2
  EXPECT_EQ(338, G().Height());
  for (int ui : {kUiGain + kStrip2, kUiPeak + kStrip2, 28, 30, 37, 38}) {
    EXPECT_TRUE(Disabled(ui)) << ui;
    EXPECT_FALSE(Hidden(ui)) << ui;
  }
  for (int ui = kUiGainB + kStrip2; ui <= 45; ++ui) EXPECT_TRUE(Hidden(ui)) << ui;
  EXPECT_TRUE(Disabled(kUiTab + kStrip2));
  Shot("linked_open");

  SetFromHost(kLinkLR, 0);
  EXPECT_EQ(338, G().Height());
  EXPECT_TRUE(Editor().Window().mFoldButton->IsHidden());
  for (int ui = kUiGainB + kStrip2; ui <= 45; ++ui) {
    EXPECT_FALSE(Hidden(ui)) << ui;
    EXPECT_FALSE(Disabled(ui)) << ui;
  }
  EXPECT_TRUE(Hidden(kUiGain + kStrip2));
  EXPECT_FALSE(Hidden(kUiGain)) << "strip 1 always shows slice A";
  EXPECT_FALSE(Disabled(kUiTab + kStrip2));
  SetFromHost(kGainB, 70);
  EXPECT_EQ("0.7", Eval(Group(kUiGainB + kStrip2)[0], "_v"));
  EXPECT_EQ("0,1", Eval(Group(kUiTab)[0], "[_tab, _link === 1 ? 0 : 1]"));
  EXPECT_EQ("1", Eval(Group(kUiTab + kStrip2)[0], "_tab"));
  Shot("unlinked");
}

TEST_F(LumiskPanel, MidSideAndMetering) {
  Click(191, 15);
  SetFromHost(kStereo, 1);  // Link M/S is off: unlinked
  EXPECT_EQ("0", Eval(Group(kUiSthr)[0], "_dis"));
  EXPECT_EQ("0", Eval(Group(kUiPanel)[0], "_sthrOff"));
  EXPECT_EQ("1", Eval(Group(kUiTab + kStrip2)[0], "_ms"));
  EXPECT_FALSE(Hidden(kUiGainB + kStrip2));
  // Meter values as the idle pass delivers them from the monitor slots.
  plugin->Runtime()->Snapshot("obj-52", 12.9);
  plugin->Runtime()->Snapshot("obj-52~B", 4.0);
  // The needles glide on the scripts' own clock, a step every 16 ms.
  for (int i = 0; i < 25; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Editor().TickPanelScripts();
  }
  EXPECT_NEAR(std::pow(10.0, (-12.9 - 3) / 20), std::stod(Eval(Group(kUiNeedle)[0], "_disp")), 4e-4);
  EXPECT_NEAR(std::pow(10.0, (-4.0 - 3) / 20), std::stod(Eval(Group(kUiNeedle + kStrip2)[0], "_disp")), 4e-4);
  EXPECT_EQ("12.9", Eval(Group(kUiNeedle)[0], "_gr"));
  Shot("midside_metering");
}

// The drag: GAIN from (290, 100) up 34 pixels, from 20 to 40, as one gesture.
TEST_F(LumiskPanel, ADragOnGainSetsItAndShowsItsPlate) {
  Drag(290, 100, 66);
  EXPECT_NEAR(40.0, Value(kGain), 1e-9);
  EXPECT_EQ(edits.log, (std::vector<std::string>{"begin 6", "value 6", "end 6"}));
  EXPECT_EQ("1", Eval(Group(kUiGain)[0], "_plate.shown"));
  EXPECT_EQ("0.4", Eval(Group(kUiGain + kStrip2)[0], "_v")) << "strip 2's copy follows";
  Drag(710, 100, 100 - 170.f / 2, {.L = true, .S = true});  // fine: 85 px of 900
  EXPECT_NEAR(50.0 + 100.0 * 85.0 / 900.0, Value(kPeakReduction), 1e-9);
  for (double at : {mClock += 1.0, mClock += 0.1}) {  // a double-click resets to the default
    G().OnMouseDown(290, 100, {.L = true}, at);
    G().OnMouseUp(290, 100, {});
  }
  Idle();
  EXPECT_NEAR(20.0, Value(kGain), 1e-9);
}

TEST_F(LumiskPanel, TogglesSelectorsScrewsAndTheLinkButton) {
  struct Case {
    float x, y0, y1;
    int param;
    double expected;
  };
  const Case cases[] = {
      {80, 118, 118, kSlope, 1},          // toggle flips at mouse-down
      {916, 122, 122, kPower, 0},
      {916, 122, 122, kPower, 1},
      {880, 52, 0, kMeter, 2},            // meter selector up past three quarters
      {830, 124, 34, kStereo, 1},         // stereo selector up past half way
      {830, 100, 190, kStereo, 0},
      {206, 118, 33, kScHpf, 20 + 480 * std::pow(std::cbrt(0.001 / 480) + 0.5, 3)},  // from "OFF", half way up
      {452, 146, 163, kMix, 90},
  };
  for (const Case& c : cases) {
    if (c.y0 == c.y1)
      Click(c.x, c.y0);
    else
      Drag(c.x, c.y0, c.y1);
    EXPECT_NEAR(c.expected, Value(c.param), 1e-9) << c.x << ", " << c.y0;
  }
  Click(170, 72);  // LINK: unlink L/R
  EXPECT_EQ(0.0, Value(kLinkLR));
  Click(121, 72);  // a slice segment switches nothing
  EXPECT_EQ(0.0, Value(kLinkLR));
  EXPECT_EQ("0", Eval(Group(kUiTab)[0], "_tab"));
}

TEST_F(LumiskPanel, ClipLampsLightOnAChangeAndNotOnAReset) {
  JsuiControl* lamp = Group(kUiOutLamp)[0];
  // The idle pass's first report (no clipping yet) has armed the lamp.
  EXPECT_EQ("0", Eval(lamp, "_clipLast"));
  plugin->Runtime()->Snapshot("obj-clipsnap", 0);
  EXPECT_EQ("0", Eval(lamp, "_clip"));
  plugin->Runtime()->Snapshot("obj-clipsnap", 9);
  EXPECT_EQ("1", Eval(lamp, "_clip"));
  Click(678, 24);  // a click puts it out
  EXPECT_EQ("0", Eval(lamp, "_clip"));
  plugin->Runtime()->Snapshot("obj-clipsnap", 0);  // a reset of the counter
  EXPECT_EQ("0", Eval(lamp, "_clip"));
  plugin->Runtime()->Snapshot("obj-clipsnap", 2);
  EXPECT_EQ("1", Eval(lamp, "_clip")) << "counting again after the reset";
  plugin->Runtime()->Snapshot("obj-clipsnapin", 1);
  plugin->Runtime()->Snapshot("obj-clipsnapin", 2);
  EXPECT_EQ("1", Eval(Group(kUiInLamp)[0], "_clip"));
  Shot("clip_lit");
  SetFromHost(kPower, 0);
  EXPECT_EQ("0", Eval(Group(kUiDial)[0], "_lit"));
  Shot("power_off");
}

}  // namespace
}  // namespace qm::lumisk
