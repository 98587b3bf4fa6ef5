/*
 * Exercises JsuiControl without opening a window. Each test builds controls from a rectangle, a
 * script and a JSON argument text, drives them with calls or mouse events, and reads the script's
 * variables back as text through Eval. The three suite names are aliases of one fixture, so they
 * share its setup. Tests that provoke script errors count them with TakeErrors.
 */
#include <string>
#include <vector>

#include "platform/graphics/graphics.h"
#include "tests/framework/jsui/jsui_fixture.h"

namespace qm::test {
namespace {

using JsuiBoot = JsuiTest;
using JsuiCalls = JsuiTest;
using JsuiMouse = JsuiTest;

TEST_F(JsuiBoot, HostGlobals) {
  struct Case {
    const char* args;
    const char* expected;
  };
  for (const Case& c : {Case{nullptr, "[\"jsui\"]"}, Case{"", "[\"jsui\"]"}, Case{"[]", "[\"jsui\"]"},
                        Case{"[\"big\", 52.0, 0, 10.5, 5]", "[\"jsui\",\"big\",52,0,10.5,5]"}}) {
    JsuiControl ctl({0, 0, 10, 10}, "", c.args);
    EXPECT_EQ(Eval(ctl, "JSON.stringify(jsarguments)"), c.expected);
  }
  // The script sees its box with the origin at 0,0, so the last number is the height, 338 - 169 =
  // 169, and not the top edge.
  JsuiControl wide({0, 169, 1456, 338}, "", "[]");
  EXPECT_EQ(Eval(wide, "box.rect.join(',')"), "0,0,1456,169");
  JsuiControl fractional({0, 0, 100.123456f, 20}, "", "[]");
  EXPECT_EQ(Eval(fractional, "box.rect[2]"), "100.123");
  // typeof applies to the result of post(1, 2), so "undefined" shows that post returns nothing.
  // The remainder of 0 shows that __now() gives whole numbers.
  EXPECT_EQ(Eval(wide, "typeof post(1, 2) + ',' + typeof __now() + ',' + (__now() % 1)"), "undefined,number,0");
}

TEST_F(JsuiBoot, OutletSendsItsArgumentsAfterTheOutletNumberAsJson) {
  JsuiControl ctl({0, 0, 10, 10}, "function f() { outlet(0, 5); outlet(0, 'set', 1, 2); outlet(0); }", "[]");
  Eval(ctl, "f()");  // no outlet function yet: dropped
  std::vector<std::string> sent;
  ctl.SetOutletFunc([&](const char* text) { sent.emplace_back(text); });
  ctl.CallFunction("f", "[]");
  EXPECT_EQ(sent, (std::vector<std::string>{"[5]", "[\"set\",1,2]", "[]"}));
}

TEST_F(JsuiBoot, ErrorsAreKeptAndTheControlStays) {
  // A throw in the top level keeps the declarations and the assignments before it.
  JsuiControl thrower({0, 0, 10, 10}, "var a = 1; throw new Error('boom'); var b = 2; function later() { return 7; }",
                      "[]");
  EXPECT_EQ(thrower.LastError(), "Error: boom");
  // JavaScript hoists var b and the function later, so both names exist although the throw came
  // first; b merely missed its assignment.
  EXPECT_EQ(Eval(thrower, "a + ',' + b + ',' + later()"), "1,undefined,7");
  // A compile error defines nothing.
  JsuiControl broken({0, 0, 10, 10}, "function paint() { ", "[]");
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(broken.LastError().rfind("SyntaxError", 0), 0u) << broken.LastError();
  EXPECT_EQ(Eval(broken, "typeof paint"), "undefined");
  EXPECT_EQ(TakeErrors().size(), 2u);
}

TEST_F(JsuiBoot, OnlyClickHandlersMakeAControlTakeTheMouse) {
  struct Case {
    const char* script;
    bool clickable;
  };
  for (const Case& c : {Case{"function onclick() {}", true}, Case{"function ondblclick() {}", true},
                        Case{"function ondrag() {}", false}, Case{"", false}}) {
    JsuiControl ctl({0, 0, 10, 10}, c.script, "[]");
    EXPECT_EQ(ctl.Clickable(), c.clickable) << c.script;
    EXPECT_EQ(ctl.GetIgnoreMouse(), !c.clickable) << c.script;
  }
}

TEST_F(JsuiCalls, CallFunctionAppliesTheArrayAndRunsTheStripStep) {
  JsuiControl ctl({0, 0, 10, 10}, "var got = ''; var _tab = 0; function list(a, b) { got = a + '/' + b; _tab = 9; }"
                                  "function bad() { throw new Error('x'); }", "[]");
  ctl.CallFunction("list", "[3, \"x\"]");
  EXPECT_EQ(Eval(ctl, "got"), "3/x");

  // Missing functions, bad argument texts and throws are swallowed.
  ctl.CallFunction("msg_float", "[1]");
  ctl.CallFunction("list", "[1,");
  ctl.CallFunction("bad", "[]");
  // The two errors are the unfinished argument text and the throw. The missing msg_float raises
  // none.
  EXPECT_EQ(TakeErrors().size(), 2u);

  ctl.mDirty = false;
  ctl.ClearDirty();
  ctl.SetStrip(1, "_tab = __STRIP;");
  // SetStrip runs its snippet at once with __STRIP set to 1, replacing the 9 that list had left in
  // _tab.
  EXPECT_EQ(Eval(ctl, "_tab"), "1");
  // Both flags are lowered again after SetStrip, so that the checks below can be met only by what
  // CallFunction does.
  ctl.mDirty = false;
  ctl.ClearDirty();
  ctl.CallFunction("list", "[1, 2]");
  // list sets _tab to 9, so reading 1 proves that the snippet runs after the function.
  EXPECT_EQ(Eval(ctl, "_tab"), "1");
  EXPECT_TRUE(ctl.mDirty);
  EXPECT_TRUE(ctl.IsDirty());
  // Even a call of a missing function runs the snippet and marks the control.
  ctl.mDirty = false;
  ctl.CallFunction("msg_float", "[1]");
  EXPECT_TRUE(ctl.mDirty);
}

TEST_F(JsuiCalls, HistoryReplaysEveryPairInOrder) {
  JsuiControl ctl({0, 0, 10, 10}, "var log = []; function msg_float(v) { log.push('f' + v); }"
                                  "function dim(a, b) { log.push('d' + a + b); }", "[]");
  ctl.ReplayHistory("[[\"msg_float\", [0.5]], [\"nothing\", [1]], [\"dim\", [1, 2]]]");
  // The pair naming a missing function is passed over without stopping the replay. 'd' + 1 + 2
  // joins as text, giving d12.
  EXPECT_EQ(Eval(ctl, "log.join()"), "f0.5,d12");
}

// Records every handler call and hook in one log.
const char* kMouseLogger =
    "var log = [];"
    "function onclick() { log.push('click ' + arrayfromargs(arguments).join(' ')); }"
    "function ondrag() { log.push('drag ' + arrayfromargs(arguments).join(' ')); }";

TEST_F(JsuiMouse, HandlersGetEightNumbersInsideTheHooks) {
  JsuiControl ctl({100, 30, 200, 80}, kMouseLogger, "[]");
  ctl.SetMouseDownFunc([&] { Eval(ctl, "log.push('down hook')"); });
  ctl.SetMouseUpFunc([&] { Eval(ctl, "log.push('up hook')"); });
  ctl.OnMouseDown(110, 35, {.L = true, .S = true});
  ctl.OnMouseDrag(112, 40, 2, 5, {.L = true, .C = true});
  ctl.OnMouseUp(112, 41, {.A = true});
  // Positions are relative to the control: 110 - 100 = 10 and 35 - 30 = 5. L shows up as the third
  // number, S as the fifth, A as the seventh, and C as both the fourth and the eighth. The release
  // arrives as a last ondrag call with the third number 0, before the up hook.
  EXPECT_EQ(Eval(ctl, "log.join('|')"),
            "down hook|click 10 5 1 0 1 0 0 0|drag 12 10 1 1 0 0 0 1|drag 12 11 0 0 0 0 1 0|up hook");

  // Without ondrag only the hooks surround onclick; a double click without ondblclick is a click.
  JsuiControl clickOnly({0, 0, 50, 50}, "var log = []; function onclick(x) { log.push('click'); }", "[]");
  int hooks = 0;
  clickOnly.SetMouseDownFunc([&] { ++hooks; });
  clickOnly.SetMouseUpFunc([&] { ++hooks; });
  clickOnly.OnMouseDown(1, 1, {});
  clickOnly.OnMouseDrag(2, 2, 1, 1, {});
  clickOnly.OnMouseUp(2, 2, {});
  clickOnly.OnMouseDblClick(2, 2, {});
  EXPECT_EQ(Eval(clickOnly, "log.join()"), "click,click");
  // One hook each for the press, the release and the double click; the drag runs none.
  EXPECT_EQ(hooks, 3);
}

TEST_F(JsuiMouse, VisibleRectLimitsDrawingAndHitting) {
  JsuiControl ctl({10, 10, 60, 60}, kMouseLogger, "[]");
  ctl.SetVisibleRect({30, 0, 100, 40});
  // The visible rectangle uses the same coordinates as the control's own and is intersected with
  // it: the left edge is max(10, 30) = 30 and the bottom min(60, 40) = 40.
  EXPECT_EQ(ctl.GetRECT(), IRECT(30, 10, 60, 40));
  EXPECT_EQ(ctl.GetTargetRECT(), IRECT(30, 10, 60, 40));
  EXPECT_EQ(ctl.FullRect(), IRECT(10, 10, 60, 60));
  ctl.SetVisibleRect({100, 100, 120, 120});
  EXPECT_TRUE(ctl.GetRECT().Empty());
  ctl.AddSkipRect({20, 30, 40, 50});
  // Skip rectangles are stored relative to the full rectangle's corner, so 10 is taken off each
  // edge, even though the visible part is empty by now.
  EXPECT_EQ(ctl.mSkipRects.back(), IRECT(10, 20, 30, 40));
}

}  // namespace
}  // namespace qm::test
