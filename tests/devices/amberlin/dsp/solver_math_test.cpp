/*
 * Checks the solver's exp, log and soft functions two ways: the first two against the standard
 * library within a small error bound, and the two-lane Soft against the scalar one for equality.
 */
#include "devices/amberlin/dsp/solver_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "devices/amberlin/dsp/transistor.h"

namespace qm::amberlin {
namespace {

TEST(AmberlinSolverMath, AgreesWithTheStandardLibrary) {
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> drive(-700.0, 40.0), small(-1.0, 1.0);
  for (int i = 0; i < 200000; ++i) {
    // Even draws shrink to at most 2^-48, which tests arguments near 0 that the wide range would
    // hardly hit.
    const double x = i % 2 ? drive(random) : small(random) * std::pow(2.0, -(i % 50));
    ASSERT_NEAR(SolverExp(x), std::exp(x), 4.5e-16 * std::exp(x)) << x;
    // y is never below 1. The bound is absolute while its log is under 1 and relative above that.
    const double y = 1.0 + std::exp(i % 3 ? drive(random) : small(random) * 40.0);
    ASSERT_NEAR(SolverLog(y), std::log(y), 4.5e-16 * std::fmax(1.0, std::log(y))) << y;
  }
}

// The two-lane forms give exactly the scalar values, also at and around the guards of the
// channel law.
TEST(AmberlinSolverMath, LanesMatchTheScalarForm) {
  const double drives[] = {-1000.0, -700.0, -699.9, -37.0, -36.99, -3.0, -1e-300, 0.0, 1e-9, 39.99, 40.0, 40.01, 1e6};
  for (double a : drives)
    for (double b : drives) {
      const SoftLanes lanes = Soft(Stereo(a, b));
      const SoftPair pa = Soft(a), pb = Soft(b);
      EXPECT_EQ(lanes.plus[0], pa.plus) << a;
      EXPECT_EQ(lanes.plus[1], pb.plus) << b;
      EXPECT_EQ(lanes.logistic[0], pa.logistic) << a;
      EXPECT_EQ(lanes.logistic[1], pb.logistic) << b;
    }
  EXPECT_EQ(Soft(50.0).plus, 50.0);
  EXPECT_EQ(Soft(-40.0).plus, 0.0);
  EXPECT_EQ(Soft(-800.0).logistic, 0.0);
}

}  // namespace
}  // namespace qm::amberlin
