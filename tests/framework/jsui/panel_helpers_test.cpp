#include <cmath>
#include <string>

#include "embedded/panel_fixtures.h"
#include "platform/graphics/graphics.h"
#include "tests/framework/jsui/jsui_fixture.h"

namespace qm::test {
namespace {

const std::string kKnob(embedded::panel_fixtures::knob_js);
const std::string kScaleWords(embedded::panel_fixtures::scale_words_js);

class PanelHelpers : public JsuiTest {
 protected:
  // The knob sends what the shared drag gives; outlet values are collected.
  JsuiControl& Knob() {
    if (!mKnob) {
      mKnob = std::make_unique<JsuiControl>(IRECT(0, 0, 120, 120), kKnob.c_str(), "[]");
      mKnob->SetOutletFunc([this](const char* t) { sent.emplace_back(t); });
      EXPECT_EQ(mKnob->LastError(), "");
    }
    return *mKnob;
  }
  std::unique_ptr<JsuiControl> mKnob;
  std::vector<std::string> sent;
};

TEST_F(PanelHelpers, DragFollowsTheDistanceFromTheClickPoint) {
  JsuiControl& k = Knob();
  k.OnMouseDown(60, 100, {.L = true});
  k.OnMouseDrag(60, 48, 0, -52, {.L = true});  // 52 px up of 200 for the range of 10
  k.OnMouseDrag(60, 48, 0, 0, {.L = true, .S = true});  // fine: the whole distance rescaled
  k.OnMouseUp(60, 48, {});
  EXPECT_EQ(sent, (std::vector<std::string>{"[7.6]", "[5.433333333333334]"}));
}

TEST_F(PanelHelpers, AResetGoesOnFromTheDefaultAndThePointer) {
  JsuiControl& k = Knob();
  Eval(k, "msg_float(9)");
  // Alt-click resets; one pixel of movement before the release stays near the default instead
  // of jumping back to 9.
  k.OnMouseDown(60, 100, {.L = true, .A = true});
  k.OnMouseDrag(60, 99, 0, -1, {.L = true, .A = true});
  k.OnMouseUp(60, 99, {});
  EXPECT_EQ(sent, (std::vector<std::string>{"[5]", "[5.05]"}));
  // A double click does the same.
  sent.clear();
  Eval(k, "msg_float(2)");
  k.OnMouseDown(60, 50, {.L = true});
  k.OnMouseUp(60, 50, {});
  k.OnMouseDblClick(60, 50, {.L = true});
  k.OnMouseDrag(60, 51, 0, 1, {.L = true});
  EXPECT_EQ(sent, (std::vector<std::string>{"[5]", "[4.95]"}));
}

TEST_F(PanelHelpers, ThePlateHidesAfterTheLastTouch) {
  JsuiControl& k = Knob();
  Eval(k, "var T = 1000; __now = function () { return T; };");
  k.OnMouseDown(60, 60, {.L = true});
  k.OnMouseUp(60, 60, {});
  EXPECT_EQ(Eval(k, "_plate.shown"), "1");
  Eval(k, "T = 1899");
  k.Tick();
  EXPECT_EQ(Eval(k, "_plate.shown"), "1");
  Eval(k, "T = 1900");
  k.Tick();
  EXPECT_EQ(Eval(k, "_plate.shown"), "0");
  EXPECT_TRUE(k.mDirty);
}

TEST_F(PanelHelpers, HashIsTheFixedScatter) {
  JsuiControl& k = Knob();
  const double q = std::sin(78.233) * 43758.5453;
  EXPECT_NEAR(std::stod(Eval(k, "hash(0)")), q - std::floor(q), 1e-12);
  EXPECT_EQ(Eval(k, "hash(17) === hash(17)"), "true");
}

TEST_F(PanelHelpers, TrackedTextSpacesAndAnchorsTheLine) {
  QM_REQUIRE_DISPLAY();
  TestWindow w(200, 40);
  ASSERT_TRUE(w.Open());
  auto* c = static_cast<JsuiControl*>(w.Graphics().AttachControl(new JsuiControl(
      {0, 0, 200, 40},
      (kKnob + "; var out; function paint() { mgraphics.set_font_size(20);"
               " var plain = mgraphics.text_measure('A')[0] + mgraphics.text_measure('V')[0];"
               " out = [plain, trackedText('AV', 100, 30, 4, 0.5)]; }")
          .c_str(),
      "[]")));
  w.Render();
  const double plain = std::stod(Eval(*c, "out[0]"));
  EXPECT_NEAR(std::stod(Eval(*c, "out[1][1]")), plain + 4, 1e-9);
  EXPECT_NEAR(std::stod(Eval(*c, "out[1][0]")), 100 - (plain + 4) / 2, 1e-9);
}

TEST_F(PanelHelpers, TheTestPanelDraws) {
  QM_REQUIRE_DISPLAY();
  TestWindow w(240, 140, 2.f);
  ASSERT_TRUE(w.Open());
  auto* k = static_cast<JsuiControl*>(w.Graphics().AttachControl(new JsuiControl({0, 0, 240, 140}, kKnob.c_str(), "[]")));
  k->OnMouseDown(120, 80, {.L = true});
  k->OnMouseDrag(120, 60, 0, -20, {.L = true});
  w.Render();
  EXPECT_EQ(k->LastError(), "");
  // The plate is dark grey, the knob's pointer light, the value plate's edge amber.
  const Rgba plate = w.Pixel(2 * 60, 2 * 130);
  EXPECT_NEAR(plate.r, 41, 12);
  if (const char* dir = std::getenv("QM_SCREENSHOT_DIR")) w.SavePng((std::string(dir) + "/test_panel.png").c_str());
}

// Expressions evaluated in a script built with the given argument list, and what they give.
struct Reading {
  const char* expr;
  const char* expected;
};

class ScaleWords : public JsuiTest {
 protected:
  void ExpectReadings(const char* args, std::initializer_list<Reading> readings) {
    JsuiControl c(IRECT(0, 0, 60, 60), kScaleWords.c_str(), args);
    ASSERT_EQ(c.LastError(), "");
    for (const Reading& r : readings) EXPECT_EQ(Eval(c, r.expr), r.expected) << args << ": " << r.expr;
  }
};

TEST_F(ScaleWords, AContinuousScaleMapsThroughItsPoints) {
  // Three points, unevenly spaced in value so a straight line from end to end would miss the middle.
  ExpectReadings("[3, '_-inf', '0', '_10', 0, 0.25, 1, -135, 0, 135]",
                 {{"scale.labels.join('|')", "-inf|0|10"},
                  {"scale.angleAt(0.125)", "-67.5"},  // halfway between the first two points
                  {"scale.angleAt(0.625)", "67.5"},
                  {"scale.angleAt(0.25)", "0"},
                  {"scale.angleAt(0)", "-135"},
                  {"scale.angleAt(-3)", "-135"},
                  {"scale.angleAt(7)", "135"},
                  {"scale.valueAt(-67.5)", "0.125"},
                  {"scale.valueAt(400)", "1"},
                  {"JSON.stringify(scale.turn(200))", "{\"angle\":135,\"value\":1}"},
                  {"JSON.stringify(scale.turn(-67.5))", "{\"angle\":-67.5,\"value\":0.125}"}});
  // Values falling as the angle rises are read the same way.
  ExpectReadings("[2, 'a', 'b', 1, 0, -135, 135]",
                 {{"scale.angleAt(0.25)", "67.5"}, {"scale.angleAt(2)", "-135"}, {"scale.valueAt(0)", "0.5"}});
  // No points: 0..1 over -135..135 degrees; a list cut short falls back to empty labels and zeros.
  ExpectReadings("[]", {{"scale.n", "2"}, {"scale.angleAt(0.5)", "0"}, {"scale.valueAt(135)", "1"}});
  ExpectReadings("[2, '_x']", {{"scale.labels.join('|')", "x|"}, {"scale.values.join('|')", "0|0"}});
}

TEST_F(ScaleWords, ASteppedScaleTurnsToTheNearestStep) {
  ExpectReadings("[3, 'lo', 'mid', 'hi', -90, 0, 90]",
                 {{"s = new KnobScale(1, true); s.values.join('|')", "0|1|2"},
                  {"s.nearestStep(44)", "1"},
                  {"s.nearestStep(45)", "1"},  // a tie goes to the first step
                  {"s.nearestStep(46)", "2"},
                  {"s.nearestStep(-500)", "0"},
                  {"JSON.stringify(s.turn(30))", "{\"angle\":0,\"value\":1}"},
                  {"JSON.stringify(s.turn(500))", "{\"angle\":90,\"value\":2}"},
                  {"s.angleAt(1.5)", "45"}});
}

TEST_F(ScaleWords, ArgumentsWordsAndNumbers) {
  ExpectReadings("['_10', 'a_b', 7]",
                 {{"arg(0, 'none')", "jsui"},
                  {"arg(3, 'none')", "7"},
                  {"arg(4, 'none')", "none"},
                  {"unmarked(arg(1))", "10"},
                  {"unmarked(arg(2))", "a_b"},
                  {"unmarked('__x')", "_x"},
                  {"typeof unmarked(arg(3))", "string"},
                  {"nearest(2.5)", "3"},
                  {"nearest(-2.5)", "-2"},  // halves round up, also below zero
                  {"nearest(2.4999)", "2"},
                  {"nearest(-0.6)", "-1"},
                  {"clamp01(-0.1)", "0"},
                  {"clamp01(1.5)", "1"},
                  {"clamp01(0.3)", "0.3"},
                  {"clamp01(Infinity)", "1"},
                  {"clamp01('2')", "1"},       // a number word compares as its number
                  {"clamp01(NaN)", "NaN"}});  // not a number: passed on, not made 0
}

}  // namespace
}  // namespace qm::test
