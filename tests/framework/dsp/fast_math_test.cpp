/*
 * Measures how closely the fast exponential, logarithm, power and hyperbolic functions follow the
 * standard library, by random sweeps and by chosen edge values. A table of sweeps pairs each fast
 * function with its reference and a relative tolerance, and one loop draws the arguments and keeps
 * the worst error. The two-lane forms are then held to bit-equal results with the scalar ones.
 * Fixed seeds make the arguments repeat from run to run.
 */
#include "framework/dsp/fast_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace qm::dsp {
namespace {

// Equal values return first, because two equal infinities would otherwise subtract to NaN. The
// floor under the divisor avoids dividing by zero when the wanted value is 0.
double RelativeError(double got, double want) {
  if (got == want) return 0.0;
  return std::fabs(got - want) / std::fmax(std::fabs(want), std::numeric_limits<double>::min());
}

// The functions are plain pointers, so a row can hold a named function or a lambda without
// captures.
struct Sweep {
  const char* name;
  double (*fast)(double);
  double (*reference)(double);
  double lo, hi;  // arguments drawn uniformly, or log-uniformly when lo > 0
  double tolerance;
};

// The std functions are overloaded; these wrappers give each one a single double signature to
// point at.
double StdExp(double x) { return std::exp(x); }
double StdLog(double x) { return std::log(x); }
double StdLog10(double x) { return std::log10(x); }
double StdTanh(double x) { return std::tanh(x); }
double StdExpm1(double x) { return std::expm1(x); }
double ShortTanh(double x) { return TanhTable::Shared()(x); }
// At namespace scope, these can be used by the capture-free lambdas in the sweep table.
const PowerLaw kPhotoLaw(0.41737880925141424, 1283690166.3817043), kInverseRootLaw(-0.5624246784541058), kCubeLaw(3.0);

TEST(FastMath, AgreesWithTheStandardLibraryOverItsRange) {
  // Log-uniform drawing needs a positive lower bound, so the rows just below 0 or 1 draw a
  // positive distance and apply the sign inside their lambdas.
  const Sweep sweeps[] = {
      {"exp", Exp, StdExp, -740.0, 709.0, 4e-15},
      {"exp near 0", Exp, StdExp, -1.0, 1.0, 4e-16},
      {"log", Log, StdLog, 1e-300, 1e300, 4e-16},
      {"log near 1", Log, StdLog, 0.5, 2.0, 1e-15},
      {"log just above 1", Log, StdLog, 1.0 + 1e-12, 1.0 + 1e-3, 4e-16},
      {"log just below 1", [](double x) { return Log(1.0 - x); }, [](double x) { return std::log(1.0 - x); }, 1e-12, 1e-3, 4e-16},
      {"log10", Log10, StdLog10, 1e-30, 1e30, 6e-16},
      {"tanh", Tanh, StdTanh, -30.0, 30.0, 5e-15},
      {"tanh small", Tanh, StdTanh, -0.2, 0.2, 5e-15},
      {"expm1", Expm1, StdExpm1, -740.0, 709.0, 1e-14},
      {"expm1 near 0", Expm1, StdExpm1, -1.0, 1.0, 4e-14},
      {"expm1 just above 0", Expm1, StdExpm1, 1e-300, 2e-3, 5e-16},
      {"expm1 just below 0", [](double x) { return Expm1(-x); }, [](double x) { return std::expm1(-x); }, 1e-300, 2e-3, 5e-16},
      {"tanh table", ShortTanh, StdTanh, -30.0, 30.0, 2e-15},
      {"tanh table small", ShortTanh, StdTanh, 1e-300, 0.5, 2e-15},
      {"tanh table at its seams", ShortTanh, StdTanh, 7.9, 8.1, 1e-15},
      {"power law", [](double x) { return kPhotoLaw(x); }, [](double x) { return 1283690166.3817043 * std::pow(x, 0.41737880925141424); }, 1e-300, 1e300, 1e-15},
      {"power law, negative", [](double x) { return kInverseRootLaw(x); }, [](double x) { return std::pow(x, -0.5624246784541058); }, 1e-300, 1e300, 2e-15},
      {"power law, cube", [](double x) { return kCubeLaw(x); }, [](double x) { return x * x * x; }, 1e-100, 1e100, 4e-15},
  };
  // One generator serves all rows in turn, so inserting a row changes the arguments of those after
  // it.
  std::mt19937_64 random(7);
  for (const Sweep& s : sweeps) {
    double worst = 0.0, worstAt = 0.0;
    for (int i = 0; i < 200000; ++i) {
      const double u = std::uniform_real_distribution<double>(0.0, 1.0)(random);
      // Over 1e-300 to 1e300 a uniform draw would almost never give a small number. In the
      // logarithm every decade gets an equal share: u = 0.5 gives about 1.
      const double x = s.lo > 0.0 ? std::exp(std::log(s.lo) + u * (std::log(s.hi) - std::log(s.lo))) : s.lo + (s.hi - s.lo) * u;
      const double e = RelativeError(s.fast(x), s.reference(x));
      if (e > worst) worst = e, worstAt = x;
    }
    EXPECT_LE(worst, s.tolerance) << s.name << " at " << worstAt;
  }
}

// The two-lane forms give exactly the scalar values.
TEST(FastMath, LaneFormsMatchTheScalarForms) {
  std::mt19937_64 random(5);
  // Within these bounds exp stays finite and normal: exp(-707) is about 9e-308, just above the
  // smallest normal double.
  std::uniform_real_distribution<double> drive(-707.0, 708.0), unit(0.0, 1.0);
  for (int i = 0; i < 100000; ++i) {
    // Every third pair puts a tiny argument beside a large one, so the lanes need different
    // treatment in the same call.
    const double a = drive(random), b = i % 3 ? drive(random) : unit(random) * 1e-3;
    const Stereo e = ExpFinite(Stereo(a, b));
    ASSERT_EQ(e.Left(), ExpFinite(a));
    ASSERT_EQ(e.Right(), ExpFinite(b));
    ASSERT_EQ(ExpFinite(a), Exp(a));
    // Half of the y values lie just above 1, where the logarithm nears 0. In the others the added
    // 1e-300 keeps y normal even when x * 1e-3 is not.
    const double x = std::exp(drive(random)), y = i % 2 ? 1.0 + unit(random) * 1e-3 : x * 1e-3 + 1e-300;
    const Stereo l = LogNormal(Stereo(x, y));
    ASSERT_EQ(l.Left(), Log(x));
    ASSERT_EQ(l.Right(), Log(y));
    const Stereo p = kInverseRootLaw(Stereo(x, y));
    ASSERT_EQ(p.Left(), kInverseRootLaw(x));
    ASSERT_EQ(p.Right(), kInverseRootLaw(y));
  }
}

TEST(FastMath, PowAndDecibelsHoldTheirAccuracy) {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> base(1e-6, 1e6), exponent(-20.0, 20.0), db(-300.0, 300.0);
  for (int i = 0; i < 100000; ++i) {
    const double x = base(random), y = exponent(random);
    if (std::fabs(y * std::log(x)) > 700.0) continue;
    EXPECT_LE(RelativeError(Pow(x, y), std::pow(x, y)), 1e-13) << x << "^" << y;
    const double d = db(random);
    EXPECT_LE(RelativeError(DbToGain(d), std::pow(10.0, d / 20.0)), 1e-13) << d;
  }
  EXPECT_NEAR(GainToDb(0.5), 20.0 * std::log10(0.5), 1e-14);
}

TEST(FastMath, EdgesMatchTheStandardLibrary) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(Exp(0.0), 1.0);
  EXPECT_EQ(Exp(800.0), inf);
  EXPECT_EQ(Exp(-800.0), 0.0);
  EXPECT_EQ(Exp(-inf), 0.0);
  EXPECT_TRUE(std::isnan(Exp(std::nan(""))));
  EXPECT_LE(RelativeError(Exp(-744.0), std::exp(-744.0)), 1e-1);  // deep subnormal: few bits left
  EXPECT_LE(RelativeError(Exp(-720.0), std::exp(-720.0)), 1e-12);
  EXPECT_EQ(Log(1.0), 0.0);
  EXPECT_EQ(Log(0.0), -inf);
  EXPECT_TRUE(std::isnan(Log(-1.0)));
  EXPECT_EQ(Log(inf), inf);
  // This argument is subnormal: its exponent field is zero, so the exponent cannot simply be read
  // from the bits.
  EXPECT_LE(RelativeError(Log(4.9e-320), std::log(4.9e-320)), 1e-15);
  EXPECT_EQ(Tanh(0.0), 0.0);
  EXPECT_EQ(Tanh(40.0), 1.0);
  EXPECT_EQ(Tanh(-40.0), -1.0);
  EXPECT_EQ(Expm1(0.0), 0.0);
  EXPECT_EQ(Expm1(800.0), inf);
  // The exponential underflows to 0 here, which leaves exactly -1.
  EXPECT_EQ(Expm1(-800.0), -1.0);
  EXPECT_TRUE(std::isnan(Expm1(std::nan(""))));
  const TanhTable& tanh = TanhTable::Shared();
  EXPECT_EQ(tanh(0.0), 0.0);
  // Arguments beyond the end of the table must saturate, not index past it.
  EXPECT_EQ(tanh(1e300), 1.0);
  EXPECT_EQ(tanh(-inf), -1.0);
  // OfMagnitude drops the sign of its argument, so its result is that of the positive one.
  EXPECT_EQ(tanh.OfMagnitude(-0.5), tanh(0.5));
  EXPECT_EQ(kCubeLaw(2.0), 8.0);
  EXPECT_EQ(Pow(0.0, 2.0), 0.0);
  // A negative base has no real logarithm, yet a whole exponent has a real power, and an odd one
  // keeps the sign.
  EXPECT_EQ(Pow(-2.0, 3.0), -8.0);
}

}  // namespace
}  // namespace qm::dsp
