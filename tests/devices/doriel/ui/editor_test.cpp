// The bus compressor's editor behind its view: the 29 controls and who takes the mouse, a paint
// of every script without an error, gestures through the patch to the host parameters (one with
// the X server's own pointer), the stereo-mode button, the meters and the lamp, and reopening.
// Script errors fail every test; each look is saved as a screenshot under the build folder.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "devices/doriel/plugin/doriel.h"
#include "framework/host/editor_panel.h"
#include "framework/jsui/jsui_control.h"
#include "tests/framework/host/editor_test_host.h"
#include "tests/platform/graphics/real_pointer.h"

namespace qm::doriel {
namespace {

using namespace vst3;

// The real pointer is the X server's: other tests moving it on a shared screen would spoil the
// gestures, so this test runs on an X server of its own.
const bool kOwnServer = (unsetenv("DISPLAY"), true);

constexpr int kUiFront = 0, kUiMeterL = 1, kUiMeterR = 2, kUiThreshold = 3, kUiLamp = 4, kUiAttack = 5,
              kUiRatio = 6, kUiVarRelease = 8, kUiKnee = 9, kUiThrust = 10, kUiLinkShape = 13,
              kUiStereoMode = 14, kUiMakeup = 19, kUiCompIn = 16, kUiBlend = 20, kUiMix = 21, kUiTilt = 24, kUiCal = 28;

// The editor open in its window for the whole test.
class DorielEditor : public test::PanelHost<Doriel> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kOwnServer);
    QM_REQUIRE_DISPLAY();
    ASSERT_NO_FATAL_FAILURE(Start(1900, 200, new Doriel()));
    view = OpenView();
    ASSERT_FALSE(HasFailure());
    g = view->Graphics();
  }
  void TearDown() override {
    if (view) CloseView(view);
    PanelHost::TearDown();
  }
  void Draw() { view->Window()->WithContext([&] { g->DrawFrame(); }); }
  void Click(float x, float y, IMouseMod mod = {.L = true}) {
    g->OnMouseDown(x, y, mod, clock += 1.0);
    g->OnMouseUp(x, y, {});
  }
  void Pump(double seconds) { test::TakeEvents(*view, seconds); }
  // The real pointer at a panel pixel (the editor draws at 1.0): moved there, then pressed (+1),
  // released (-1) or neither (0).
  void Pointer(float x, float y, int button) {
    test::MoveRealPointer(parent->Handle(), std::lround(x), std::lround(y), button, [&](double s) { Pump(s); });
  }
  // Draws the whole editor and saves it under the build folder.
  void Shot(const char* name) { test::SaveShot(*view, Editor(), QM_SHOT_DIR, name); }

  EditorView* view = nullptr;
  IGraphics* g = nullptr;
  double clock = 10.0;
};

TEST_F(DorielEditor, TwentyNineControlsPaintAndAllButThePlateAndMetersTakeTheMouse) {
  EXPECT_EQ(1830, g->Width());
  EXPECT_EQ(169, g->Height());
  EXPECT_FLOAT_EQ(1.0f, g->GetDrawScale());
  Draw();
  for (int ui = 0; ui < kNumUi; ++ui) {
    ASSERT_EQ(1u, Editor().Groups().mJsuiByUi[static_cast<size_t>(ui)].size()) << ui;
    JsuiControl* c = Control(ui);
    EXPECT_EQ("", c->LastError()) << ui;
    const IRECT& r = c->FullRect();
    IControl* hit = g->HitTest(r.MW(), r.MH());
    if (ui <= kUiMeterR)
      EXPECT_NE(c, hit) << ui;
    else
      EXPECT_EQ(c, hit) << ui;
  }
  // Two paints of the plate are the same: its texture restarts from one seed.
  const auto picture = [&] {
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    view->Window()->WithContext([&] { pixels = g->ReadFrame(w, h); });
    return pixels;
  };
  const std::vector<uint8_t> first = picture();
  Control(kUiFront)->CallFunction("bang", "[]");
  Draw();
  EXPECT_TRUE(first == picture());
  Shot("default");
}

// The figure of the threshold knob: 50 pixels up from the default takes it from 10 to 5.083.
TEST_F(DorielEditor, DragOnThresholdAndResets) {
  g->OnMouseDown(54, 84, {.L = true}, 1.0);
  for (int step = 1; step <= 5; ++step) g->OnMouseMove(54, 84 - 10.f * step, {.L = true}, 1.0 + 0.01 * step);
  g->OnMouseUp(54, 34, {});
  EXPECT_EQ(edits.log, (std::vector<std::string>{"begin 22", "value 22", "end 22"}));
  EXPECT_NEAR(5.083, Value(kThreshold), 5e-4);
  Draw();
  EXPECT_EQ("+5.1 dB", Eval(kUiThreshold, "readout()"));

  // Alt-click back to the default; the drag then goes on from there.
  g->OnMouseDown(54, 84, {.L = true, .A = true}, 5.0);
  EXPECT_EQ(10.0, Value(kThreshold));
  g->OnMouseMove(54, 74, {.L = true}, 5.1);
  g->OnMouseUp(54, 74, {});
  EXPECT_NEAR(9.25, Value(kThreshold), 1e-9);  // -135 degrees, between +10 and +8
}

TEST_F(DorielEditor, TheThresholdFigureWithTheRealPointer) {
  Pump(0.3);
  Pointer(54, 84, 1);
  for (int step = 1; step <= 5; ++step) Pointer(54, 84 - 10.f * step, 0);
  Pointer(54, 34, -1);
  EXPECT_EQ(edits.log, (std::vector<std::string>{"begin 22", "value 22", "end 22"}));
  EXPECT_NEAR(5.083, Value(kThreshold), 5e-4);
  Shot("threshold_dragged");
}

TEST_F(DorielEditor, SteppedKnobsMoveInDetentsOverTheirTravel) {
  // 260 pixels cover Attack's 240 degrees: 20 pixels up stays short of half a detent, 40 pass it.
  g->OnMouseDown(140, 84, {.L = true}, 1.0);
  g->OnMouseMove(140, 64, {.L = true}, 1.1);
  EXPECT_EQ(3.0, Value(kAttack));
  g->OnMouseMove(140, 44, {.L = true}, 1.2);
  g->OnMouseUp(140, 44, {});
  EXPECT_EQ(4.0, Value(kAttack));
  EXPECT_EQ("3", Eval(kUiAttack, "_v === 4 ? '3' : 'x'"));
  // A double click returns it to its default.
  g->OnMouseDown(140, 84, {.L = true}, 3.0);
  g->OnMouseUp(140, 84, {});
  g->OnMouseDown(140, 84, {.L = true}, 3.1);
  g->OnMouseUp(140, 84, {});
  EXPECT_EQ(3.0, Value(kAttack));
}

TEST_F(DorielEditor, ButtonsStepTheirPositionsAndLightTheirMasks) {
  EXPECT_EQ("1", Eval(kUiThrust, "String(MASKS[_i])"));  // loud at the default: the LOUD LED
  Click(539, 110);
  EXPECT_EQ(0.0, Value(kThrust));
  EXPECT_EQ("4", Eval(kUiThrust, "String(MASKS[_i])"));  // normal lights NORM, the third
  Click(489, 110, {.L = true, .S = true});
  EXPECT_EQ(2.0, Value(kKnee));  // shift steps backwards: hard to soft
  EXPECT_EQ("0,1,2,3", Eval(kUiLinkShape, "MASKS.join()"));
  EXPECT_EQ("1", Eval(kUiCompIn, "val(1.5); String(_i)"));  // nearest(1.5) is 2, past the last
  Click(1050, 110);
  EXPECT_EQ(1.0, Value(kBlend));
}

TEST_F(DorielEditor, StereoModeButtonUnlinksAndRelabelsTheMeters) {
  Click(780, 110);
  EXPECT_EQ(1.0, Value(kStereoMode));
  EXPECT_EQ(0.0, Value(kLink));
  EXPECT_EQ((std::vector<std::string>{"begin 14", "value 14", "begin 1", "value 1", "end 14", "end 1"}), edits.log);
  EXPECT_EQ("1", Eval(kUiMeterL, "String(MS)"));
  EXPECT_EQ("1", Eval(kUiMeterR, "String(MS)"));
  // And the other positions of the switches, from the host.
  for (const auto& [index, value] : {std::pair{kRelease, 6.0}, {kLinkShape, 3.0}, {kBlend, 2.0}, {kMeter, 1.0},
                                     {kType, 1.0}, {kThrust, 1.0}, {kKnee, 1.0}, {kOutputStage, 1.0},
                                     {kAnalog, 0.0}, {kCalibration, 6.0}, {kTilt, 2.0}, {kBypass, 1.0}})
    plugin->GetParam(index)->Set(value);
  plugin->OnIdle();
  EXPECT_EQ("3", Eval(kUiLinkShape, "String(MASKS[_i])"));
  Shot("mid_side");
}

TEST_F(DorielEditor, MetersRestAtZeroReductionAndFollowTheMonitors) {
  plugin->OnIdle();
  EXPECT_EQ("1.4125", Eval(kUiMeterL, "String(_p)"));
  EXPECT_EQ("1.4125", Eval(kUiMeterR, "String(_p)"));
  // The needle's printed positions.
  EXPECT_EQ("30", Eval(kUiMeterL, "String(Math.round(angleOf(needleFraction(1.4125)) * 180 / Math.PI))"));
  EXPECT_EQ("0.774", Eval(kUiMeterL, "String(Math.round(needleFraction(1.0) * 1000) / 1000)"));
  EXPECT_EQ("-0.03", Eval(kUiMeterL, "String(Math.round(Math.max(-0.03, needleFraction(0)) * 100) / 100)"));
  // One redraw for a value sent twice.
  EXPECT_EQ("1", Eval(kUiMeterL, "var n = 0; mgraphics.redraw = function () { n++; }; pos(1.1); pos(1.1); String(n)"));
  // The lamp: small moves are ignored, large ones clamp.
  EXPECT_EQ("0,1", Eval(kUiLamp, "led(0.005); var a = _led; led(1.5); [a, _led].join()"));
  // Needles at their stops and part way, the lamp lit, a value plate up: the meter looks.
  Control(kUiMeterL)->CallFunction("pos", "[0]");
  Control(kUiMeterR)->CallFunction("pos", "[1.62]");
  Shot("needles_at_stops");
  Control(kUiMeterL)->CallFunction("pos", "[0.55]");
  Control(kUiMeterR)->CallFunction("pos", "[1.0]");
  g->OnMouseDown(998, 84, {.L = true}, 1.0);
  g->OnMouseUp(998, 84, {});
  Shot("needles_and_plate");
}

TEST_F(DorielEditor, KnobScalesAndReadouts) {
  struct Case {
    int ui;
    const char* js;
    const char* result;
  };
  const Case cases[] = {
      {kUiThreshold, "[angleOf(10), angleOf(2), angleOf(-20)].join()", "-150,-31,150"},
      {kUiVarRelease, "val(500); readout()", "500 ms"},
      {kUiVarRelease, "val(1500); readout()", "1.50 s"},
      {kUiMix, "val(100); readout()", "100 %"},
      {kUiTilt, "val(0); readout()", "+0.00 dB"},
      {kUiMakeup, "val(0); readout()", "0.0 dB"},
      {kUiCal, "val(2); readout()", "+16dBu"},
      {kUiRatio, "LABELS[6]", "\u221e"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, Eval(c.ui, c.js)) << c.js;
}

TEST_F(DorielEditor, ReopeningRebuildsTheControlsWithTheCurrentValues) {
  Click(539, 110);  // Thrust to normal
  plugin->GetParam(kThreshold)->Set(-4.0);
  plugin->OnIdle();
  view->removed();
  view->release();
  view = static_cast<EditorView*>(plugin->createView("editor"));
  view->setFrame(&frame);
  ASSERT_EQ(view->attached(parent->Handle(), test::ParentWindow::PlatformType()), kResultOk);
  g = view->Graphics();
  EXPECT_EQ(29, static_cast<int>(Editor().Groups().mJsuiByUi.size()));
  EXPECT_EQ("-4", Eval(kUiThreshold, "String(_v)"));
  EXPECT_EQ("0", Eval(kUiThrust, "String(_i)"));
  Draw();
}

}  // namespace
}  // namespace qm::doriel
