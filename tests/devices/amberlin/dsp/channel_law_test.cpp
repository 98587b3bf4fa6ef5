#include "devices/amberlin/dsp/transistor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qm::amberlin {
namespace {

// The two-lane forms give exactly the scalar values, also at and around the guards of the
// channel law.
TEST(AmberlinChannelLaw, LanesMatchTheScalarForm) {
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
