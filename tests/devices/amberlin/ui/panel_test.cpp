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
