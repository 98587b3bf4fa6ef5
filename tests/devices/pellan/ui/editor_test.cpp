// The compressor's editor behind its view: the layout table, the panel built once per opening
// with the patch's history replayed, and the panel script under pointer events: drags, resets,
// buttons, the dimming of channel 2 and the value plate's texts. Any script error fails.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "devices/pellan/plugin/pellan.h"
#include "devices/pellan/ui/layout.h"
#include "framework/host/editor_panel.h"
#include "framework/host/runtime_bridge.h"
#include "framework/jsui/jsui_control.h"
#include "tests/framework/host/editor_test_host.h"
#include "tests/platform/graphics/real_pointer.h"

namespace qm::pellan {
namespace {

using namespace vst3;

// The real pointer is the X server's: other tests moving it on a shared screen would spoil the
// gestures, so this test runs on an X server of its own.
const bool kOwnServer = (unsetenv("DISPLAY"), true);
using Log = std::vector<std::string>;

// Panel ui indexes of the controls the tests handle.
constexpr int kUiVeil = 0, kUiCompMode = 2, kUiNoise = 4, kUiHighPassL = 13, kUiMixL = 14,
              kUiOutputGainL = 16, kUiCompressionL = 17, kUiThresholdL = 18, kUiThresholdR = 12,
              kUiLeftNeedle = 26;
// Centres of the threshold knobs and the DUO button.
constexpr float kThrLX = 162, kThrRX = 910, kKnobY = 98, kDuoX = 887, kModeY = 212;

TEST(PellanLayout, SlicesTileBothRowsAndEveryControlHasItsOwnUi) {
  std::set<int> uis;
  float topEnd = 0, bottomEnd = 0;
  for (const PanelRow& row : PanelRows()) {
    if (row.kind == PanelRow::Kind::kScript) {
      EXPECT_TRUE(uis.insert(row.ui).second) << row.ui;
    } else if (row.kind == PanelRow::Kind::kSlice) {
      float& end = row.bounds.T < 169 ? topEnd : bottomEnd;
      EXPECT_EQ(end, row.bounds.L);
      end = row.bounds.R;
      EXPECT_EQ(row.bounds.H(), 169);
      EXPECT_EQ(row.placement.H(), 169);
      EXPECT_EQ(row.placement.W(), row.image == PanelImage::kFront ? 1938 : 888);  // half the pixels
      EXPECT_LE(row.placement.L, row.bounds.L);
      EXPECT_GE(row.placement.R, row.bounds.R);
    }
  }
  EXPECT_EQ(kEditorWidth, topEnd);
  EXPECT_EQ(kEditorWidth, bottomEnd);
  EXPECT_EQ(27u, uis.size());
  EXPECT_EQ(0, *uis.begin());
  EXPECT_EQ(26, *uis.rbegin());
}

// The editor opened and closed as each test needs.
class PellanEditor : public test::PanelHost<Pellan> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kOwnServer);
    QM_REQUIRE_DISPLAY();
    ASSERT_NO_FATAL_FAILURE(Start(1776, 423, new Pellan(kDescriptor, kParams, kDspParams)));
  }
  void TearDown() override {
    if (view) Close();
    PanelHost::TearDown();
  }
  void Open() {
    view = OpenView();
    ASSERT_FALSE(HasFailure());
    // The script hands what its paint catches to `post`; here that is an error like any other.
    for (auto& list : Editor().Groups().mJsuiByUi)
      for (JsuiControl* c : list)
        c->Heap().Eval("post = function (text) { throw new Error(String(text)); };");
    Render();
  }
  void Close() {
    CloseView(view);
    view = nullptr;
  }
  void Render() { view->Window()->RenderNow(); }
  IGraphics& G() { return *view->Graphics(); }

  // A press, a move in steps and a release, with the given keys held.
  void Drag(float x, float y0, float y1, IMouseMod keys = {}) {
    keys.L = true;
    G().OnMouseDown(x, y0, keys, mClock += 1.0);
    for (int step = 1; step <= 4; ++step)
      G().OnMouseMove(x, y0 + (y1 - y0) * step / 4.f, keys, mClock += 0.01);
    G().OnMouseUp(x, y1, {});
  }
  void Click(float x, float y, IMouseMod keys = {}) {
    keys.L = true;
    G().OnMouseDown(x, y, keys, mClock += 1.0);
    G().OnMouseUp(x, y, {});
  }
  void DoubleClick(float x, float y) {
    G().OnMouseDown(x, y, {.L = true}, mClock += 1.0);
    G().OnMouseUp(x, y, {});
    G().OnMouseDown(x, y, {.L = true}, mClock += 0.1);
    G().OnMouseUp(x, y, {});
  }
  void Pump(double seconds) { test::TakeEvents(*view, seconds); }
  // The real pointer at a panel pixel (the editor draws at 1.25): moved there, then pressed
  // (+1), released (-1) or neither (0).
  void Pointer(float x, float y, int button) {
    test::MoveRealPointer(parent->Handle(), std::lround(x * 1.25f), std::lround(y * 1.25f), button,
                          [&](double s) { Pump(s); });
  }
  // Draws the whole editor and saves it under the build folder.
  void Shot(const char* name) { test::SaveShot(*view, Editor(), QM_SHOT_DIR, name); }
  void ExpectNoScriptErrors() {
    for (auto& list : Editor().Groups().mJsuiByUi)
      for (JsuiControl* c : list) EXPECT_EQ("", c->LastError());
  }

  EditorView* view = nullptr;
  double mClock = 0.0;
};

TEST_F(PellanEditor, BuildsOneControlPerRowWithThePatchHistoryReplayed) {
  Open();
  EXPECT_EQ(kEditorWidth, G().Width());
  EXPECT_EQ(kEditorHeight, G().Height());
  EXPECT_FLOAT_EQ(1.25f, G().GetDrawScale());
  ASSERT_GE(G().NControls(), static_cast<int>(PanelRows().size()));
  for (int ui = 0; ui < kNumUiGroups; ++ui)
    EXPECT_EQ(1u, Editor().Groups().mJsuiByUi[static_cast<size_t>(ui)].size());
  // ST at the start: channel 2 and the veil are dimmed; the knobs stand at their values.
  EXPECT_EQ("1", Eval(kUiVeil, "dimmed"));
  EXPECT_EQ("1", Eval(kUiThresholdR, "dimmed"));
  EXPECT_EQ("0", Eval(kUiThresholdL, "dimmed"));
  EXPECT_EQ("50", Eval(kUiCompressionL, "v"));
  EXPECT_EQ("100", Eval(kUiMixL, "v"));
  // The meters move from the snapshots: a needle follows its monitor output at the idle pass.
  plugin->OnIdle();
  Render();
  ExpectNoScriptErrors();

  // A second layout of the same graphics builds nothing; closing and opening builds anew.
  const int controls = G().NControls();
  Editor().LayoutGraphics(G());
  EXPECT_EQ(controls, G().NControls());
  Drag(kThrLX, kKnobY, kKnobY - 40);
  Close();
  Open();
  EXPECT_EQ(controls, G().NControls());
  EXPECT_EQ("9.91", Eval(kUiThresholdL, "v.toFixed(2)"));
  ExpectNoScriptErrors();
}

// The calibration drag: 40 px up on Threshold L from its default; 200 px cover the range, and
// eight times as many with shift.
TEST_F(PellanEditor, DragsMoveKnobsByTheirSpan) {
  Open();
  Drag(kThrLX, kKnobY, kKnobY - 40);
  EXPECT_EQ(edits.log, (Log{"begin 0", "value 0", "end 0"}));
  EXPECT_NEAR(9.91, Value(kThresholdL), 1e-9);
  Drag(kThrLX, kKnobY, kKnobY + 80, {.S = true});
  EXPECT_NEAR(9.91 - 80 * 49.55 / 1600, Value(kThresholdL), 1e-9);
  Drag(kThrLX, kKnobY, kKnobY - 400);
  EXPECT_DOUBLE_EQ(11.76, Value(kThresholdL));  // held at the top of the range
  EXPECT_EQ("1", Eval(kUiThresholdL, "plate.shown"));
  Render();
  ExpectNoScriptErrors();
}

// The same figure with the pointer of the X server, through the window's own events.
TEST_F(PellanEditor, TheDragFigureWithTheRealPointer) {
  Open();
  Pump(0.3);
  Pointer(kThrLX, kKnobY, 1);
  for (int step = 1; step <= 5; ++step) Pointer(kThrLX, kKnobY - 8.f * step, 0);
  Pointer(kThrLX, kKnobY - 40, -1);
  EXPECT_EQ(edits.log, (Log{"begin 0", "value 0", "end 0"}));
  EXPECT_NEAR(9.91, Value(kThresholdL), 1e-9);
  Shot("threshold_dragged");
}

// A reset re-anchors the drag at the default; it and the double click send only a change.
TEST_F(PellanEditor, ResetsSendTheDefaultOnlyWhenItChangesTheValue) {
  Open();
  Click(kThrLX, kKnobY, {.A = true});
  DoubleClick(kThrLX, kKnobY);
  EXPECT_EQ(edits.log, Log{});

  Drag(kThrLX, kKnobY, kKnobY - 40);
  edits.log.clear();
  DoubleClick(kThrLX, kKnobY);
  EXPECT_EQ(edits.log, (Log{"begin 0", "value 0", "end 0"}));
  EXPECT_EQ(0.0, Value(kThresholdL));

  // A ctrl press resets, and the drag from that same press goes on from the default.
  Drag(kThrLX, kKnobY, kKnobY - 40);
  Drag(kThrLX, kKnobY, kKnobY - 20, {.C = true});
  EXPECT_NEAR(20 * 49.55 / 200, Value(kThresholdL), 1e-9);
  ExpectNoScriptErrors();
}

TEST_F(PellanEditor, ChannelTwoIgnoresGesturesInStButStillFollowsTheHost) {
  Open();
  Drag(kThrRX, kKnobY, kKnobY - 40);
  Click(kThrRX, kKnobY, {.A = true});
  EXPECT_EQ(edits.log, Log{});
  plugin->GetParam(kThresholdR)->Set(-5.5);
  plugin->OnIdle();
  EXPECT_EQ("-5.5", Eval(kUiThresholdR, "v"));

  // DUO: the mode button sends 1, the patch undims channel 2, and its knob turns.
  Click(kDuoX, kModeY);
  EXPECT_EQ(1.0, Value(kCompMode));
  EXPECT_EQ("0", Eval(kUiThresholdR, "dimmed"));
  EXPECT_EQ("0", Eval(kUiVeil, "dimmed"));
  Drag(kThrRX, kKnobY, kKnobY - 40);
  EXPECT_NEAR(-5.5 + 9.91, Value(kThresholdR), 1e-9);
  Render();
  ExpectNoScriptErrors();
}

TEST_F(PellanEditor, ButtonsSelectAndToggle) {
  Open();
  struct Case {
    float x, y;
    int param;
    double value;
  };
  const Case cases[] =
      {
          {1204, 110, kMeter, 0},    {1316, 110, kMeter, 2},
          {1260, 110, kMeter, 1},  // INPUT, GAIN CHANGE, OUTPUT
          {823, 290, kMonitor, 0},   {951, 290, kMonitor, 3},
          {945, 212, kCompMode, 2},  {497, 311, kHighPassL, 1},
          {497, 311, kHighPassL, 0},
      };
  for (const Case& c : cases) {
    Click(c.x, c.y);
    EXPECT_EQ(c.value, Value(c.param)) << c.x << "," << c.y;
  }
  // A press on the lit button changes nothing and sends nothing.
  edits.log.clear();
  Click(951, 290);
  EXPECT_EQ(edits.log, Log{});
  EXPECT_EQ("0", Eval(kUiHighPassL, "v"));
  Render();
  ExpectNoScriptErrors();
}

TEST_F(PellanEditor, ThePlateReadsInTheKnobsOwnUnits) {
  Open();
  struct Case {
    int ui;
    double v;
    const char* text;
  };
  const Case cases[] = {
      {kUiThresholdL, 0, "0.775 V"},
      {kUiThresholdL, 11.76, "3.00 V"},
      {kUiThresholdL, -37.79, "0.010 V"},
      {kUiCompressionL, 50, "4.00 : 1"},
      {kUiCompressionL, 100, "INF : 1"},
      {kUiCompressionL, 0, "1.00 : 1"},
      {kUiCompressionL, 90, "19.0 : 1"},
      {kUiOutputGainL, 3, "+3.0 dB"},
      {kUiOutputGainL, -20, "-20.0 dB"},
      {kUiOutputGainL, 0.04, "0.0 dB"},
      {kUiMixL, 99.6, "100 %"},
      {kUiNoise, 0.3, "OFF"},
      {kUiNoise, 42.4, "42"},
  };
  EXPECT_EQ("201", Eval(kUiCompressionL, "RATIOS.length"));
  for (const Case& c : cases) {
    Control(c.ui)->CallFunction("msg_float", ("[" + std::to_string(c.v) + "]").c_str());
    EXPECT_EQ(c.text, Eval(c.ui, "plateText()")) << c.ui << " " << c.v;
  }
  // Each plate draws over its knob.
  for (int ui : {kUiThresholdL, kUiCompressionL, kUiNoise, 6}) Control(ui)->Heap().Eval("plate.shown = 1;");
  Control(kUiLeftNeedle)->CallFunction("lamp", "[0]");
  Render();
  ExpectNoScriptErrors();
}

// Each look of the panel, painted and saved: ST at rest; DUO with the meters moving and the
// lamps lit; MS with the knobs handled, the high-pass on and other meter and monitor choices.
TEST_F(PellanEditor, EveryLookPaints) {
  Open();
  Shot("st_at_rest");

  Click(kDuoX, kModeY);
  RuntimeBridge& rt = *plugin->Runtime();
  for (const auto& [node, value] :
       {std::pair{"obj-7", 0.62}, std::pair{"obj-14", 0.35}, std::pair{"obj-11", 1.0},
        std::pair{"obj-18", 0.4}, std::pair{"obj-21", 1.0}, std::pair{"obj-24", 0.0}})
    rt.Snapshot(node, value);
  Drag(kThrLX, kKnobY, kKnobY - 60);
  Drag(274, kKnobY, kKnobY - 70);
  Drag(1134, kKnobY, kKnobY + 30);
  Shot("duo_metering");

  Click(945, kModeY);                                        // MS
  Click(1204, 110);                                          // meter: input
  Click(860, 290);                                           // monitor: mono
  Click(497, 311);                                           // HP-SC L on
  Click(625, 311);                                           // HP-SC R on
  Drag(775, 243, 183);                                       // noise up
  Drag(495, 243, 263);                                       // input L down
  Drag(31, 104, 64);                                         // in level up
  G().OnMouseDown(386, kKnobY, {.L = true}, mClock += 1.0);  // output gain L held: its plate shows
  G().OnMouseMove(386, kKnobY - 25, {.L = true}, mClock += 0.01);
  G().OnMouseDown(1390, 104, {.L = true}, mClock += 1.0);
  Shot("ms_handled");
  G().OnMouseUp(1390, 104, {});
}

}  // namespace
}  // namespace qm::pellan
