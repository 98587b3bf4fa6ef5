// The whole editor of the plug-in in a real window: it opens folded to the first strip while
// the strips are linked, unfolds with the second strip's own controls disabled, brings every
// control up to date from the patch, and takes the drag on the INPUT knob. With
// QM_AMBERLIN_SHOTS naming a folder, the test also saves the panel in each of its looks.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "devices/amberlin/plugin/amberlin.h"
#include "framework/host/editor_panel.h"
#include "framework/jsui/jsui_control.h"
#include "platform/graphics/png_writer.h"
#include "tests/framework/host/editor_test_host.h"
#include "tests/framework/host/built_controls.h"
#include "tests/platform/graphics/test_display.h"

namespace qm::amberlin {
namespace {

using namespace vst3;

// The ui indexes that have controls on the panel, and how many each has.
constexpr int kUiPlate = 0, kUiInput = 2, kUiRatio = 13, kUiKeys = 19, kUiMiddlePlate = 20,
              kUiInput2 = 22, kUiRatio2 = 33, kUiKeys2 = 39;

// The editor opened and closed as each test needs; only the brackets of a gesture are logged.
class AmberlinPanel : public test::PanelHost<Amberlin> {
 protected:
  void SetUp() override {
    QM_REQUIRE_DISPLAY();
    edits.values = false;
    ASSERT_NO_FATAL_FAILURE(Start(1000, 400, new Amberlin(kDescriptor, kParams, kDspParams)));
    plugin->OnIdle();
  }
};

// The layout's table, row by row: every control in the order it is attached, after the black
// background.
using Row = test::BuiltControlRow;
constexpr IColor kPlateGrey{0.12f, 0.12f, 0.13f, 1.0f}, kMakerInk{0.79f, 0.64f, 0.41f, 0.9f};
constexpr const char* kStay = "if (SIDE !== __STRIP) side(__STRIP);";
constexpr const char* kKeysSide = "SIDE = __STRIP;";
Row Script(IRECT bounds, const char* script, const char* args, int ui, const char* snippet = "", bool ignores = false) {
  Row r{.kind = Row::kScript, .bounds = bounds, .script = script, .args = args, .ui = ui, .snippet = snippet};
  r.ignoresMouse = ignores;
  return r;
}
Row Plate(IRECT bounds, int ui) { return Script(bounds, "wearText", "[]", ui, "", true); }
// The meters keep to one needle by their argument list [1] instead of the strip script
// "DUAL = 0;", which would repaint them at every message of the patch (every 30 ms) rather
// than only when the needle moves.
Row Meter(IRECT bounds, int ui) { return Script(bounds, "glass", "[1]", ui, "", true); }
Row Rotary(IRECT bounds, const char* args, int ui) { return Script(bounds, "plateText", args, ui, kStay); }
Row Box(IRECT bounds) { return {.kind = Row::kBox, .bounds = bounds, .fill = kPlateGrey}; }
Row Maker(IRECT bounds) {
  return {.kind = Row::kText, .bounds = bounds, .text = "QUILLMERE", .size = 7.5f, .colour = kMakerInk, .bold = true,
          .align = 1};
}
// The second strip: no small fills inside its skip rectangles.
Row Second(Row r, std::vector<IRECT> skips) {
  r.keepSmallFills = false;
  r.skips = std::move(skips);
  return r;
}
const std::vector<IRECT> kMiddleSkips = {{192, 183, 256, 241}, {166, 291, 282, 338}, {488, 217, 554, 338}};

std::vector<Row> LayoutRows() {
  return {
      {.kind = Row::kBox, .bounds = {0, 0, 918, 338}, .fill = {0, 0, 0, 1}, .snap = false},  // the background
      Box({0, 0, 918, 169}),
      Plate({0, 0, 918, 169}, 0),
      Meter({621, 35, 761, 111}, 1),
      Rotary({84, 47, 170, 133}, "[1, 0.2, 1]", 2),
      Rotary({267, 47, 353, 133}, "[1, 0.6259, 1]", 3),
      Rotary({431, 30, 487, 70}, "[2, 0.5714285714285714, 1]", 4),
      Rotary({431, 104, 487, 144}, "[3, 0.6666666666666666, 1]", 5),
      Rotary({200, 29, 248, 59}, "[4, 0.5]", 6),
      Rotary({173, 128, 221, 152}, "[5, 1.0]", 7),
      Rotary({227, 128, 275, 152}, "[9, 1.0]", 8),
      Rotary({4, 74, 76, 102}, "[7, 0.0]", 9),
      Rotary({0, 28, 72, 52}, "[8, 0.5]", 10),
      Rotary({488, 128, 568, 152}, "[10, 0.5]", 11),
      Rotary({488, 60, 568, 84}, "[13, 0.0]", 12),
      Script({568, 23, 592, 147}, "pressedCount", "[0]", 13, kStay),
      Script({794, 23, 818, 147}, "pressedCount", "[1]", 14, kStay),
      Rotary({3, 121, 75, 145}, "[11, 0.5]", 15),
      Rotary({843, 121, 915, 145}, "[12, 0.5]", 16),
      Script({9, 124, 27, 142}, "clip", "[]", 17, "", true),
      Script({891, 124, 909, 142}, "clip", "[]", 18, "", true),
      Script({187, 92, 261, 110}, "key", "[]", 19, kKeysSide),
      Maker({600, 114, 780, 125}),
      Box({0, 169, 66, 338}),
      [] {
        Row r = Second(Plate({0, 169, 918, 338}, 0), {{8, 185, 58, 324}, {46, 224, 80, 284}});
        r.visible = {0, 169, 66, 338};
        return r;
      }(),
      Box({64, 169, 775, 338}),
      [] {
        Row r = Second(Plate({0, 169, 918, 338}, 20), kMiddleSkips);
        r.visible = {64, 169, 775, 338};
        return r;
      }(),
      Second(Meter({621, 204, 761, 280}, 21), kMiddleSkips),
      Second(Rotary({84, 216, 170, 302}, "[1, 0.2, 1]", 22), kMiddleSkips),
      Second(Rotary({267, 216, 353, 302}, "[1, 0.6259, 1]", 23), kMiddleSkips),
      Second(Rotary({431, 199, 487, 239}, "[2, 0.5714285714285714, 1]", 24), kMiddleSkips),
      Second(Rotary({431, 273, 487, 313}, "[3, 0.6666666666666666, 1]", 25), kMiddleSkips),
      Second(Script({568, 192, 592, 316}, "pressedCount", "[0]", 33, kStay), kMiddleSkips),
      Second(Script({187, 261, 261, 279}, "key", "[]", 39, kKeysSide), kMiddleSkips),
      Maker({600, 283, 780, 294}),
      Box({775, 169, 918, 338}),
      [] {
        // The OUT trim's skip rectangle is cut in two, clear of the medallion and of the panel
        // screws at x 873, which a single rectangle 858 to 898 by 175 to 327 would take out.
        Row r = Second(Plate({0, 169, 918, 338}, 0), {{777, 175, 847, 325}, {858, 290, 898, 312}, {878, 312, 902, 327}});
        r.visible = {775, 169, 918, 338};
        return r;
      }(),
      {.kind = Row::kBadge, .bounds = {100, 6, 124, 22}, .strip = 0},
      {.kind = Row::kBadge, .bounds = {100, 175, 124, 191}, .strip = 1},
      {.kind = Row::kFold, .bounds = {128, 6, 148, 22}},
      {.kind = Row::kHook, .bounds = {0, 0, 1, 1}},
  };
}

TEST_F(AmberlinPanel, TheLayoutBuildsEveryRowOfItsTable) {
  EditorView* view = OpenView();
  IGraphics& g = *view->Graphics();
  const std::vector<Row> rows = LayoutRows();
  test::ExpectBuiltControls(g, Editor(), 0, rows);
  EXPECT_EQ(static_cast<int>(rows.size()), g.NControls());
  CloseView(view);
}

TEST_F(AmberlinPanel, OpensFoldedAndUnfoldsToTheDisabledSecondStrip) {
  EditorView* view = OpenView();
  IGraphics& g = *view->Graphics();
  EXPECT_EQ(918, g.Width());
  EXPECT_EQ(169, g.Height());
  const auto& groups = Editor().Groups().mJsuiByUi;
  ASSERT_EQ(40u, groups.size());
  EXPECT_EQ(3u, Group(kUiPlate).size());  // the first strip's plate and two pieces of the second's
  EXPECT_EQ(1u, Group(kUiMiddlePlate).size());
  for (int ui : {26, 27, 28, 29, 30, 31, 32, 34, 35, 36, 37, 38}) EXPECT_TRUE(Group(ui).empty()) << ui;
  int controls = 0;
  for (const auto& group : groups) controls += static_cast<int>(group.size());
  EXPECT_EQ(30, controls);

  // Up to date from the patch's history, each strip on its own side.
  EXPECT_EQ("0.2", Eval(kUiInput, "POS"));
  EXPECT_EQ("0.2", Eval(kUiInput2, "POS"));
  EXPECT_EQ("1", Eval(kUiInput2, "SIDE"));
  EXPECT_EQ("0,0,0,1", Eval(kUiRatio2, "SR"));

  g.OnMouseDown(138, 14, {.L = true}, 1.0);  // the fold button
  g.OnMouseUp(138, 14, {});
  plugin->OnIdle();
  EXPECT_EQ(338, g.Height());
  for (int ui : {kUiInput2, 23, 24, 25, kUiRatio2, kUiKeys2}) EXPECT_TRUE(Group(ui).front()->IsDisabled()) << ui;
  EXPECT_FALSE(Group(kUiInput).front()->IsDisabled());

  SetFromHost(kStripLink, 0);
  for (int ui : {kUiInput2, kUiRatio2, kUiKeys2}) EXPECT_FALSE(Group(ui).front()->IsDisabled()) << ui;
  CloseView(view);
  view = OpenView();
  EXPECT_EQ(338, view->Graphics()->Height());  // unlinked: both strips, no fold
  int again = 0;
  for (const auto& group : Editor().Groups().mJsuiByUi) again += static_cast<int>(group.size());
  EXPECT_EQ(30, again);
  CloseView(view);
}

TEST_F(AmberlinPanel, ADragUpOnInputTakesItFromTwentyToFifty) {
  EditorView* view = OpenView();
  IGraphics& g = *view->Graphics();
  g.OnMouseDown(127, 90, {.L = true}, 1.0);
  for (int y = 80; y >= 40; y -= 10) g.OnMouseMove(127, float(y), {.L = true}, 1.0);
  g.OnMouseUp(127, 40, {});
  EXPECT_NEAR(50.0, Value(kInput), 1e-9);
  EXPECT_EQ((std::vector<std::string>{"begin 14", "end 14"}), edits.log);
  CloseView(view);
}

TEST_F(AmberlinPanel, TheStripKeysOfTheFirstStripChangeNothingThatStays) {
  SetFromHost(kStripLink, 0);
  EditorView* view = OpenView();
  IGraphics& g = *view->Graphics();
  g.OnMouseDown(187 + 63, 100, {.L = true}, 1.0);  // R
  g.OnMouseUp(187 + 63, 100, {});
  plugin->OnIdle();
  for (int ui : {kUiInput, kUiRatio}) EXPECT_EQ("0", Eval(ui, "SIDE")) << ui;
  EXPECT_EQ("0", Eval(kUiKeys, "SIDE"));
  EXPECT_EQ("1", Eval(kUiKeys2, "SIDE"));
  CloseView(view);
}

// The panel drawn in each of its looks, every model and mode, without a script error; with
// QM_AMBERLIN_SHOTS naming a folder, each look is also saved for a person to judge.
TEST_F(AmberlinPanel, EveryLookDrawsWithoutAScriptError) {
  const char* dir = std::getenv("QM_AMBERLIN_SHOTS");
  const auto look = [&](const char* name, int height) {
    test::TestWindow window(918, height, 2.0f);
    ASSERT_TRUE(window.Open());
    Editor().Window().mSecondStripOpen = height > 169;
    Editor().LayoutGraphics(window.Graphics());
    for (int i = 0; i < 4; ++i) {
      plugin->OnIdle();
      window.Render();
    }
    for (const auto& group : Editor().Groups().mJsuiByUi)
      for (const JsuiControl* c : group) EXPECT_EQ("", c->LastError()) << name;
    if (dir) {
      EXPECT_TRUE(window.SavePng((std::string(dir) + "/" + name + ".png").c_str()));
    }
    Editor().OnUIClose();
  };
  look("ln_linked_folded", 169);
  look("ln_linked_open", 338);
  SetFromHost(kStripLink, 0);
  SetFromHost(kInputR, 70);
  SetFromHost(kRatio1R, 1);
  SetFromHost(kRatio4R, 0);
  look("ln_unlinked", 338);
  SetFromHost(kModel, 0);
  SetFromHost(kStereoMode, 1);
  look("reva_midside", 338);
  SetFromHost(kModel, 2);
  SetFromHost(kStereoMode, 0);
  SetFromHost(kMeter, 3);
  look("ae_meter_off", 338);
  SetFromHost(kMeter, 0);
  SetFromHost(kInput, 90);
  look("ae", 338);
}

}  // namespace
}  // namespace qm::amberlin
