/*
 * Runs the prelude's Task scheduler and its global names inside one control whose script replaces
 * `__now` with a variable. A test moves T, ticks the control and compares `fired`, where `hit` has
 * joined a task's name to the time it ran. No real time passes, so due times can be checked to the
 * millisecond.
 */
#include "tests/framework/jsui/jsui_fixture.h"

namespace qm::test {
namespace {

// Tasks run against a clock the test sets: T is the time __now reports.
class PreludeTest : public JsuiTest {
 protected:
  PreludeTest()
      : ctl({0, 0, 10, 10},
            "var T = 1000; __now = function () { return T; }; var fired = [];"
            "function hit(name) { fired.push(name + '@' + T); }",
            "[]") {}
  std::string Run(const std::string& js) { return Eval(ctl, js); }
  // The clock moves before the tick, so the pass and the functions it runs see the new time.
  void TickAt(int t) {
    Run("T = " + std::to_string(t));
    ctl.Tick();
  }
  JsuiControl ctl;
};

// Scheduled at 1000 for 30 ms, the task is due at 1030: the tick at 1020 is early, 1040 runs it
// and 1060 finds nothing left.
TEST_F(PreludeTest, ScheduleFiresOnceAtTheFirstTickAfterItsTime) {
  Run("var a = new Task(hit, this, ['a']); a.schedule(30);");
  TickAt(1020);
  TickAt(1040);
  TickAt(1060);
  EXPECT_EQ(Run("fired.join()"), "a@1040");
  EXPECT_EQ(Run("[a.due, a.left, a.iterations].join()"), "-1,0,1");
}

// The run at 1040 sets the next due time to 1070, so 1060 is silent and 1080 runs. Counted from
// the old due time of 1030, it would have run at 1060.
TEST_F(PreludeTest, RepeatCountsFromTheTickAndCanBeCancelledFromItsFunction) {
  // interval 30 with ticks every 20 ms fires every 40 ms
  Run("var r = new Task(function () { hit('r'); if (r.iterations == 3) r.cancel(); }, this);"
      "r.interval = 30; r.repeat();");
  for (int t = 1000; t <= 1200; t += 20) TickAt(t);
  EXPECT_EQ(Run("fired.join()"), "r@1000,r@1040,r@1080");
  EXPECT_EQ(Run("[r.running, r.left, r.due].join()"), "0,0,-1");
}

TEST_F(PreludeTest, RepeatEdgeCases) {
  // repeat(0) only clears the count: a scheduled task fires once more and stops.
  Run("var z = new Task(hit, this, ['z']); z.schedule(0); z.repeat(0);");
  TickAt(1000);
  TickAt(1020);
  // A counted repeat; interval 0 still waits at least a millisecond.
  Run("var c = new Task(hit, this, ['c']); c.interval = 0; c.repeat(2);");
  TickAt(1020);
  // A second tick at the same time must stay silent: after the run at 1020 the task is due at
  // 1021.
  TickAt(1020);
  TickAt(1021);
  TickAt(1022);
  EXPECT_EQ(Run("fired.join()"), "z@1000,c@1020,c@1021");
  EXPECT_EQ(Run("[c.running, c.iterations].join()"), "0,2");
}

// `inner` is due at 1000 and joins the pass that made it; `later` is due at 1005, which no tick
// here reaches.
TEST_F(PreludeTest, TasksMadeDuringAPassRunInItWhenDue) {
  Run("var outer = new Task(function () { hit('outer'); var inner = new Task(hit, this, ['inner']); inner.schedule(0);"
      "  var later = new Task(hit, this, ['later']); later.schedule(5); }, this); outer.schedule(0);");
  TickAt(1000);
  EXPECT_EQ(Run("fired.join()"), "outer@1000,inner@1000");
}

TEST_F(PreludeTest, AThrowingTaskEndsThePassButKeepsItsSchedule) {
  Run("var bad = new Task(function () { hit('bad'); throw new Error('task'); }, this); bad.interval = 20; bad.repeat();"
      "var good = new Task(hit, this, ['good']); good.schedule(0);");
  TickAt(1000);
  EXPECT_EQ(TakeErrors().size(), 1u);
  TickAt(1020);
  EXPECT_EQ(TakeErrors().size(), 1u);
  EXPECT_EQ(Run("fired.join()"), "bad@1000,bad@1020");
  // `bad` comes first and ends both passes, so `good` still waits with its due time of 1000, while
  // `bad` has moved on to 1020 + 20.
  EXPECT_EQ(Run("[good.due, bad.due].join()"), "1000,1040");
}

TEST_F(PreludeTest, TaskObjectsAndCompatibilityGlobals) {
  // `execute` runs `hit` at once without arguments, hence the name "undefined"; `freepeer` keeps
  // the scheduled `f` from running.
  Run("var t = new Task(hit, this); t.execute(); var f = new Task(hit, this, ['f']); f.schedule(0); f.freepeer();");
  TickAt(1000);
  EXPECT_EQ(Run("fired.join()"), "undefined@1000");
  EXPECT_EQ(Run("[t.interval, t.valid, f.valid, hit.task === f, __tasks.length].join()"), "500,1,0,true,2");
  EXPECT_EQ(Run("[autowatch, inlets, outlets, inlet, JSON.stringify(duv)].join()"), "0,1,1,0,{}");
  EXPECT_EQ(Run("(function () { return arrayfromargs(arguments); })(1, 2).join()"), "1,2");
  const std::string p =
      "var p = mgraphics.pattern_create_linear(0, 1, 2, 3); p.add_color_stop_rgba(0.5, 1, 0, 0);"
      "p.add_color_stop_rgb(1, 0, 1, 0); JSON.stringify([p.kind, p.c, p.stops, mgraphics.pattern_create_radial(1,2,3,4,5,6).kind])";
  // A stop given without alpha is stored with alpha 1.
  EXPECT_EQ(Run(p), "[0,[0,1,2,3],[[0.5,1,0,0,1],[1,0,1,0,1]],1]");
  EXPECT_EQ(Run("try { new MGraphics(); } catch (e) { e.message }"), "off-screen surfaces are not available in the plug-in");
  EXPECT_EQ(Run("try { new Image(); } catch (e) { e.message }"), "images are not available in the plug-in");
}

}  // namespace
}  // namespace qm::test
