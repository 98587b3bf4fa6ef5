/*
 * Checks fast replacements for exp, log, pow, tanh and expm1 in two ways. Sweeps compare each one
 * with its standard library counterpart and hold the worst relative error under a bound set per
 * function and range. Separate checks then pin exact results at arguments beyond those sweeps,
 * where the answer is 0, 1 or an infinity.
 */
#include "devices/lumisk/dsp/short_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace qm::lumisk::shortmath {
namespace {

// Largest relative error against the standard library over a log-spaced or linear sweep.
double WorstRelativeError(const std::function<double(double)>& f, const std::function<double(double)>& want,
                          double from, double to, bool logSpaced) {
  double worst = 0.0;
  constexpr int kSteps = 200001;
  for (int i = 0; i < kSteps; ++i) {
    const double u = static_cast<double>(i) / (kSteps - 1);
    // Log spacing multiplies by a constant ratio, so both ends must be nonzero and share a sign:
    // from 1e-9 to 0.1, u = 0.5 gives 1e-5. Ranges that cross 0 need the linear form.
    const double x = logSpaced ? from * std::pow(to / from, u) : from + (to - from) * u;
    const double expected = want(x);
    // A relative error has no meaning at 0. The linear sweep from -30 to 30 lands there at i =
    // 100000.
    if (expected == 0.0) continue;
    worst = std::fmax(worst, std::fabs(f(x) - expected) / std::fabs(expected));
  }
  return worst;
}

TEST(ShortMath, AgreesWithTheStandardLibraryToAFewUnitsInTheLastPlace) {
  const FixedPower power(0.41737880925141424);
  const TanhTable tanhTable;
  struct Case {
    const char* name;
    std::function<double(double)> f, want;
    double from, to;
    bool logSpaced;
    double bound;
  };
  // The exp range stays where a double result is normal and finite: e^-708 is about 3.3e-308, and
  // overflow starts just above 709.78.
  const Case cases[] = {
      {"exp", [](double x) { return Exp(x); }, [](double x) { return std::exp(x); }, -708.0, 709.7, false, 1e-15},
      {"exp near 0", [](double x) { return Exp(x); }, [](double x) { return std::exp(x); }, -0.02, 0.02, false, 1e-15},
      {"log", [](double x) { return Log(x); }, [](double x) { return std::log(x); }, 1e-300, 0.5, true, 1e-15},
      // The cell takes the logarithm of 1 + conductance, at least 1.02.
      {"log above 1", [](double x) { return Log(x); }, [](double x) { return std::log(x); }, 1.02, 1e300, true, 1e-14},
      {"pow", [](double x) { return Pow(x, 0.41737880925141424); },
       [](double x) { return std::pow(x, 0.41737880925141424); }, 1e-300, 1.0, true, 1e-13},
      {"fixed power", [&](double x) { return power(x); }, [](double x) { return std::pow(x, 0.41737880925141424); },
       1e-300, 1e300, true, 1e-15},
      // Just above 0 the error of a table entry of 2^(j/64) shows against the small result.
      {"tanh", [](double x) { return TanhOfMagnitude(x); }, [](double x) { return std::tanh(std::fabs(x)); }, -30.0,
       30.0, false, 1e-14},
      {"tanh near 0", [](double x) { return TanhOfMagnitude(x); }, [](double x) { return std::tanh(x); }, 1e-9, 0.1,
       true, 1e-14},
      {"tanh table", [&](double x) { return tanhTable(x); }, [](double x) { return std::tanh(std::fabs(x)); }, -30.0,
       30.0, false, 1e-15},
      {"tanh table near 0", [&](double x) { return tanhTable(x); }, [](double x) { return std::tanh(x); }, 1e-9, 0.5,
       true, 1e-15},
      {"expm1", [](double x) { return Expm1(x); }, [](double x) { return std::expm1(x); }, -1.0, 1.0, false, 2e-14},
  };
  for (const Case& c : cases) {
    EXPECT_LT(WorstRelativeError(c.f, c.want, c.from, c.to, c.logSpaced), c.bound) << c.name;
  }
}

TEST(ShortMath, RangeEndsFollowTheLimits) {
  // e^-800 is about 1e-348, below the smallest subnormal double.
  EXPECT_EQ(Exp(-800.0), 0.0);
  EXPECT_TRUE(std::isinf(Exp(800.0)));
  // isinf accepts either sign, hence the second condition.
  EXPECT_TRUE(std::isinf(Log(0.0)) && Log(0.0) < 0.0);
  // 1 - tanh(40) is about 4e-35, far below half a unit in the last place of 1.
  EXPECT_EQ(TanhOfMagnitude(40.0), 1.0);
  EXPECT_EQ(TanhOfMagnitude(-1e300), 1.0);
}

}  // namespace
}  // namespace qm::lumisk::shortmath
