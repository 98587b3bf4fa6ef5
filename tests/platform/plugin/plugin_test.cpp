// Parameters and the idle timer of the plug-in base.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "platform/plugin/idle_timer.h"
#include "platform/plugin/param.h"
#include "platform/plugin/plug_vst3.h"
#include "tools/testhost/host_objects.h"

namespace qm {
namespace {

// The enum has five names, so its range is 0 to 4 in whole steps: 2.4 goes to 2, 2.6 to 3 and 9 to
// 4. The knob is only held to its range; 3.0000001 comes back exactly, though it is no multiple of
// the step 0.00105.
TEST(Param, OnlyEnumeratedParametersSnapToTheirStep) {
  IParam knob, selector;
  knob.InitDouble("Output", 5.0, 0.0, 10.5, 0.00105);
  selector.InitEnum("Ratio", 4, {"1:1", "2:1", "3:1", "4:1", "6:1"});
  struct Case {
    IParam& param;
    double set, expected;
  } cases[] = {
      {knob, 3.0000001, 3.0000001}, {knob, -1.0, 0.0}, {knob, 11.0, 10.5},
      {selector, 2.4, 2.0},         {selector, 2.6, 3.0}, {selector, 9.0, 4.0},
  };
  for (const Case& c : cases) {
    c.param.Set(c.set);
    EXPECT_EQ(c.expected, c.param.Value()) << c.param.GetName() << " " << c.set;
  }
  // NaN compares false with both ends of a range, so plain comparisons do not stop it. The knob
  // has to keep its last value, 10.5, left by the case that set 11.
  knob.Set(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(10.5, knob.Value());
}

TEST(Param, NormalisedFormAndTexts) {
  IParam knob, selector;
  knob.InitDouble("Thresh", -12.0, -40.0, 0.0, 0.004, "dB");
  selector.InitEnum("Mode", 0, {"L/R", "M/S"});
  // -12 lies 28 above -40 in a span of 40, and 28 / 40 is 0.7; halfway is -20.
  EXPECT_DOUBLE_EQ(0.7, knob.GetNormalized());
  EXPECT_DOUBLE_EQ(-20.0, knob.FromNormalized(0.5));
  EXPECT_EQ(1.0, selector.ToNormalized(1.0));
  // Two names make a span of 1, so 0.6 rounds to index 1.
  EXPECT_EQ(1.0, selector.FromNormalized(0.6));
  EXPECT_EQ("-12.000 dB", knob.GetDisplay());
  EXPECT_EQ("0.000 dB", knob.GetDisplay(-0.0001));  // no sign on a zero
  EXPECT_EQ("M/S", selector.GetDisplay(1.0));
  double value = 0.0;
  EXPECT_TRUE(knob.TextToValue(" -3.5 dB", value));
  EXPECT_EQ(-3.5, value);
  EXPECT_TRUE(selector.TextToValue("M/S", value));
  EXPECT_EQ(1.0, value);
  // Text that names no entry, or holds a unit but no number, is refused.
  EXPECT_FALSE(selector.TextToValue("X/Y", value));
  EXPECT_FALSE(knob.TextToValue("dB", value));
}

TEST(IdleTimer, RunsFromTheFirstRunLoopOfferedUntilItIsWithdrawn) {
  int ticks = 0;
  testhost::HostContext first, second;
  {
    IdleTimer timer([&ticks] { ++ticks; });
    timer.OfferRunLoop(&first);
    timer.OfferRunLoop(&second);  // one loop at a time
    EXPECT_EQ(1, first.TimerCount());
    EXPECT_EQ(0, second.TimerCount());
    first.FireTimers();
    first.FireTimers();
    EXPECT_EQ(2, ticks);
    timer.WithdrawRunLoop(&second);  // not the loop in use
    EXPECT_EQ(1, first.TimerCount());
    timer.WithdrawRunLoop(&first);
    EXPECT_EQ(0, first.TimerCount());
    timer.OfferRunLoop(&second);
    EXPECT_EQ(1, second.TimerCount());
  }
  EXPECT_EQ(0, second.TimerCount());  // destruction leaves the loop
}

// A host that fires its timers from another thread as well (its engine's, say) gets no ticks
// there: they run on the thread that offered the loop last, which the editor's frame makes the
// thread that attached the editor.
TEST(IdleTimer, TicksOnlyOnTheThreadThatOfferedTheRunLoop) {
  int ticks = 0;
  testhost::HostContext host;
  IdleTimer timer([&ticks] { ++ticks; });
  // The join makes the call finish before the counts are checked, so ticks is not touched by two
  // threads at once.
  const auto fireElsewhere = [&host] { std::thread([&host] { host.FireTimers(); }).join(); };
  timer.OfferRunLoop(&host);
  fireElsewhere();
  EXPECT_EQ(0, ticks);
  host.FireTimers();
  EXPECT_EQ(1, ticks);
  // Offering the same loop again moves the ticks to the offering thread; the count of 1 at the end
  // shows that no second timer is registered.
  std::thread([&] { timer.OfferRunLoop(&host); }).join();
  host.FireTimers();
  EXPECT_EQ(1, ticks) << "the thread that offered the loop last is the UI thread";
  timer.OfferRunLoop(&host);
  host.FireTimers();
  EXPECT_EQ(2, ticks);
  EXPECT_EQ(1, host.TimerCount());
}

#if defined(_WIN32)
TEST(IdleTimer, WindowsTimerTicksOnTheCreatingThreadsMessages) {
  int ticks = 0;
  IdleTimer timer([&ticks] { ++ticks; });
  timer.StartOnThisThread();
  testhost::HostContext::PumpMessages(300);
  EXPECT_GE(ticks, 5);
  timer.Stop();
  // Compared with the count at Stop rather than a fixed number, since how many ticks came before
  // depends on timing.
  const int stopped = ticks;
  testhost::HostContext::PumpMessages(100);
  EXPECT_EQ(stopped, ticks);
}
#endif

class IdleCounter final : public IPlugVST3 {
 public:
  IdleCounter() : IPlugVST3(Config{}) {}
  void ProcessBlock(double**, double**, int) override {}
  void OnIdle() override { ++idles; }
  int idles = 0;
};

TEST(IdleTimer, DrivesOnIdleOfThePlugIn) {
  auto* plug = new IdleCounter;
  testhost::HostContext host;
  // initialize is what ties the plug-in to the host's timers here; terminate must undo it, so
  // firing them afterwards leaves the count alone.
  plug->initialize(static_cast<vst3::IHostApplication*>(&host));
#if defined(_WIN32)
  testhost::HostContext::PumpMessages(200);
  EXPECT_GE(plug->idles, 3);
#else
  host.FireTimers();
  EXPECT_EQ(1, plug->idles);
#endif
  plug->terminate();
  const int idles = plug->idles;
  host.FireTimers();
  testhost::HostContext::PumpMessages(60);
  EXPECT_EQ(idles, plug->idles);
  // The plug-in is reference counted, so the test gives up its reference instead of deleting it.
  plug->release();
}

}  // namespace
}  // namespace qm
