// The runtime core: loading, delivery order and depth, force tables, errors, the entry points,
// timers and script boxes. Outputs are observed through panel nodes (ui N), whose calls the
// fake host records as "ui N function arguments".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/framework/host/runtime_test_support.h"

namespace qm {
namespace {

using testing::FakeParam;
using testing::PanelNode;
using testing::PatchDoc;
using testing::PlayPatch;
using testing::ScriptErrorLog;
using testing::SetFakeClockMs;
using Log = std::vector<std::string>;

// Writes a program as a JSON string literal for a patch document. Only quotes, backslashes and
// newlines are escaped, so a test program must hold no other control characters, such as tabs.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      // Skips the append below, which would put the raw newline in as well.
      continue;
    }
    out += c;
  }
  return out + "\"";
}

// Empties the host's log and keeps only the panel lines, in order. A second call therefore sees
// just what happened since the first, and lines of other kinds taken with it are gone.
Log PanelCalls(testing::FakeRuntimeHost& host) {
  Log calls;
  for (const std::string& line : host.TakeLog()) {
    if (line.rfind("ui ", 0) == 0) calls.push_back(line);
  }
  return calls;
}

// The last number of a cord is the position that orders delivery: `b` at 300, `a` at 100, then the
// two at 50. `tie2` goes before `tie1` because its cord is listed first, although its node is
// listed second. The trigger sends its right outlet first, and both its bangs reach their panels
// before `a` gets anything.
TEST(PatchDelivery, RightmostFirstDepthFirstAndTiesInDocumentOrder) {
  ScriptErrorLog errors;
  const std::string patch = PatchDoc(
      PanelNode("src", 9) + "," + R"({"id": "a", "cls": "pass"}, {"id": "b", "cls": "trigger", "args": ["b", "b"]},
         {"id": "tie1", "cls": "pass"}, {"id": "tie2", "cls": "pass"},)" +
          PanelNode("oa", 0) + "," + PanelNode("ob0", 1) + "," + PanelNode("ob1", 2) + "," + PanelNode("t1", 3) + "," + PanelNode("t2", 4),
      R"(["src", 0, "tie2", 0, 50], ["src", 0, "a", 0, 100], ["src", 0, "b", 0, 300], ["src", 0, "tie1", 0, 50],
         ["a", 0, "oa", 0], ["b", 0, "ob0", 0, 1], ["b", 1, "ob1", 0, 1], ["tie1", 0, "t1", 0], ["tie2", 0, "t2", 0])");
  auto played = PlayPatch(patch, {});
  // The second round shows that delivery leaves nothing behind that would change the order.
  for (int run = 0; run < 2; ++run) {
    played.runtime->JsuiOutlet(9, "[5]");
    EXPECT_EQ(PanelCalls(*played.host),
              (Log{"ui 2 bang []", "ui 1 bang []", "ui 0 msg_int [5]", "ui 4 msg_int [5]", "ui 3 msg_int [5]"}));
  }
  EXPECT_EQ(errors.Errors(), Log{});
}

// `bad` sits further right and so gets the message first. Its unknown name raises the one error,
// and `good` must still be served afterwards.
TEST(PatchDelivery, AFailingHandlerStopsOnlyItselfAndIsReported) {
  ScriptErrorLog errors;
  const std::string patch = PatchDoc(PanelNode("src", 9) + "," + R"({"id": "bad", "cls": "expr", "text": "expr $i1 + nowhere"},
      {"id": "good", "cls": "pass"},)" + PanelNode("out", 0),
                                R"(["src", 0, "bad", 0, 300], ["src", 0, "good", 0, 100], ["good", 0, "out", 0])");
  auto played = PlayPatch(patch, {});
  played.runtime->JsuiOutlet(9, "[1]");
  EXPECT_EQ(PanelCalls(*played.host), Log{"ui 0 msg_int [1]"});
  ASSERT_EQ(errors.Errors().size(), 1u);
  EXPECT_NE(errors.Errors()[0].find("nowhere"), std::string::npos);
}

TEST(PatchDelivery, ForceTablesPinTheirWordsValue) {
  ScriptErrorLog errors;
  const std::string patch =
      PatchDoc(PanelNode("src", 9) + "," + R"({"id": "f", "cls": "pass", "force": {"tab": 1}},)" + PanelNode("out", 0),
          R"(["src", 0, "f", 0], ["f", 0, "out", 0])");
  auto played = PlayPatch(patch, {});
  // The table pins `tab` to 1. A message with values goes on with the pinned one alone, so 0 and 5
  // become 1; a bare `tab` stays without arguments, and `lnk`, not in the table, passes unchanged.
  for (const char* message : {R"([["tab", 0, 5]])", R"(["tab"])", R"([["lnk", 0]])"}) {
    played.runtime->JsuiOutlet(9, message);
  }
  EXPECT_EQ(PanelCalls(*played.host), (Log{"ui 0 tab [1]", "ui 0 tab []", "ui 0 lnk [0]"}));
  EXPECT_EQ(errors.Errors(), Log{});
}

// The document lists `p1` before `p0`, and `lb` before both, so document order alone would fail
// here. Index 0 gives its float first, index 1 its whole number, and only then do `lb` and `dev`
// bang.
TEST(PatchEntryPoints, StartEmitsParametersInIndexOrderThenLoadBangsInDocumentOrder) {
  ScriptErrorLog errors;
  const std::string patch = PatchDoc(
      R"({"id": "lb", "cls": "loadbang"},
         {"id": "p1", "cls": "param", "param": {"index": 1, "kind": "enum", "min": 0, "duv": 5, "init": 2.6}},
         {"id": "dev", "cls": "thisdevice", "nout": 3},
         {"id": "p0", "cls": "param", "param": {"index": 0, "kind": "float", "min": 0, "duv": 1, "init": 0.25}},)" +
          PanelNode("o", 0),
      R"(["lb", 0, "o", 0], ["p1", 0, "o", 0], ["dev", 0, "o", 0], ["p0", 0, "o", 0])");
  auto played = PlayPatch(patch, {{0, 1, 0.25}, {0, 5, 3, true}});
  EXPECT_EQ(played.host->TakeLog(),
            (Log{"ui 0 msg_float [0.25]", "ui 0 msg_int [3]", "ui 0 bang []", "ui 0 bang []"}));
  EXPECT_EQ(errors.Errors(), Log{});
}

TEST(PatchEntryPoints, UnknownTargetsDoNothingAndHistoryReplaysLatestCalls) {
  ScriptErrorLog errors;
  const std::string patch = PatchDoc(PanelNode("src", 9) + "," + R"({"id": "snap", "cls": "snapshot", "args": [30]},)" +
                                    PanelNode("o", 0) + "," + PanelNode("quiet", 1),
                                R"(["src", 0, "o", 0], ["snap", 0, "o", 0])");
  auto played = PlayPatch(patch, {});
  ScriptHeap& heap = played.runtime->Heap();
  // No parameter has index 4 and no node is called obj-none. Both calls must still return true,
  // since an unknown target is not a script error.
  EXPECT_TRUE(heap.Call("RT.paramFromHost", 4, 1.0));
  EXPECT_TRUE(heap.Call("RT.snapshot", "obj-none", 1.0));
  played.runtime->Snapshot("snap", -3.5);
  played.runtime->JsuiOutlet(9, "[0.5]");
  played.runtime->JsuiOutlet(9, R"(["bang"])");
  played.runtime->JsuiOutlet(9, "[0.7]");
  // A list wrapped in an array and the same values given as separate elements reach the panel as
  // the same `list` call.
  played.runtime->JsuiOutlet(9, "[[1, 2]]");
  played.runtime->JsuiOutlet(9, "[1, 2]");
  played.runtime->JsuiOutlet(9, "[1,");  // not JSON: dropped
  EXPECT_EQ(PanelCalls(*played.host), (Log{"ui 0 msg_float [-3.5]", "ui 0 msg_float [0.5]", "ui 0 bang []",
                                           "ui 0 msg_float [0.7]", "ui 0 list [1,2]", "ui 0 list [1,2]"}));
  // History holds one entry per function with its latest arguments, ordered by the latest call.
  // `msg_float` was called first, with -3.5, but its last call with 0.7 came after the bang, so it
  // stands second.
  EXPECT_EQ(played.runtime->JsuiHistory(0), R"([["bang",[]],["msg_float",[0.7]],["list",[1,2]]])");
  EXPECT_EQ(played.runtime->JsuiHistory(1), "[]");
  // A panel number that is not in the patch gives an empty history, like a panel that received
  // nothing.
  EXPECT_EQ(played.runtime->JsuiHistory(42), "[]");
  EXPECT_EQ(errors.Errors(), Log{});
}

// The documents are text that is not JSON, one without `lines` and one without `nodes`. A runtime
// object exists even so, and an outlet message to it does nothing.
TEST(PatchLoading, BadDocumentsLeaveTheRuntimeEmptyAndAreReported) {
  for (const char* document : {"not json", R"({"nodes": []})", R"({"lines": []})"}) {
    ScriptErrorLog errors;
    auto played = PlayPatch(document, {});
    ASSERT_TRUE(played.runtime);
    EXPECT_EQ(errors.Errors().size(), 1u) << document;
    played.runtime->JsuiOutlet(0, "[1]");
    EXPECT_EQ(played.host->TakeLog(), Log{});
  }
}

// `p` is listed before `bad` and could be built, but the unclosed parenthesis stops the load
// before `p` is connected to the panel. Its start value therefore goes nowhere, and the single
// error is the constructor's.
TEST(PatchLoading, AFailingConstructorStopsLoadingBeforeAnyCord) {
  ScriptErrorLog errors;
  const std::string patch = PatchDoc(
      R"({"id": "p", "cls": "param", "param": {"index": 0, "kind": "float", "min": 0, "duv": 1, "init": 0.5}},
         {"id": "bad", "cls": "expr", "text": "expr ($i1"},)" + PanelNode("o", 0),
      R"(["p", 0, "o", 0])");
  auto played = PlayPatch(patch, {{0, 1, 0.5}});
  EXPECT_EQ(played.host->TakeLog(), Log{});
  EXPECT_EQ(errors.Errors().size(), 1u);
  EXPECT_EQ(played.runtime->JsuiHistory(0), "[]");
}

TEST(PatchTimers, DelayFiresAtTheFirstTickAtOrAfterItsTime) {
  ScriptErrorLog errors;
  SetFakeClockMs(1000);
  const std::string patch = PatchDoc(PanelNode("src", 9) + "," + PanelNode("ms", 8) + "," +
                                    R"({"id": "d", "cls": "delay", "args": [250]},)" + PanelNode("o", 0),
                                R"(["src", 0, "d", 0], ["ms", 0, "d", 1], ["d", 0, "o", 0])");
  auto played = PlayPatch(patch, {});
  // Gives the number of panel calls since the log was last taken, so a bang sent before the tick
  // would be counted too.
  auto tickAt = [&](double now) {
    SetFakeClockMs(now);
    played.runtime->Tick();
    return PanelCalls(*played.host).size();
  };
  // Armed at 1000 with 250 ms, the bang is due at 1250; the ticks on either side of that edge pin
  // it exactly.
  played.runtime->JsuiOutlet(9, R"(["bang"])");
  EXPECT_EQ(tickAt(1249), 0u);
  EXPECT_EQ(tickAt(1250), 1u);
  EXPECT_EQ(tickAt(2000), 0u);  // one bang per arming

  // The clock still stands at 2000 from the last tick, so this bang is first due at 2250. The one
  // at 2100 moves it to 2350, which is why 2260 must be silent.
  played.runtime->JsuiOutlet(9, R"(["bang"])");
  SetFakeClockMs(2100);
  played.runtime->JsuiOutlet(9, R"(["bang"])");  // moves the pending bang
  EXPECT_EQ(tickAt(2260), 0u);
  EXPECT_EQ(tickAt(2350), 1u);

  // The wait is far over by 9000, so silence there means that `stop` removed the pending bang and
  // did not just postpone it.
  played.runtime->JsuiOutlet(9, R"(["bang"])");
  played.runtime->JsuiOutlet(9, R"(["stop"])");
  EXPECT_EQ(tickAt(9000), 0u);

  // The right inlet sets the time without starting the delay. With 0 ms the bang is due at the
  // very time it is armed, and the next tick sends it although the clock has not moved.
  played.runtime->JsuiOutlet(8, "[0]");
  played.runtime->JsuiOutlet(9, R"(["bang"])");
  EXPECT_EQ(tickAt(9000), 1u);
  played.runtime->JsuiOutlet(9, "[40]");  // a number sets the time and starts
  EXPECT_EQ(tickAt(9039), 0u);
  EXPECT_EQ(tickAt(9040), 1u);
  EXPECT_EQ(errors.Errors(), Log{});
}

// A script box patch: the program text, then its node's extra keys.
std::string ScriptBox(const std::string& id, const std::string& program, const std::string& extra = "") {
  // `extra` is pasted in behind the program, before the closing brace, so it must be empty or
  // begin with a comma. Only the program is escaped; `id` must need no escaping.
  return R"({"id": ")" + id + R"(", "cls": "js", "text": "js box.js", "args": [3, "w"], "nout": 2, "src": )" +
         Quoted(program) + extra + "}";
}

TEST(PatchScriptBoxes, DispatchByNameWithInletMessagenameAndOutletForms) {
  ScriptErrorLog errors;
  // The script has no `msg_float` on purpose, to show where a number goes when its own handler is
  // missing, and `notAFunction` is a global that cannot be called.
  const std::string program = R"(
    function msg_int(v) { outlet(0, 'int', v, inlet, messagename); }
    function list() { outlet(0, [arguments.length, arguments[0]]); }
    function anything() { outlet(1, messagename, arguments.length ? arguments[0] : 'none'); }
    function bang() { outlet(0); outlet(0, 5); outlet(0, jsarguments); outlet(0, [__STRIP]); }
    var notAFunction = 1;
  )";
  const std::string patch = PatchDoc(PanelNode("src", 9) + "," + PanelNode("src1", 8) + "," + ScriptBox("js", program) + "," +
                                    PanelNode("o0", 0) + "," + PanelNode("o1", 1),
                                R"(["src", 0, "js", 0], ["src1", 0, "js", 1], ["js", 0, "o0", 0], ["js", 1, "o1", 0])");
  auto played = PlayPatch(patch, {});
  // This enters by the right inlet, so the script must report `inlet` as 1.
  played.runtime->JsuiOutlet(8, "[3]");
  // Without `msg_float`, the float falls to `list` as a single argument and gives [1,2.5].
  played.runtime->JsuiOutlet(9, "[2.5]");
  played.runtime->JsuiOutlet(9, "[[3, 4]]");
  played.runtime->JsuiOutlet(9, R"([["ui", "in", 0.5]])");
  // The name exists in the script but holds a number, so the message goes to `anything` and is not
  // tried as a call.
  played.runtime->JsuiOutlet(9, R"([["notAFunction"]])");
  played.runtime->JsuiOutlet(9, R"(["bang"])");
  // The last four lines are the bang's: no value gives `undefined`, a number `msg_int`, and an
  // array beginning with a word a message of that name, here the script's own name and arguments.
  // The array [0] goes out as a plain number; `__STRIP` is 0 in a box without a `strip` key.
  EXPECT_EQ(PanelCalls(*played.host),
            (Log{"ui 0 int [3,1,\"msg_int\"]", "ui 0 list [1,2.5]", "ui 0 list [2,3]", "ui 1 ui [\"in\"]",
                 "ui 1 notAFunction [\"none\"]", "ui 0 undefined []", "ui 0 msg_int [5]",
                 "ui 0 box.js [3,\"w\"]", "ui 0 msg_int [0]"}));
  EXPECT_EQ(errors.Errors(), Log{});
}

TEST(PatchScriptBoxes, StripCopiesKeepTheirOwnVariablesAndStrip) {
  ScriptErrorLog errors;
  const std::string program = R"(
    var tab = -1, stored = 0;
    function store(v) { stored = v; }
    function anything(v) { outlet(0, messagename, tab, stored, v); }
  )";
  // Both boxes run the same text. The `pre` snippet sets `tab` from the box's own strip number,
  // and the force table pins the `tab` message to that same number.
  const std::string patch =
      PatchDoc(PanelNode("src", 9) + "," + ScriptBox("a", program, R"(, "strip": 0, "pre": "tab = __STRIP;", "force": {"tab": 0})") +
              "," + ScriptBox("b", program, R"(, "strip": 1, "pre": "tab = __STRIP;", "force": {"tab": 1})") + "," +
              PanelNode("oa", 0) + "," + PanelNode("ob", 1),
          R"(["src", 0, "a", 0, 2], ["src", 0, "b", 0, 1], ["a", 0, "oa", 0], ["b", 0, "ob", 0])");
  auto played = PlayPatch(patch, {});
  // Drops whatever loading logged, so that only the two messages below count.
  played.host->TakeLog();
  played.runtime->JsuiOutlet(9, R"([["store", 7]])");
  played.runtime->JsuiOutlet(9, R"([["tab", 0]])");
  // The message carried 0 for both, yet the second box reports 1 as its variable and as the value
  // it received. The 7 in both lines shows that `store` reached each copy and lasted until the
  // next message.
  EXPECT_EQ(PanelCalls(*played.host), (Log{"ui 0 tab [0,7,0]", "ui 1 tab [1,7,1]"}));
  EXPECT_EQ(errors.Errors(), Log{});
}

// A snippet runs in the script's scope before every message. One that does not compile, or that
// throws, is reported at every message, and the message still reaches the script.
TEST(PatchScriptBoxes, SnippetsRunBeforeEveryMessageAndReportTheirErrorsEachTime) {
  ScriptErrorLog errors;
  const std::string program = R"(
    var seen = 0;
    function bang() { outlet(0, seen); }
  )";
  // The three snippets are one that works, one that does not compile and one that throws after an
  // assignment.
  const std::string patch =
      PatchDoc(PanelNode("src", 9) + "," + ScriptBox("a", program, R"(, "pre": "seen += 1; var local = 1;")") + "," +
                   ScriptBox("b", program, R"(, "pre": "seen = ;")") + "," +
                   ScriptBox("c", program, R"(, "pre": "seen = 5; null.x;")") + "," + PanelNode("o", 0),
               R"(["src", 0, "a", 0, 3], ["src", 0, "b", 0, 2], ["src", 0, "c", 0, 1], ["a", 0, "o", 0], ["b", 0, "o", 0],)"
               R"( ["c", 0, "o", 0])");
  auto played = PlayPatch(patch, {});
  played.host->TakeLog();
  played.runtime->JsuiOutlet(9, R"(["bang"])");
  played.runtime->JsuiOutlet(9, R"(["bang"])");
  // The first box counts its messages, 1 then 2. The second never runs its snippet and stays at 0.
  // The third gives 5, because what a snippet did before throwing stands.
  EXPECT_EQ(PanelCalls(*played.host), (Log{"ui 0 msg_int [1]", "ui 0 msg_int [0]", "ui 0 msg_int [5]",
                                           "ui 0 msg_int [2]", "ui 0 msg_int [0]", "ui 0 msg_int [5]"}));
  // Two failing snippets at two bangs each make four, so a snippet that cannot compile gets no
  // extra report at load.
  EXPECT_EQ(errors.Errors().size(), 4u);
}

// Two bangs take the first box to 2; the other then starts from 1, though its program text is the
// same.
TEST(PatchScriptBoxes, SeparateCopiesDoNotShareState) {
  ScriptErrorLog errors;
  const std::string program = R"(
    var count = 0;
    function bang() { count++; outlet(0, count); }
  )";
  const std::string patch = PatchDoc(PanelNode("src", 9) + "," + PanelNode("src2", 8) + "," + ScriptBox("a", program) + "," +
                                    ScriptBox("b", program) + "," + PanelNode("o", 0),
                                R"(["src", 0, "a", 0], ["src2", 0, "b", 0], ["a", 0, "o", 0], ["b", 0, "o", 0])");
  auto played = PlayPatch(patch, {});
  played.runtime->JsuiOutlet(9, R"(["bang"])");
  played.runtime->JsuiOutlet(9, R"(["bang"])");
  played.runtime->JsuiOutlet(8, R"(["bang"])");
  EXPECT_EQ(PanelCalls(*played.host), (Log{"ui 0 msg_int [1]", "ui 0 msg_int [2]", "ui 0 msg_int [1]"}));
  EXPECT_EQ(errors.Errors(), Log{});
}

// One program lacks its closing brace, the other throws while its top level runs. The bang that
// follows brings neither output nor further reports, so the count stays at two.
TEST(PatchScriptBoxes, BrokenProgramsAreInertAndReported) {
  ScriptErrorLog errors;
  const std::string patch = PatchDoc(PanelNode("src", 9) + "," + ScriptBox("a", "function bang() { outlet(0, 1); ") + "," +
                                    ScriptBox("b", "throw new Error('top level');") + "," + PanelNode("o", 0),
                                R"(["src", 0, "a", 0], ["src", 0, "b", 0], ["a", 0, "o", 0], ["b", 0, "o", 0])");
  auto played = PlayPatch(patch, {});
  played.runtime->JsuiOutlet(9, R"(["bang"])");
  EXPECT_EQ(PanelCalls(*played.host), Log{});
  EXPECT_EQ(errors.Errors().size(), 2u);
}

TEST(PatchScriptBoxes, TasksRunAtTheirTimesRepeatAndStop) {
  ScriptErrorLog errors;
  // Set before the patch loads, because the script's `loadbang` schedules its tasks against this
  // clock.
  SetFakeClockMs(0);
  const std::string program = R"(
    var once = new Task(function () { outlet(0, 'once', this.tag); }, {tag: 'obj'});
    var thrice = new Task(function () { outlet(0, 'thrice', thrice.iterations); });
    var forever = new Task(function () { outlet(0, 'forever'); if (forever.iterations == 2) forever.cancel(); });
    var failing = new Task(function () { throw new Error('task'); });
    function loadbang() { once.schedule(6000); thrice.interval = 0; thrice.repeat(3, 0); forever.repeat(); }
    function fail() { failing.schedule(0); }
  )";
  const std::string patch =
      PatchDoc(PanelNode("src", 9) + "," + ScriptBox("a", program) + "," + PanelNode("o", 0), R"(["src", 0, "a", 0], ["a", 0, "o", 0])");
  auto played = PlayPatch(patch, {});
  auto tickAt = [&](double now) {
    SetFakeClockMs(now);
    played.runtime->Tick();
    return PanelCalls(*played.host);
  };
  // `thrice` has interval 0 but runs once per tick here, at 0, 1 and 2, each run being at least a
  // millisecond after the last. `forever` cancels itself in its second run, so tick 2 brings
  // `thrice` alone.
  EXPECT_EQ(tickAt(0), (Log{"ui 0 thrice [1]", "ui 0 forever []"}));
  EXPECT_EQ(tickAt(1), (Log{"ui 0 thrice [2]", "ui 0 forever []"}));
  EXPECT_EQ(tickAt(2), (Log{"ui 0 thrice [3]"}));
  EXPECT_EQ(tickAt(5999), Log{});
  // The task's second argument becomes `this` in its function, which is where "obj" comes from.
  EXPECT_EQ(tickAt(6000), (Log{"ui 0 once [\"obj\"]"}));
  EXPECT_EQ(errors.Errors(), Log{});

  // Scheduled with no delay, the task still waits for the next tick. Its error is reported there,
  // once, and the task does not come back at 8000.
  played.runtime->JsuiOutlet(9, R"(["fail"])");
  EXPECT_EQ(tickAt(7000), Log{});
  EXPECT_EQ(errors.Errors().size(), 1u);
  EXPECT_EQ(tickAt(8000), Log{});  // did not re-arm
  EXPECT_EQ(errors.Errors().size(), 1u);
}

}  // namespace
}  // namespace qm
