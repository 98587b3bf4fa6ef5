// The equaliser's panel behind its view: every control built from its row, every script paints
// and handles the mouse without an error, clicks land where the plates print their legends, and
// a reopened panel stands where the host parameters stand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/verrow/plugin/verrow.h"
#include "framework/host/editor_panel.h"
#include "framework/jsui/jsui_control.h"
#include "tests/framework/host/editor_test_host.h"

namespace qm::verrow {
namespace {

using namespace vst3;

constexpr int kUiPeIn = 2, kUiMeIn = 3, kUiValve = 11, kUiLfBoost = 19, kUiLfFrequency = 20, kUiInputGain = 21;

// The editor opened and closed as each test needs.
class VerrowPanel : public test::PanelHost<Verrow> {
 protected:
  void SetUp() override {
    QM_REQUIRE_DISPLAY();
    ASSERT_NO_FATAL_FAILURE(Start(1500, 400, new Verrow(kDescriptor, kParams, kDspParams)));
  }
  // Draws the whole editor and saves it under the build folder.
  void Shot(EditorView* view, const char* name) { test::SaveShot(*view, Editor(), QM_SHOT_DIR, name); }
};

TEST_F(VerrowPanel, BuildsEveryControlOnceAndPaintsWithoutAnError) {
  EditorView* view = OpenView();
  IGraphics& g = *view->Graphics();
  EXPECT_EQ(1440, g.Width());
  EXPECT_EQ(338, g.Height());
  EXPECT_FLOAT_EQ(1.0f, g.GetDrawScale());
  const int controls = g.NControls();
  for (int ui = 0; ui < kNumUi; ++ui) EXPECT_EQ(1u, Editor().Groups().mJsuiByUi[static_cast<size_t>(ui)].size()) << ui;
  Shot(view, "defaults");
  // The layout runs again for the same graphics and adds nothing.
  Editor().LayoutGraphics(g);
  EXPECT_EQ(controls, g.NControls());
  CloseView(view);
}

TEST_F(VerrowPanel, ClicksLandOnTheLampsAndNotOnThePlates) {
  EditorView* view = OpenView();
  IGraphics& g = *view->Graphics();
  EXPECT_EQ(Control(kUiPeIn), g.HitTest(104, 145));
  EXPECT_NE(Control(0), g.HitTest(50, 250));
  EXPECT_EQ(nullptr, dynamic_cast<JsuiControl*>(g.HitTest(50, 250)));
  // A click on a lamp that is on turns its parameter off; the patch's echo changes nothing.
  for (const auto& [ui, param] : {std::pair{kUiPeIn, kPeIn}, std::pair{kUiMeIn, kMeIn}, std::pair{kUiValve, kValveStage}}) {
    const IRECT& r = Control(ui)->GetRECT();
    g.OnMouseDown(r.MW(), r.MH(), {.L = true}, 1.0);
    g.OnMouseUp(r.MW(), r.MH(), {});
    EXPECT_EQ(0.0, plugin->GetParam(param)->Value()) << ui;
    EXPECT_EQ("0", Eval(Control(ui), "v")) << ui;
  }
  // The lamps read on from 0.5 upward, as the engine does.
  EXPECT_EQ("0", Eval(Control(kUiValve), "val(0.49), v"));
  EXPECT_EQ("1", Eval(Control(kUiValve), "val(0.5), v"));
  Eval(Control(kUiValve), "val(0)");
  Shot(view, "sections_out");
  CloseView(view);
}

TEST_F(VerrowPanel, KnobsTurnByTheirScaleAndResetToTheirDefaults) {
  EditorView* view = OpenView();
  IGraphics& g = *view->Graphics();
  // "LF Boost" from 0: up 100 pixels is half its 0 to 10 range.
  g.OnMouseDown(464, 85, {.L = true}, 1.0);
  g.OnMouseMove(464, 35, {.L = true}, 1.1);
  g.OnMouseMove(464, -15, {.L = true}, 1.2);
  g.OnMouseUp(464, -15, {});
  EXPECT_NEAR(5.0, plugin->GetParam(kLfBoost)->Value(), 1e-9);
  // With shift held the range takes 1100 pixels; past the end the knob stops at its maximum.
  g.OnMouseDown(464, 85, {.L = true, .S = true}, 1.5);
  g.OnMouseMove(464, -115, {.L = true, .S = true}, 1.6);
  g.OnMouseUp(464, -115, {});
  EXPECT_NEAR(5.0 + 10.0 * 200.0 / 1100.0, plugin->GetParam(kLfBoost)->Value(), 1e-9);
  g.OnMouseDown(464, 85, {.L = true}, 1.7);
  g.OnMouseMove(464, -215, {.L = true}, 1.8);
  g.OnMouseUp(464, -215, {});
  EXPECT_EQ(10.0, plugin->GetParam(kLfBoost)->Value());
  // "LF Frequency" from position 3: down 40 pixels per detent, whole positions only.
  g.OnMouseDown(352, 85, {.L = true}, 2.0);
  g.OnMouseMove(352, 110, {.L = true}, 2.1);
  EXPECT_EQ(2.0, plugin->GetParam(kLfFrequency)->Value());
  g.OnMouseMove(352, 130, {.L = true}, 2.2);
  EXPECT_EQ(2.0, plugin->GetParam(kLfFrequency)->Value());
  g.OnMouseMove(352, 150, {.L = true}, 2.3);
  EXPECT_EQ(1.0, plugin->GetParam(kLfFrequency)->Value());
  g.OnMouseUp(352, 150, {});
  // Alt-click sends the default.
  g.OnMouseDown(352, 85, {.L = true, .A = true}, 3.0);
  g.OnMouseUp(352, 85, {});
  EXPECT_EQ(3.0, plugin->GetParam(kLfFrequency)->Value());
  Shot(view, "selector_plate");
  // The plate's readouts.
  JsuiControl* gain = Control(kUiInputGain);
  EXPECT_EQ("0.0 dB", Eval(gain, "val(0.03), readout()"));
  EXPECT_EQ("+0.1 dB", Eval(gain, "val(0.06), readout()"));
  EXPECT_EQ("-5.0 dB", Eval(gain, "val(-5), readout()"));
  EXPECT_EQ("100 Hz", Eval(Control(kUiLfFrequency), "val(2.6), readout()"));
  EXPECT_EQ("", Eval(Control(kUiLfFrequency), "val(7), readout()"));
  EXPECT_EQ("2.6", Eval(Control(kUiLfBoost), "val(2.6), readout()"));
  CloseView(view);
}

TEST_F(VerrowPanel, ReopenedPanelStandsWhereTheHostParametersStand) {
  CloseView(OpenView());
  plugin->GetParam(kLfFrequency)->Set(1.0);
  plugin->GetParam(kInputGain)->Set(-7.5);
  plugin->OnIdle();  // the patch hears the host while the editor is closed
  EditorView* view = OpenView();
  EXPECT_EQ("1", Eval(Control(kUiLfFrequency), "v"));
  EXPECT_EQ("-7.5", Eval(Control(kUiInputGain), "v"));
  CloseView(view);
}

}  // namespace
}  // namespace qm::verrow
