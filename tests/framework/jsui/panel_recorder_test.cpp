#include "tests/framework/jsui/panel_recorder.h"

#include <gtest/gtest-spi.h>

#include <string>
#include <vector>

#include "embedded/panel_fixtures.h"
#include "embedded/panel_transcriptions.h"

namespace qm::test {
namespace {

using Lines = std::vector<std::string>;

TEST(PanelRecorder, LogsEachCallAsTheNativeReceivesIt) {
  // Full precision, quoted strings, all arguments of a native that takes any number of them,
  // arguments beyond a fixed count dropped and missing ones undefined, a gradient's own fields without its methods, and calls outside a paint not
  // counted in it.
  PanelRecorder r(
      "mgraphics.select_font_face('Arial');"
      "function paint() {"
      "  mgraphics.set_source_rgba(0.1, 1 / 3, 2e-20, -0);"
      "  mgraphics.set_source_rgb(1, 0.5, 0.25, true, 9);"
      "  mgraphics.move_to(1e21, '3', 7);"
      "  mgraphics.rectangle_rounded(0, 0, 10, 5, 2);"
      "  mgraphics.select_font_face('Arial \"Bold\"\\n');"
      "  var p = mgraphics.pattern_create_linear(0, 0, 10, 0);"
      "  p.add_color_stop_rgb(1, 0, 0, 1);"
      "  p.add_color_stop_rgba(0, 1, 0, 0, 0.25);"
      "  mgraphics.set_source(p);"
      "  mgraphics.arc(5, 5, 4, 0, Math.PI);"
      "  mgraphics.set_line_cap('round');"
      "  mgraphics.fill();"
      "}",
      "[]", {0, 0, 40, 20});
  const Lines want = {
      "set_source_rgba(0.10000000000000001, 0.33333333333333331, 1.9999999999999999e-20, -0)",
      "set_source_rgb(1, 0.5, 0.25, true, 9)",
      "move_to(1e+21, \"3\")",
      "rectangle_rounded(0, 0, 10, 5, 2, undefined)",
      "select_font_face(\"Arial \\\"Bold\\\"\\x0a\")",
      "set_source({kind: 0, c: [0, 0, 10, 0], stops: [[1, 0, 0, 1, 1], [0, 1, 0, 0, 0.25]]})",
      "arc(5, 5, 4, 0, 3.1415926535897931)",
      "set_line_cap(\"round\")",
      "fill()",
  };
  EXPECT_TRUE(SameCalls(want, r.Paint()));
  // A second paint logs the same calls again, and nothing else.
  EXPECT_TRUE(SameCalls(want, r.Paint()));
}

TEST(PanelRecorder, TextMeasureGivesTheEmbeddedFacesMetrics) {
  const char* script =
      "var m = [];"
      "function paint() {"
      "  mgraphics.set_font_size(10); m[0] = mgraphics.text_measure('Wide')[0];"
      "  mgraphics.set_font_size(20); m[1] = mgraphics.text_measure('Wide')[0];"
      "  mgraphics.select_font_face('Arial Bold'); m[2] = mgraphics.text_measure('Wide')[0];"
      "  m[3] = mgraphics.text_measure('Wide')[1];"
      "}";
  PanelRecorder a(script, "[]", {0, 0, 40, 20}), b(script, "[]", {0, 0, 40, 20});
  a.Paint();
  b.Paint();
  const double regular10 = a.Number("m[0]"), regular20 = a.Number("m[1]"), bold20 = a.Number("m[2]");
  EXPECT_GT(regular10, 15);
  EXPECT_LT(regular10, 30);
  EXPECT_NEAR(regular20, 2 * regular10, 1);
  EXPECT_GT(bold20, regular20);
  EXPECT_DOUBLE_EQ(a.Number("m[3]"), 0.72 * 20);
  EXPECT_EQ(a.Eval("m.join()"), b.Eval("m.join()"));
}

TEST(PanelRecorder, MouseOutletsAndTasksAreTheControlsOwn) {
  PanelRecorder r(
      "var t = new Task(function () { outlet(0, 'late', __now()); });"
      "t.schedule(100);"
      "function onclick(x, y, but, cmd, shift, caps, alt) { outlet(0, x, y, shift, alt); }"
      "function ondrag(x, y, but) { outlet(0, 'drag', x, y, but); }",
      "[]", {100, 50, 140, 90});
  // Panel coordinates in, control coordinates out.
  r.Press(110, 60, {.shift = true});
  r.DragTo(112, 75);
  r.Release(112, 80);
  EXPECT_EQ(r.TakeOutlets(), (Lines{"[10,10,1,0]", "[\"drag\",12,25,1]", "[\"drag\",12,30,0]"}));
  // The task scheduled while the script loaded counts from the recorder's clock.
  r.Advance(96);
  EXPECT_TRUE(r.TakeOutlets().empty());
  r.Advance(16);
  EXPECT_EQ(r.TakeOutlets(), (Lines{"[\"late\",112]"}));
}

TEST(PanelRecorder, AScriptErrorFailsTheTest) {
  EXPECT_NONFATAL_FAILURE(
      {
        PanelRecorder r("function paint() { mgraphics.fill(); missing(); }", "[]", {0, 0, 10, 10}, "lamp");
        r.Paint();
      },
      "lamp: script error");
  EXPECT_NONFATAL_FAILURE({ PanelRecorder r("function paint( {", "[]", {0, 0, 10, 10}); }, "SyntaxError");
  // A test that provokes an error on purpose takes it out.
  PanelRecorder r("function f() { throw new Error('on purpose'); }", "[]", {0, 0, 10, 10});
  r.Call("f");
  const Lines errors = r.TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("on purpose"), std::string::npos);
}

TEST(PanelRecorder, SameCallsNamesTheFirstDifference) {
  const Lines want = {"a(1)", "b(2)", "c(3)", "d(4)"};
  const struct {
    Lines made;
    double tolerance;
    const char* message;  // empty: the lists match
  } cases[] = {
      {{"a(1)", "b(2)", "c(3)", "d(4)"}, 0, ""},
      {{"a(1)", "b(2)", "c(3.0000001)", "d(4)"}, 1e-6, ""},
      {{"a(1)", "b(2)", "c(3.0000001)", "d(4)"}, 0, "expected 2: c(3)\n  made     2: c(3.0000001)"},
      {{"a(1)", "b(2)", "x(3)", "d(4)"}, 1, "calls differ at call 2"},
      {{"a(1)", "b(2)"}, 0, "expected 2: c(3)\n  made     2: (no more calls)"},
      {{"a(1)", "b(2)", "c(3)", "d(4)", "e(5)"}, 0, "expected 4: (no more calls)\n  made     4: e(5)"},
  };
  for (const auto& c : cases) {
    const ::testing::AssertionResult result = SameCalls(want, c.made, c.tolerance);
    if (!*c.message) {
      EXPECT_TRUE(result) << result.message();
      continue;
    }
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find(c.message), std::string::npos) << result.message();
  }
  // The context shows the calls before the difference.
  EXPECT_NE(std::string(SameCalls(want, {"a(1)", "b(2)", "x"}).message()).find("    1: b(2)"), std::string::npos);
}

// The pattern of every panel's proof: the script and its plain transcription, driven alike,
// make the same calls.
TEST(PanelRecorder, ALampScriptMatchesItsTranscription) {
  for (const char* state : {"[0]", "[1]"}) {
    PanelRecorder script(embedded::panel_fixtures::lamp_js, "[]", {10, 10, 40, 40}, "script");
    PanelRecorder plain(embedded::panel_transcriptions::lamp_plain_js, "[]", {10, 10, 40, 40}, "transcription");
    script.Call("lit", state);
    plain.Call("lit", state);
    const Lines made = script.Paint();
    EXPECT_GT(made.size(), 10u);
    EXPECT_TRUE(SameCalls(plain.Paint(), made)) << "lit " << state;
  }
}

}  // namespace
}  // namespace qm::test
