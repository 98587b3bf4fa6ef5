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
#include "tests/framework/host/built_controls.h"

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

// The layout's table, row by row: every control in the order it is attached, after the black
// background.
using Row = test::BuiltControlRow;
constexpr IColor kStripFill{0.2f, 0.2f, 0.2f, 1.f}, kStripEdge{0.36f, 0.36f, 0.35f, 1.f};
Row Script(IRECT bounds, const char* script, const char* args, int ui, bool ignores = false) {
  Row r{.kind = Row::kScript, .bounds = bounds, .script = script, .args = args, .ui = ui};
  r.ignoresMouse = ignores;
  return r;
}
Row Control(IRECT bounds, const char* args, int ui) { return Script(bounds, "readout", args, ui); }
Row Tab(IRECT bounds, int ui) {
  Row r = Script(bounds, "state", "[]", ui);
  r.snippet = "_tab = __STRIP;";
  return r;
}
// Strip 2's skip rectangles. The first, over the SC HPF print, is narrowed from 162..246 to
// 172..236 so that it leaves the emphasis legend and the gain scale whole.
Row Second(Row r) {
  r.skips = {{172, 239, 236, 331}, {238, 175, 308, 209}, {656, 175, 734, 209}, {402, 290, 598, 337}};
  return r;
}
Row Backing(IRECT bounds) { return {.kind = Row::kBox, .bounds = bounds, .fill = kStripFill}; }

std::vector<Row> LayoutRows() {
  constexpr const char* kGain = "[150, 1, 0.2, 1, 29.0]";
  constexpr const char* kPeak = "[150, 1, 0.5, 1, 29.0]";
  constexpr const char* kLimit = "[0, 4, 0.0, 5, 11.0]";
  constexpr const char* kEmphasis = "[150, 3, 0.5, 3, 8.0]";
  constexpr const char* kTrim = "[150, 3, 0.5, 9, 7.0]";
  return {
      {.kind = Row::kBox, .bounds = {0, 0, 1000, 169}, .fill = kStripFill, .outlineWidth = 1, .outline = kStripEdge},
      Script({0, 0, 1000, 169}, "sthroff", "[]", 0, true),
      Control({248, 58, 332, 142}, kGain, 1),
      Control({668, 58, 752, 142}, kPeak, 2),
      Control({852, 24, 908, 80}, "[45, 2, 0.5, 2, 18.0]", 3),
      Control({56, 98, 104, 138}, kLimit, 4),
      Control({892, 102, 940, 142}, "[0, 4, 1.0, 6, 11.0]", 5),
      Control({120, 104, 168, 132}, kEmphasis, 6),
      Control({428, 133, 476, 159}, "[150, 3, 1.0, 4, 7.0]", 7),
      Script({394, 18, 606, 126}, "drawDial", R"(["face"])", 8, true),
      Script({394, 18, 606, 126}, "drawDial", R"(["needle"])", 9, true),
      Control({804, 98, 856, 150}, "[45.0, 2, 0.0, 7, 15.0]", 10),
      Script({664, 10, 692, 38}, "drawDial", R"(["clip"])", 11),
      Script({244, 10, 272, 38}, "drawDial", R"(["clip"])", 12),
      Control({310, 11, 358, 37}, kTrim, 13),
      Control({736, 11, 784, 37}, kTrim, 14),
      Tab({56, 63, 206, 81}, 15),
      Control({248, 58, 332, 142}, kGain, 16),
      Control({668, 58, 752, 142}, kPeak, 17),
      Control({56, 98, 104, 138}, kLimit, 18),
      Control({120, 104, 168, 132}, kEmphasis, 19),
      Control({310, 11, 358, 37}, kTrim, 20),
      Control({736, 11, 784, 37}, kTrim, 21),
      Control({536, 133, 584, 159}, "[150, 3, 0.5, 8, 7.0]", 22),
      Control({182, 104, 230, 132}, "[150, 3, 0.0, 10, 8.0]", 23),
      Backing({0, 169, 798, 338}),
      [] {
        Row r = Second(Script({0, 169, 1000, 338}, "sthroff", "[]", 24, true));
        r.visible = {0, 169, 798, 338};
        return r;
      }(),
      Second(Control({248, 227, 332, 311}, kGain, 25)),
      Second(Control({668, 227, 752, 311}, kPeak, 26)),
      Second(Control({56, 267, 104, 307}, kLimit, 28)),
      Second(Control({120, 273, 168, 301}, kEmphasis, 30)),
      Second(Script({394, 187, 606, 295}, "drawDial", R"(["face"])", 32, true)),
      Second(Script({394, 187, 606, 295}, "drawDial", R"(["needle"])", 33, true)),
      Second(Control({310, 180, 358, 206}, kTrim, 37)),
      Second(Control({736, 180, 784, 206}, kTrim, 38)),
      Second(Tab({56, 232, 206, 250}, 39)),
      Second(Control({248, 227, 332, 311}, kGain, 40)),
      Second(Control({668, 227, 752, 311}, kPeak, 41)),
      Second(Control({56, 267, 104, 307}, kLimit, 42)),
      Second(Control({120, 273, 168, 301}, kEmphasis, 43)),
      Second(Control({310, 180, 358, 206}, kTrim, 44)),
      Second(Control({736, 180, 784, 206}, kTrim, 45)),
      Backing({796, 169, 1000, 338}),
      [] {
        Row r = Script({0, 169, 1000, 338}, "sthroff", "[]", 0, true);
        r.visible = {796, 169, 1000, 338};
        r.skips = {{789, 173, 975, 334}};
        return r;
      }(),
      {.kind = Row::kBadge, .bounds = {150, 6, 176, 24}, .strip = 0},
      {.kind = Row::kBadge, .bounds = {150, 175, 176, 193}, .strip = 1},
      {.kind = Row::kFold, .bounds = {180, 6, 202, 24}},
      {.kind = Row::kHook, .bounds = {0, 0, 1, 1}},
  };
}

TEST_F(LumiskPanel, TheLayoutBuildsEveryRowOfItsTable) {
  auto* background = dynamic_cast<PanelBox*>(G().GetControl(0));
  ASSERT_NE(nullptr, background);
  EXPECT_TRUE(test::SameColour(IColor{0, 0, 0, 1}, background->mFill));
  const std::vector<Row> rows = LayoutRows();
  test::ExpectBuiltControls(G(), Editor(), 1, rows);
  EXPECT_EQ(1 + static_cast<int>(rows.size()), G().NControls());
}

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

// The issue's drag: GAIN from (290, 100) up 34 pixels, from 20 to 40, as one gesture.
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
