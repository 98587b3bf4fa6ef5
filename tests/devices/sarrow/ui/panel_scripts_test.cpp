// The panel scripts in their own heaps: the knobs' drags, resets, messages and readouts, the
// buttons' latching and legends, and the front plate's fixed wear. Any script error fails.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devices/sarrow/ui/knob_scales.h"
#include "embedded/sarrow_panel.h"
#include "framework/jsui/jsui_control.h"
#include "tests/platform/graphics/test_display.h"

namespace qm::sarrow {
namespace {

using Sent = std::vector<std::string>;

class PanelScripts : public ::testing::Test {
 protected:
  void SetUp() override {
    ScriptHeap::SetErrorObserver([](std::string_view label, std::string_view e) {
      ADD_FAILURE() << "script error in " << label << ": " << e;
    });
  }
  void TearDown() override {
    controls.clear();
    ScriptHeap::SetErrorObserver(nullptr);
  }
  JsuiControl& Make(std::string_view script, const IRECT& bounds, const char* args) {
    controls.push_back(std::make_unique<JsuiControl>(bounds, script.data(), args));
    JsuiControl& c = *controls.back();
    EXPECT_EQ(c.LastError(), "");
    c.SetOutletFunc([this](const char* json) { sent.emplace_back(json); });
    return c;
  }
  JsuiControl& Knob(const char* args, float size) { return Make(embedded::sarrow_panel::rotary_js, {0, 0, size, size}, args); }
  static std::string Eval(JsuiControl& c, const std::string& expr) {
    std::string r;
    c.Heap().EvalToString(expr, r);
    return r;
  }
  // A press at (x, y0), a drag to y1 and the release.
  static void Drag(JsuiControl& c, float x, float y0, float y1, bool shift = false) {
    c.OnMouseDown(x, y0, {.L = true, .S = shift});
    c.OnMouseDrag(x, y1, 0, y1 - y0, {.L = true, .S = shift});
    c.OnMouseUp(x, y1, {.S = shift});
  }

  std::vector<std::unique_ptr<JsuiControl>> controls;
  Sent sent;
};

TEST_F(PanelScripts, DragsStepAndGlideByTheirPixelsPerUnit) {
  JsuiControl& gain = Knob(kGainSwitch, 124);
  Drag(gain, 62, 62, 55);  // 7 pixels up from LINE 0
  EXPECT_EQ(sent, Sent{"[5]"});
  sent.clear();
  Eval(gain, "val(4)");
  Drag(gain, 62, 62, 48, true);  // 14 of the 15 fine pixels a step takes: nothing yet
  Drag(gain, 62, 62, 47, true);
  EXPECT_EQ(sent, Sent{"[5]"});

  sent.clear();
  JsuiControl& high = Knob(kHighBand, 104);
  Eval(high, "val(-16)");
  Drag(high, 52, 190, 10);  // 180 pixels: the whole range
  EXPECT_EQ(sent, Sent{"[16]"});
  sent.clear();
  Eval(high, "val(0)");
  Drag(high, 52, 60, 51, true);  // 9 fine pixels of 900
  EXPECT_EQ(sent, Sent{"[0.32]"});
}

TEST_F(PanelScripts, ConcentricKnobsTellTheRingFromTheCentre) {
  JsuiControl& mid = Knob(kMidBand, 106);
  Drag(mid, 53, 53, 8);  // the centre knob: 45 pixels of 180 for 36 dB
  EXPECT_EQ(sent, Sent{R"(["inner",9])"});
  sent.clear();
  Drag(mid, 98, 53, 39);  // 45 pixels right of the centre: the ring, one step per 14 pixels
  EXPECT_EQ(sent, Sent{R"(["outer",4])"});

  // A double click resets the gain but never the ring; the drag then goes on from the default.
  sent.clear();
  mid.OnMouseDblClick(98, 53, {.L = true});
  EXPECT_EQ(sent, Sent{});
  mid.OnMouseDown(53, 53, {.L = true});
  mid.OnMouseUp(53, 53, {});
  mid.OnMouseDblClick(53, 53, {.L = true});
  mid.OnMouseDrag(53, 52, 0, -1, {.L = true});
  mid.OnMouseUp(53, 52, {});
  EXPECT_EQ(sent, (Sent{R"(["inner",0])", R"(["inner",0.2])"}));
  // Alt-click does the same.
  sent.clear();
  Eval(mid, "inner(-7)");
  mid.OnMouseDown(53, 53, {.L = true, .A = true});
  EXPECT_EQ(sent, Sent{R"(["inner",0])"});
  mid.OnMouseUp(53, 53, {});
}

TEST_F(PanelScripts, MessagesSetWhatIsShownAsTheyCome) {
  JsuiControl& low = Knob(kLowBand, 106);
  Eval(low, "outer(9)");  // beyond the last step: drawn at 220 Hz, kept as it came
  EXPECT_EQ(Eval(low, "angleOf(controls[0])"), "210");
  EXPECT_EQ(Eval(low, "controls[0].v"), "9");
  Eval(low, "inner(-4.5)");
  EXPECT_EQ(Eval(low, "readout(controls[1])"), "-4.5 dB");
  Eval(low, "inner(3)");
  EXPECT_EQ(Eval(low, "readout(controls[1])"), "+3.0 dB");
  Eval(low, "outer(1)");
  EXPECT_EQ(Eval(low, "readout(controls[0])"), "35 Hz");
  JsuiControl& gain = Knob(kGainSwitch, 124);
  Eval(gain, "val(15)");
  EXPECT_EQ(Eval(gain, "readout(controls[0])"), "OFF");
  EXPECT_EQ(Eval(gain, "angleOf(controls[0])"), "270");

  JsuiControl& out = Knob(kOutputLevel, 34);
  const std::pair<double, const char*> readouts[] = {{-40, "OFF"}, {-39.95, "OFF"}, {-39.9, "-39.9 dB"}, {-20, "-20.0 dB"},
                                                     {0, "0.0 dB"}};
  for (const auto& [value, text] : readouts) {
    Eval(out, "val(" + std::to_string(value) + ")");
    EXPECT_EQ(Eval(out, "readout(controls[0])"), text) << value;
  }
  EXPECT_EQ(sent, Sent{});  // messages send nothing
}

TEST_F(PanelScripts, ButtonsLatchAndFollowThePatch) {
  JsuiControl& eq = Make(embedded::sarrow_panel::button_js, {0, 0, 32.73f, 56.87f}, R"(["EQ", 1])");
  eq.OnMouseDown(10, 10, {.L = true});
  eq.OnMouseUp(10, 10, {});
  EXPECT_EQ(sent, Sent{"[0]"});
  Eval(eq, "val(0)");
  EXPECT_EQ(sent, Sent{"[0]"});
  Eval(eq, "val(0.7)");
  EXPECT_EQ(Eval(eq, "on"), "1");
  JsuiControl& phase = Make(embedded::sarrow_panel::button_js, {0, 0, 32.73f, 57.14f}, R"(["phase", 0])");
  phase.OnMouseDown(30, 50, {.L = true, .C = true});
  EXPECT_EQ(sent, (Sent{"[0]", "[1]"}));
}

// Makes a control's paint record the font sizes it asks for.
void RecordFontSizes(JsuiControl* c) {
  std::string r;
  c->Heap().EvalToString(
      "var __sizes = []; (function () { var f = mgraphics.set_font_size; mgraphics.set_font_size = function (s) {"
      " __sizes.push(Math.round(s * 100) / 100); f(s); }; })(); 0",
      r);
}
std::string TakeFontSizes(JsuiControl* c) {
  std::string r;
  c->Heap().EvalToString("var __taken = __sizes.join(' '); __sizes = []; __taken", r);
  return r;
}

TEST_F(PanelScripts, ButtonLegendsStackOrFitTheFace) {
  QM_REQUIRE_DISPLAY();
  test::TestWindow w(120, 80);
  ASSERT_TRUE(w.Open());
  const char* script = embedded::sarrow_panel::button_js.data();
  auto* eq = static_cast<JsuiControl*>(w.Graphics().AttachControl(new JsuiControl({0, 0, 32.73f, 56.87f}, script, R"(["EQ", 1])")));
  auto* noise = static_cast<JsuiControl*>(w.Graphics().AttachControl(new JsuiControl({40, 0, 74, 16}, script, R"(["NOISE", 1])")));
  RecordFontSizes(eq);
  RecordFontSizes(noise);
  w.Render();
  EXPECT_EQ(TakeFontSizes(eq), "11");  // "E" above "Q", one size
  EXPECT_EQ(TakeFontSizes(noise), "5.94");
  std::string r;
  noise->Heap().EvalToString("val(0)", r);
  w.Render();
  EXPECT_EQ(TakeFontSizes(noise), "5.39");  // the cap rises and shows more of its side
}

TEST_F(PanelScripts, TheFrontPlateShowsTheSameWearAtEveryPaint) {
  QM_REQUIRE_DISPLAY();
  test::TestWindow w(894, 169);
  ASSERT_TRUE(w.Open());
  auto* plate = static_cast<JsuiControl*>(
      w.Graphics().AttachControl(new JsuiControl({0, 0, 893.6f, 169}, embedded::sarrow_panel::front_panel_js.data(), "[]")));
  w.Render();
  EXPECT_EQ(plate->LastError(), "");
  std::vector<test::Rgba> first;
  for (int x = 0; x < 894; x += 7)
    for (int y = 0; y < 169; y += 5) first.push_back(w.Pixel(x, y));
  plate->mDirty = true;
  w.Render();
  size_t i = 0, differing = 0;
  for (int x = 0; x < 894; x += 7)
    for (int y = 0; y < 169; y += 5, ++i) {
      const test::Rgba p = w.Pixel(x, y), q = first[i];
      differing += p.r != q.r || p.g != q.g || p.b != q.b;
    }
  EXPECT_EQ(differing, 0u);
  // The rack-ear slice, 58 pixels from the plate's edge, is darker than the plate beside it.
  const test::Rgba ear = w.Pixel(875, 110), plateBeside = w.Pixel(800, 110);
  EXPECT_LT(ear.g + 4, plateBeside.g);
  if (const char* dir = std::getenv("QM_SCREENSHOT_DIR")) w.SavePng((std::string(dir) + "/front_plate.png").c_str());
}

}  // namespace
}  // namespace qm::sarrow
