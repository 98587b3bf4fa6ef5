// A whole device's editor behind its view: the layout, the patch's calls and history, the
// bracketed edits of a gesture, the fold, and closing in the middle of a gesture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/controls/fold_button.h"
#include "framework/host/editor_panel.h"
#include "framework/jsui/jsui_control.h"
#include "tests/framework/host/editor_test_host.h"
#include "tests/framework/host/paneldevice/panel_device.h"

namespace qm {
namespace {

using namespace vst3;

class EditorPanelTest : public test::PanelHost<panel::PanelDevice> {
 protected:
  void SetUp() override {
    QM_REQUIRE_DISPLAY();
    ASSERT_NO_FATAL_FAILURE(Start(800, 400, new panel::PanelDevice(panel::kDescriptor, panel::kParams, panel::kDspParams)));
  }
};

TEST_F(EditorPanelTest, AGestureBracketsItsEditsAndTheEditorFolds) {
  EditorView* view = OpenView();
  IGraphics& g = *view->Graphics();
  EXPECT_EQ(g.Width(), 400);
  EXPECT_EQ(g.Height(), 200);
  EXPECT_FLOAT_EQ(g.GetDrawScale(), 1.5f);
  // The patch's start-up values were replayed into the new knobs.
  EXPECT_EQ(Eval(Control(panel::kUiGain), "_v"), "0");
  EXPECT_EQ(Eval(Control(panel::kUiGain2), "_strip"), "1");

  // A drag on the first strip's knob: begin once, values, end at release.
  g.OnMouseDown(100, 50, {.L = true}, 1.0);
  g.OnMouseMove(100, 40, {.L = true}, 1.1);
  g.OnMouseMove(100, 30, {.L = true}, 1.2);
  EXPECT_EQ(edits.log, (std::vector<std::string>{"begin 0", "value 0"}));
  g.OnMouseUp(100, 30, {});
  EXPECT_EQ(edits.log, (std::vector<std::string>{"begin 0", "value 0", "end 0"}));
  EXPECT_NEAR(plugin->GetParam(panel::kGain)->Value(), 20 * 10 / 200.0, 1e-9);  // from the replayed 0

  // Linking folds the editor at the next idle pass and shows the fold button.
  FoldButton* fold = Editor().Window().mFoldButton;
  EXPECT_TRUE(fold->IsHidden());
  plugin->GetParam(panel::kLink)->Set(1);
  plugin->OnIdle();
  EXPECT_FALSE(fold->IsHidden());
  EXPECT_EQ(g.Height(), 100);
  EXPECT_EQ(frame.sizes.back(), std::make_pair(600, 150));
  EXPECT_TRUE(Control(panel::kUiGain2)->IsDisabled());
  // Its click unfolds at the next pass.
  g.OnMouseDown(360, 84, {.L = true}, 5.0);
  g.OnMouseUp(360, 84, {});
  plugin->OnIdle();
  EXPECT_EQ(g.Height(), 200);

  view->removed();
  view->release();
}

TEST_F(EditorPanelTest, ClosingDuringAGestureEndsItsEditsAndReopeningRestoresThePanel) {
  EditorView* view = OpenView();
  IGraphics& g = *view->Graphics();
  g.OnMouseDown(100, 50, {.L = true}, 1.0);
  g.OnMouseMove(100, 20, {.L = true}, 1.1);
  view->removed();
  EXPECT_EQ(edits.log, (std::vector<std::string>{"begin 0", "value 0", "end 0"}));
  view->release();
  const double value = plugin->GetParam(panel::kGain)->Value();

  EditorView* again = OpenView();
  const std::string shown = Eval(Control(panel::kUiGain), "_v");
  EXPECT_NEAR(std::stod(shown), value, 1e-9) << "the history replays the patch's last call";
  again->removed();
  again->release();
}

TEST_F(EditorPanelTest, TheViewRefusesToAttachElsewhereAndSizesBeforeOpening) {
  auto* view = static_cast<EditorView*>(plugin->createView("editor"));
  EXPECT_EQ(view->attached(parent->Handle(), "NSView"), kResultFalse);
  ViewRect r{};
  view->getSize(&r);
  EXPECT_EQ(std::make_pair(int(r.Width()), int(r.Height())), std::make_pair(600, 300));
  plugin->GetParam(panel::kLink)->Set(1);
  view->getSize(&r);
  EXPECT_EQ(r.Height(), 150);
  view->release();
}

}  // namespace
}  // namespace qm
