/*
 * Checks the shared helpers of the panel scripts. The PanelHelpers tests drive a knob script with
 * mouse events, Eval and Tick, then compare the outlet messages, script state or pixels that
 * result. The ScaleWords tests build a fresh control for each argument list and evaluate a table
 * of expressions in it, in order. The law test paints a helper's drawing and a written-out loop in
 * two recorders and compares their calls.
 */
#include <cmath>
#include <string>

#include "embedded/panel_fixtures.h"
#include "platform/graphics/graphics.h"
#include "tests/framework/jsui/jsui_fixture.h"
#include "tests/framework/jsui/panel_recorder.h"

namespace qm::test {
namespace {

const std::string kKnob(embedded::panel_fixtures::knob_js);
const std::string kScaleWords(embedded::panel_fixtures::scale_words_js);

class PanelHelpers : public JsuiTest {
 protected:
  // The knob sends what the shared drag gives; outlet values are collected.
  JsuiControl& Knob() {
    // Built on first use, inside the test body, when SetUp has already installed the error
    // observer. Later calls give the same control with the state it has reached.
    if (!mKnob) {
      mKnob = std::make_unique<JsuiControl>(IRECT(0, 0, 120, 120), kKnob.c_str(), "[]");
      // A message arrives as the JSON text of its argument list, so a sent 7.6 is collected as
      // "[7.6]".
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
  // From the default 5, the drag gives 5 + 52 / 200 * 10 = 7.6.
  k.OnMouseDrag(60, 48, 0, -52, {.L = true});  // 52 px up of 200 for the range of 10
  // The pointer has not moved and the delta is zero, yet the value changes: Shift divides the
  // whole 2.6 by 6, giving 5 + 0.4333. A drag that added up deltas would stay at 7.6.
  k.OnMouseDrag(60, 48, 0, 0, {.L = true, .S = true});  // fine: the whole distance rescaled
  k.OnMouseUp(60, 48, {});
  EXPECT_EQ(sent, (std::vector<std::string>{"[7.6]", "[5.433333333333334]"}));
}

TEST_F(PanelHelpers, AResetGoesOnFromTheDefaultAndThePointer) {
  JsuiControl& k = Knob();
  // Setting the value by message sends nothing out: no "[9]" is expected below.
  Eval(k, "msg_float(9)");
  // Alt-click resets; one pixel of movement before the release stays near the default instead
  // of jumping back to 9.
  k.OnMouseDown(60, 100, {.L = true, .A = true});
  // One pixel is worth 10 / 200 = 0.05, counted from the default and from where the pointer was at
  // the reset: 5.05, not 9.05.
  k.OnMouseDrag(60, 99, 0, -1, {.L = true, .A = true});
  k.OnMouseUp(60, 99, {});
  EXPECT_EQ(sent, (std::vector<std::string>{"[5]", "[5.05]"}));
  // A double click does the same.
  sent.clear();
  Eval(k, "msg_float(2)");
  // A plain click comes before the double click. It has no movement, so it must send nothing, and
  // the first message is the reset's "[5]".
  k.OnMouseDown(60, 50, {.L = true});
  k.OnMouseUp(60, 50, {});
  k.OnMouseDblClick(60, 50, {.L = true});
  // y grows downwards, so one pixel down lowers the value: 5 - 0.05 = 4.95.
  k.OnMouseDrag(60, 51, 0, 1, {.L = true});
  EXPECT_EQ(sent, (std::vector<std::string>{"[5]", "[4.95]"}));
}

TEST_F(PanelHelpers, ThePlateHidesAfterTheLastTouch) {
  JsuiControl& k = Knob();
  // The clock function reads T at each call, so the lines below move time by assigning T alone.
  Eval(k, "var T = 1000; __now = function () { return T; };");
  k.OnMouseDown(60, 60, {.L = true});
  k.OnMouseUp(60, 60, {});
  EXPECT_EQ(Eval(k, "_plate.shown"), "1");
  // The last touch was at 1000 and the plate stays for 900 ms, so 1899 is the last whole
  // millisecond that shows it and 1900 hides it. Changing T runs nothing by itself; Tick lets the
  // script act on the new time.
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
  // The paint appended here replaces the knob's own, since in JavaScript the last function
  // declaration of a name wins. It leaves its measurements in the global out, so a frame must be
  // rendered before out is read.
  auto* c = static_cast<JsuiControl*>(w.Graphics().AttachControl(new JsuiControl(
      {0, 0, 200, 40},
      (kKnob + "; var out; function paint() { mgraphics.set_font_size(20);"
               " var plain = mgraphics.text_measure('A')[0] + mgraphics.text_measure('V')[0];"
               " out = [plain, trackedText('AV', 100, 30, 4, 0.5)]; }")
          .c_str(),
      "[]")));
  w.Render();
  // Two letters have one gap between them, so the width is A + V + 4, and the anchor 0.5 puts the
  // middle of that width at x = 100. The letters are measured one at a time, so pair kerning does
  // not enter the sum.
  const double plain = std::stod(Eval(*c, "out[0]"));
  EXPECT_NEAR(std::stod(Eval(*c, "out[1][1]")), plain + 4, 1e-9);
  EXPECT_NEAR(std::stod(Eval(*c, "out[1][0]")), 100 - (plain + 4) / 2, 1e-9);
}

TEST_F(PanelHelpers, TheTestPanelDraws) {
  QM_REQUIRE_DISPLAY();
  // At scale 2 a logical unit covers two pixels, which is why the Pixel calls below double their
  // coordinates.
  TestWindow w(240, 140, 2.f);
  ASSERT_TRUE(w.Open());
  auto* k = static_cast<JsuiControl*>(w.Graphics().AttachControl(new JsuiControl({0, 0, 240, 140}, kKnob.c_str(), "[]")));
  k->OnMouseDown(120, 80, {.L = true});
  // 20 px up of 200 adds 1 to the default 5. The value 6 is 0.6 of the range, and 0.6 * 270 - 135
  // = 27 degrees.
  k->OnMouseDrag(120, 60, 0, -20, {.L = true});
  w.Render();
  EXPECT_EQ(k->LastError(), "");
  // The plate is dark grey, the knob's pointer light, the value plate's edge amber. The knob
  // (centre 120, 74, radius 36.4) points at 27 degrees for the value 6 the drag set; the value
  // plate's top edge runs 0.5 below y 112.4.
  const Rgba plate = w.Pixel(2 * 60, 2 * 130);
  EXPECT_NEAR(plate.r, 41, 12);
  const double a = 27 * 3.14159265358979 / 180;
  // Sampled on the pointer, 0.6 of the radius out from the centre. 0 degrees points up, so x takes
  // the sine and y the negative cosine: about (129.9, 54.5), which is pixel (259, 109).
  const Rgba pointer = w.Pixel(int(2 * (120 + 0.6 * 36.4 * std::sin(a))), int(2 * (74 - 0.6 * 36.4 * std::cos(a))));
  EXPECT_GT(pointer.r, 200);
  EXPECT_GT(pointer.b, 200);
  // Row 225 covers y 112.5 to 113.0, which holds the middle of the edge line at 112.9.
  const Rgba edge = w.Pixel(2 * 120, 225);
  EXPECT_GT(edge.r, 180);
  EXPECT_NEAR(edge.g, 0.72 * 255 * 0.95, 40);
  EXPECT_LT(edge.b, 80);
  // The EXPECT checks above do not end the test, so the picture is saved for a run that fails them
  // too.
  if (const char* dir = std::getenv("QM_SCREENSHOT_DIR")) w.SavePng((std::string(dir) + "/test_panel.png").c_str());
}

// Expressions evaluated in a script built with the given argument list, and what they give.
struct Reading {
  const char* expr;
  // Compared as text, so a number must be written the way the script prints it, such as "-67.5".
  const char* expected;
};

class ScaleWords : public JsuiTest {
 protected:
  // The readings share one control and run in order, so one of them may set a global that later
  // ones use. If the script reports an error on loading, the ASSERT leaves this helper before any
  // reading.
  void ExpectReadings(const char* args, std::initializer_list<Reading> readings) {
    JsuiControl c(IRECT(0, 0, 60, 60), kScaleWords.c_str(), args);
    ASSERT_EQ(c.LastError(), "");
    for (const Reading& r : readings) EXPECT_EQ(Eval(c, r.expr), r.expected) << args << ": " << r.expr;
  }
};

// The list holds a count n, then n labels, n values and n angles. In the first list 0.625 lies
// halfway from 0.25 to 1, so its angle is halfway from 0 to 135, 67.5; one straight line from end
// to end would give 33.75. Inputs beyond the end points are held at the nearer end, and turn gives
// the held angle with its value. In the falling list 0.25 is three quarters of the way from 1 to
// 0: -135 + 0.75 * 270 = 67.5.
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
  // The count 2 stands though only one label follows: the second label is empty and both values
  // are 0.
  ExpectReadings("[2, '_x']", {{"scale.labels.join('|')", "x|"}, {"scale.values.join('|')", "0|0"}});
}

// Here the labels are followed straight by the angles, and the values are the step indices 0, 1
// and 2. The first reading assigns s, which the others use, so it must stay first. Turning snaps:
// 30 degrees is nearest to 0, so turn gives step 1 at angle 0. angleAt does not snap: 1.5 is
// halfway from 0 to 90, so 45.
TEST_F(ScaleWords, ASteppedScaleTurnsToTheNearestStep) {
  ExpectReadings("[3, 'lo', 'mid', 'hi', -90, 0, 90]",
                 {{"s = new KnobScale(1, true, {values: [0, 1], angles: [-135, 135]}); s.values.join('|')", "0|1|2"},
                  {"s.nearestStep(44)", "1"},
                  {"s.nearestStep(45)", "1"},  // a tie goes to the first step
                  {"s.nearestStep(46)", "2"},
                  {"s.nearestStep(-500)", "0"},
                  {"JSON.stringify(s.turn(30))", "{\"angle\":0,\"value\":1}"},
                  {"JSON.stringify(s.turn(500))", "{\"angle\":90,\"value\":2}"},
                  {"s.angleAt(1.5)", "45"}});
}

// arg(0) is the word 'jsui', so the list's entries count from 1, and an index past the end gives
// the fallback. unmarked takes off one leading underscore, leaves inner ones, and turns a number
// into a string. nearest works as floor(x + 0.5): -2.5 gives floor(-2) = -2, and -0.6 gives
// floor(-0.1) = -1.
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

// The shared drawing helpers draw by the laws and constants a device gives them: each row draws
// with a helper given one device's kind of data, and a plain loop written from the formula it
// stands for must make the same calls.
struct LawCase {
  const char* what;
  // Runs behind the knob script, whose helpers it can therefore use.
  const char* helper;  // a paint body drawing with the helpers
  // Runs alone, so it can use only mgraphics, Math and what it defines itself.
  const char* plain;   // the same drawing, written out
};

// Dome gives its laws t = i / (n - 1) and moves a centre by light * r * pull * offset(t). In the
// first row the last disc has t = 1: radius 12 * 0.18 = 2.16, centre x 30 - 0.62 * 12 * 0.10 =
// 29.256. In the concentric row the fifth disc has radius 0: its colour is still set, but no
// ellipse follows. Shadow must make no call at all for its empty disc, k = 10, and goes inwards
// from radius 23.2 at k = 0 to 20 at k = 9.
const LawCase kLawCases[] = {
    {"14 discs, radius r (1 - 0.82 t), grey lo + (hi - lo) t^2",
     "new Dome({count: function () { return 14; }, shade: function (t) { return t * t; },"
     "  radius: function (t) { return 1 - 0.82 * t; }, offset: function (t) { return t; }, light: [-0.62, -0.78]})"
     "  .draw(30, 20, 12, 0.05, 0.22, 0.10, 1, 0.99, 0.96);",
     "for (var i = 0; i < 14; i++) { var t = i / 13, v = 0.05 + (0.22 - 0.05) * (t * t), rr = 12 * (1 - 0.82 * t);"
     "  var x = 30 + -0.62 * 12 * 0.10 * t, y = 20 + -0.78 * 12 * 0.10 * t;"
     "  mgraphics.set_source_rgb(v * 1, v * 0.99, v * 0.96);"
     "  mgraphics.ellipse(x - rr, y - rr, 2 * rr, 2 * rr); mgraphics.fill(); }"},
    {"max(6, nearest(1.2 r)) discs, offset t^2, shrink 0.96, green x 1.004",
     "new Dome({count: function (r) { return Math.max(6, Math.floor(1.2 * r + 0.5)); }, shade: Math.sqrt,"
     "  radius: function (t) { return 1 - 0.96 * t; }, offset: function (t) { return t * t; }, light: [-1, -1]})"
     "  .draw(40, 30, 9.5, 0.05, 0.30, 0.3, 1, 1.004, 1.02);",
     "var n = Math.max(6, Math.floor(1.2 * 9.5 + 0.5));"
     "for (var i = 0; i < n; i++) { var t = i / (n - 1), v = 0.05 + (0.30 - 0.05) * Math.sqrt(t);"
     "  var rr = 9.5 * (1 - 0.96 * t), x = 40 + -1 * 9.5 * 0.3 * (t * t), y = 30 + -1 * 9.5 * 0.3 * (t * t);"
     "  mgraphics.set_source_rgb(v * 1, v * 1.004, v * 1.02);"
     "  mgraphics.ellipse(x - rr, y - rr, 2 * rr, 2 * rr); mgraphics.fill(); }"},
    {"a concentric face, linear grey, no disc of zero radius",
     "new Dome({count: function (r) { return Math.max(4, Math.floor(r + 0.5)); }, shade: function (t) { return t; },"
     "  radius: function (t) { return 1 - t; }, offset: function () { return 0; }, light: [-0.62, -0.78]})"
     "  .draw(10, 10, 5, 0.4, 0.9, 0.5, 1, 1.005, 1.02);",
     "for (var i = 0; i < 5; i++) { var t = i / 4, v = 0.4 + (0.9 - 0.4) * t, rr = 5 * (1 - t);"
     "  var x = 10 + -0.62 * 5 * 0.5 * 0, y = 10 + -0.78 * 5 * 0.5 * 0;"
     "  mgraphics.set_source_rgb(v * 1, v * 1.005, v * 1.02);"
     "  if (rr > 0) { mgraphics.ellipse(x - rr, y - rr, 2 * rr, 2 * rr); mgraphics.fill(); } }"},
    {"ten shadow discs, offsets (1 + 0.6 k), innermost radius r, none of radius 0",
     "new Shadow({count: 11, radius: function (r, k) { return k === 10 ? 0 : r * (1 + 0.16 * (9 - k) / 9); },"
     "  shift: function (k) { return 1 + 0.6 * (9 - k) / 9; },"
     "  colour: function (k) { return [0, 0, 0, 0.7 * 0.085 * (1 - 0.55 * (9 - k) / 9)]; }}).draw(50, 40, 20, 1.5, 2);",
     "for (var i = 9; i >= 0; i--) { var k = i / 9, rr = 20 * (1 + 0.16 * i / 9), s = 1 + 0.6 * i / 9;"
     "  var x = 50 + 1.5 * s, y = 40 + 2 * s;"
     "  mgraphics.set_source_rgba(0, 0, 0, 0.7 * 0.085 * (1 - 0.55 * i / 9));"
     "  mgraphics.ellipse(x - rr, y - rr, 2 * rr, 2 * rr); mgraphics.fill(); }"},
    {"a screw without a rim, with its marker",
     "new Screw({shadow: {colour: [0, 0, 0.04, 0.45], dx: 0.8, dy: 1.2, grow: 1.0},"
     "  head: {dome: new Dome({count: function () { return 2; }, shade: function (t) { return t; },"
     "    radius: function (t) { return 1 - 0.5 * t; }, offset: function (t) { return t; }, light: [0, -1]}),"
     "    lo: 0.3, hi: 0.8, pull: 0.25, tint: [1, 1, 1.03]},"
     "  rim: null, slot: {colour: [0.08, 0.08, 0.09], width: function (r) { return 0.2 * r; }, reach: 0.7},"
     "  marker: {colour: [1, 1, 1, 0.5], at: 0.5, radius: function (r) { return 0.1 * r; }}}).draw(20, 20, 6, Math.PI / 2, true);",
     "mgraphics.set_source_rgba(0, 0, 0.04, 0.45); mgraphics.ellipse(20.8 - 7, 21.2 - 7, 14, 14); mgraphics.fill();"
     "mgraphics.set_source_rgb(0.3, 0.3, 0.3 * 1.03); mgraphics.ellipse(14, 14, 12, 12); mgraphics.fill();"
     "mgraphics.set_source_rgb(0.8, 0.8, 0.8 * 1.03); mgraphics.ellipse(20 - 3, 20 - 1.5 - 3, 6, 6); mgraphics.fill();"
     "mgraphics.set_source_rgb(0.08, 0.08, 0.09); mgraphics.set_line_width(0.2 * 6);"
     "var ux = Math.sin(Math.PI / 2), uy = -Math.cos(Math.PI / 2);"
     "mgraphics.move_to(20 - 0.7 * 6 * ux, 20 - 0.7 * 6 * uy); mgraphics.line_to(20 + 0.7 * 6 * ux, 20 + 0.7 * 6 * uy);"
     "mgraphics.stroke(); mgraphics.set_source_rgba(1, 1, 1, 0.5); var mr = 0.1 * 6;"
     "mgraphics.ellipse(20 + 0.5 * 6 * ux - mr, 20 + 0.5 * 6 * uy - mr, 2 * mr, 2 * mr); mgraphics.fill();"},
    {"grain from a device's own generator, in its order",
     "var s = 11; function next() { s = s * 16807 % 2147483647; return s / 2147483647; }"
     "grain(3, function (i, p) { p[0] = next() * 100; p[1] = next() * 50; p[2] = next(); },"
     "  function (i, x, y, k) { mgraphics.set_source_rgba(1, 1, 1, k); mgraphics.rectangle(x, y, 1, 1); mgraphics.fill(); });",
     "var s = 11; for (var i = 0; i < 3; i++) { s = s * 16807 % 2147483647; var x = s / 2147483647 * 100;"
     "  s = s * 16807 % 2147483647; var y = s / 2147483647 * 50; s = s * 16807 % 2147483647; var k = s / 2147483647;"
     "  mgraphics.set_source_rgba(1, 1, 1, k); mgraphics.rectangle(x, y, 1, 1); mgraphics.fill(); }"},
    {"a value plate with its baseline 9 below the top",
     "new ValuePlate(900).draw('0.5', 40, 10, {face: 'Arial Bold', size: 9, padX: 8, padY: 5.52, radius: 3,"
     "  fill: [0, 0, 0, 0.9], edge: [1, 1, 1, 0], ink: [1, 0.9, 0.8, 1], edgeWidth: 1,"
     "  baseline: function (top) { return top + 9; }});",
     "mgraphics.select_font_face('Arial Bold'); mgraphics.set_font_size(9); var m = mgraphics.text_measure('0.5');"
     "var pw = m[0] + 8, ph = m[1] + 5.52, px = 40 - pw / 2;"
     "mgraphics.set_source_rgba(0, 0, 0, 0.9); mgraphics.rectangle_rounded(px, 10, pw, ph, 3, 3); mgraphics.fill();"
     "mgraphics.set_source_rgba(1, 1, 1, 0); mgraphics.set_line_width(1);"
     "mgraphics.rectangle_rounded(px + 0.5, 10.5, pw - 1, ph - 1, 3, 3); mgraphics.stroke();"
     "mgraphics.set_source_rgba(1, 0.9, 0.8, 1); mgraphics.move_to(40 - m[0] / 2, 19); mgraphics.show_text('0.5');"},
    {"a value plate centred on a point by its own height, measured once",
     "new ValuePlate(900).draw('7.1', 40, function (ph) { return 30 - ph / 2; }, {face: 'Arial Bold', size: 12,"
     "  padX: 10, padY: 7, radius: 3.5, fill: [0, 0, 0, 0.9], edge: [1, 1, 1, 0.5], ink: [1, 0.9, 0.8, 1], edgeWidth: 1,"
     "  baseline: function (top, ph, th) { return top + ph / 2 + 0.36 * th; }});",
     "mgraphics.select_font_face('Arial Bold'); mgraphics.set_font_size(12); var m = mgraphics.text_measure('7.1');"
     "var pw = m[0] + 10, ph = m[1] + 7, px = 40 - pw / 2, top = 30 - ph / 2;"
     "mgraphics.set_source_rgba(0, 0, 0, 0.9); mgraphics.rectangle_rounded(px, top, pw, ph, 3.5, 3.5); mgraphics.fill();"
     "mgraphics.set_source_rgba(1, 1, 1, 0.5); mgraphics.set_line_width(1);"
     "mgraphics.rectangle_rounded(px + 0.5, top + 0.5, pw - 1, ph - 1, 3.5, 3.5); mgraphics.stroke();"
     "mgraphics.set_source_rgba(1, 0.9, 0.8, 1); mgraphics.move_to(40 - m[0] / 2, top + ph / 2 + 0.36 * m[1]);"
     "mgraphics.show_text('7.1');"},
};

TEST(PanelHelperLaws, EachHelperDrawsByTheLawsItIsGiven) {
  // In the screw row angle 0 points up and grows clockwise, so Math.PI / 2 lays the slot level,
  // from x 15.8 to 24.2. grain must take x, y and alpha in that order, as another order would hand
  // the generator's numbers to the wrong places. A plate's edge is stroked even at alpha 0. In the
  // last row a text height of 13 would give plate height 20, top 30 - 10 = 20 and baseline 20 + 10
  // + 4.68 = 34.68.
  for (const LawCase& c : kLawCases) {
    // The appended paint replaces the knob's. Arguments and bounds match the other recorder's, so
    // only the script can make the calls differ.
    PanelRecorder helper(kKnob + "\nfunction paint() {" + c.helper + "}", "[]", {0, 0, 120, 80}, "helper");
    PanelRecorder plain(std::string("function paint() {") + c.plain + "}", "[]", {0, 0, 120, 80}, "plain");
    const std::vector<std::string> made = helper.Paint();
    // Keeps two empty recordings from passing as equal.
    EXPECT_GE(made.size(), 3u) << c.what;
    EXPECT_TRUE(SameCalls(plain.Paint(), made)) << c.what;
  }
}

}  // namespace
}  // namespace qm::test
