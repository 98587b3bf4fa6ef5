// The settle test of the silence sleep on hand-made captures.

#include <gtest/gtest.h>

#include <vector>

#include "framework/host/silence_sleep.h"

namespace qm {
namespace {

constexpr double kRate = 100.0;  // two seconds are 200 frames

// Runs the sleep through enough silence to test, then compares `previous` with `current`.
bool FallsAsleep(std::vector<double> previous, std::vector<double> current, double peak = 0.0,
                 const SleepException* exceptions = nullptr) {
  SilenceSleep sleep(static_cast<int>(current.size()), exceptions);
  std::vector<double> out(200, 0.0);
  out[7] = peak;
  const double* outputs[2] = {out.data(), out.data()};
  sleep.AfterBlock(true, false, outputs, 200, kRate, [&](double* d) { std::copy(previous.begin(), previous.end(), d); });
  EXPECT_FALSE(sleep.Asleep());  // the first test only takes a capture
  sleep.AfterBlock(true, false, outputs, 200, kRate, [&](double* d) { std::copy(current.begin(), current.end(), d); });
  return sleep.Asleep();
}

TEST(SilenceSleep, SettlesWithinARelativeToleranceFlooredAtOne) {
  EXPECT_TRUE(FallsAsleep({0.0000009}, {0.0}));
  EXPECT_FALSE(FallsAsleep({0.0000011}, {0.0}));
  EXPECT_TRUE(FallsAsleep({1000.0}, {1000.0009}));
  EXPECT_FALSE(FallsAsleep({1000.0}, {1000.002}));
  EXPECT_FALSE(FallsAsleep({1.0, 2.0, 3.0}, {1.0, 2.0, 3.1}));
}

TEST(SilenceSleep, OutputPeakBound) {
  EXPECT_FALSE(FallsAsleep({0.0}, {0.0}, 1e-10));
  EXPECT_TRUE(FallsAsleep({0.0}, {0.0}, 0.99e-10));
  EXPECT_FALSE(FallsAsleep({0.0}, {0.0}, -1e-10));
}

TEST(SilenceSleep, ExceptionRowsSettleAtOrBelowTheirThreshold) {
  const SleepException rows[] = {{1, -700.0}, {-1, 0.0}};
  EXPECT_TRUE(FallsAsleep({0.0, 5.0}, {0.0, -700.0}, 0.0, rows));
  EXPECT_FALSE(FallsAsleep({0.0, 5.0}, {0.0, -699.0}, 0.0, rows));
  EXPECT_FALSE(FallsAsleep({5.0, 0.0}, {-800.0, 0.0}, 0.0, rows));  // only the listed index
}

TEST(SilenceSleep, ChangesAndSoundRestartTheTest) {
  SilenceSleep sleep(1, nullptr);
  std::vector<double> out(200, 0.0);
  const double* outputs[2] = {out.data(), out.data()};
  auto capture = [](double* d) { d[0] = 0.0; };
  sleep.AfterBlock(true, false, outputs, 100, kRate, capture);
  sleep.AfterBlock(false, false, outputs, 100, kRate, capture);  // sound: counting again
  sleep.AfterBlock(true, false, outputs, 199, kRate, capture);
  sleep.AfterBlock(true, false, outputs, 1, kRate, capture);     // 200 frames: first capture
  sleep.AfterBlock(true, true, outputs, 1, kRate, capture);      // a change: capture again
  EXPECT_FALSE(sleep.Asleep());
  sleep.AfterBlock(true, false, outputs, 1, kRate, capture);
  EXPECT_TRUE(sleep.Asleep());
  EXPECT_TRUE(sleep.Gate(true, false));
  EXPECT_FALSE(sleep.Gate(true, true));
  EXPECT_FALSE(sleep.Asleep());
}

TEST(SilenceSleep, StaysAwakeWhileTheCoreIsTakingUpAChange) {
  // Captures that stand still from the start, as when a change waits for the core's next tick.
  SilenceSleep sleep(1, nullptr);
  std::vector<double> out(200, 0.0);
  const double* outputs[2] = {out.data(), out.data()};
  auto capture = [](double* d) { d[0] = 0.0; };
  bool takingUp = true;
  auto busy = [&] { return takingUp; };
  sleep.AfterBlock(true, false, outputs, 200, kRate, capture, busy);
  sleep.AfterBlock(true, false, outputs, 1, kRate, capture, busy);
  sleep.AfterBlock(true, false, outputs, 1, kRate, capture, busy);
  EXPECT_FALSE(sleep.Asleep());
  takingUp = false;
  sleep.AfterBlock(true, false, outputs, 1, kRate, capture, busy);
  EXPECT_TRUE(sleep.Asleep());
}

}  // namespace
}  // namespace qm
