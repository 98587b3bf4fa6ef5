/*
 * Checks filter design by its numbers: sections are built from control values, their response is
 * computed on the unit circle, and the result is compared in decibels with known figures. The
 * programme design runs as numbered stages on one object, so the helper resets it, sets the rate
 * and then steps through the stages in order. The mid-range design finishes in one call. Further
 * tests pin the arithmetic helpers, the glide steps and the two-lane tanh at their edge cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <complex>
#include <limits>

#include "devices/verrow/dsp/glide_step.h"
#include "devices/verrow/dsp/midrange_design.h"
#include "devices/verrow/dsp/programme_design.h"
#include "devices/verrow/dsp/stereo_tanh.h"

namespace qm::verrow {
namespace {

constexpr double kRate = 48000.0;

// Coefficients are b0, b1, b2, a1, a2 with a0 taken as 1. At 0 Hz z1 is 1, so the gain is (b0 + b1
// + b2) / (1 + a1 + a2).
std::complex<double> SectionResponse(const SectionCoefficients& c, double hz, double rate) {
  const std::complex<double> z1 = std::polar(1.0, -2.0 * std::numbers::pi * hz / rate);
  return (c[0] + c[1] * z1 + c[2] * z1 * z1) / (1.0 + c[3] * z1 + c[4] * z1 * z1);
}

template <size_t N>
double CascadeDb(const std::array<SectionCoefficients, N>& sections, double hz, double rate = kRate) {
  std::complex<double> h = 1.0;
  for (const auto& s : sections) h *= SectionResponse(s, hz, rate);
  return 20.0 * std::log10(std::abs(h));
}

ProgrammeDesign Designed(const ProgrammeControls& controls, double rate = kRate) {
  ProgrammeDesign design;
  design.Reset();
  design.SetRate(rate);
  for (int stage = 0; stage <= ProgrammeDesign::kLastStage; ++stage) design.RunStage(stage, controls, rate);
  return design;
}

// The order is LF frequency, boost and attenuation, HF frequency, boost and bandwidth, then HF
// attenuation frequency and amount. The host's parameters put bandwidth before boost.
constexpr ProgrammeControls kFlat{{3, 0, 0, 4, 0, 0, 1, 0}};

TEST(VerrowProgrammeDesign, EvaluationPoints) {
  const ProgrammeDesign d = Designed(kFlat);
  EXPECT_DOUBLE_EQ(d.EvaluationHz(0), 22.0);
  EXPECT_NEAR(d.EvaluationHz(23), 62000.0, 1e-9);
  // Point 24 opens a second group, after the 24 points from 22 Hz to 62 kHz. It is the geometric
  // mean of that group's limits, sqrt(10 * 80000) = 894.43 Hz; the four points from 30 on divide
  // the same span by ratios of 20.
  EXPECT_NEAR(d.EvaluationHz(24), 894.427191, 1e-6);
  const double orderThree[] = {10.0, 200.0, 4000.0, 80000.0};
  for (int m = 0; m < 4; ++m) EXPECT_NEAR(d.EvaluationHz(30 + m), orderThree[m], 1e-9);
}

TEST(VerrowProgrammeDesign, FlatControlsGiveUnitySections) {
  const ProgrammeDesign d = Designed(kFlat);
  for (int m = 0; m < 24; ++m) EXPECT_NEAR(std::hypot(d.ResponseAt(m).re, d.ResponseAt(m).im), 0.0645162, 1e-7);
  EXPECT_EQ(d.FitOrder(), 0);
  EXPECT_NEAR(d.Result()[0][0], 1.0, 1e-9);
  for (int s = 0; s < 4; ++s)
    for (int i = 0; i < 5; ++i)
      if (s > 0 || i > 0) {
        EXPECT_EQ(d.Result()[s][i], kFlatSection[i]);
      }
}

TEST(VerrowProgrammeDesign, HighOrderFitFollowsTheNetwork) {
  const ProgrammeDesign d = Designed({{3, 5, 3, 4, 6, 5, 1, 4}});
  const double errors[] = {3.32, 4.33, 4.38, 2.27, 0.0114};
  for (int k = 0; k < 5; ++k) {
    EXPECT_TRUE(d.FitOfOrder(k).valid);
    EXPECT_NEAR(d.FitOfOrder(k).errorDb, errors[k], k == 4 ? 0.0005 : 0.005) << k;
  }
  EXPECT_EQ(d.FitOrder(), 5);
  EXPECT_LT(d.FitOfOrder(5).errorDb, 0.001);
  EXPECT_LT(d.FitOfOrder(5).skew, 0.001);
  EXPECT_EQ(d.Result()[3], kFlatSection) << "three pole sections";
  for (int m = 0; m < 24 && d.EvaluationHz(m) <= 4000.0; ++m) {
    // With flat controls the network loses 23.8066 dB, which is 20 * log10(0.0645162). Adding that
    // back puts both curves on one 0 dB reference.
    const double networkDb = 20.0 * std::log10(std::hypot(d.ResponseAt(m).re, d.ResponseAt(m).im)) + 23.806618215447482;
    EXPECT_NEAR(CascadeDb(d.Result(), d.EvaluationHz(m)), networkDb, 0.05) << d.EvaluationHz(m);
  }
}

TEST(VerrowProgrammeDesign, NewSectionsTakeThePlacesOfSimilarOnes) {
  ProgrammeDesign d;
  d.Reset();
  d.SetRate(kRate);
  const ProgrammeControls a{{3, 5, 3, 4, 6, 5, 1, 4}}, b{{3, 5.2, 3, 4, 6, 5, 1, 4}};
  for (int stage = 0; stage <= 52; ++stage) d.RunStage(stage, a, kRate);
  const ProgrammeDesign::Sections before = d.Result();
  for (int stage = 0; stage <= 52; ++stage) d.RunStage(stage, b, kRate);
  // Comparing place by place catches a swap that the whole cascade would hide, since a product is
  // the same in any order. The explicit <1> is needed because N cannot be deduced from a braced
  // list.
  for (int s = 0; s < 4; ++s)
    for (double hz : {30.0, 300.0, 3000.0}) EXPECT_NEAR(CascadeDb<1>({d.Result()[s]}, hz), CascadeDb<1>({before[s]}, hz), 1.0);
}

TEST(VerrowProgrammeDesign, UnconvertibleFitFallsBackToTheOtherEvaluatedOrders) {
  std::array<ProgrammeDesign::Fit, 6> fits{};
  const double errors[] = {3.0, 0.5, 4.0, 0.5, 0.009, 0.0};
  for (int k = 0; k < 6; ++k) {
    fits[k].valid = k != 5;
    fits[k].errorDb = errors[k];
  }
  std::array<int, 6> orders{};
  // The chosen order 4 leads, then the other valid ones by rising error: 1 and 3 tie at 0.5 and
  // stay ascending, then 0 at 3.0 and 2 at 4.0. Order 5 is invalid and left out despite its error
  // of 0.0, hence a count of five.
  ASSERT_EQ(ProgrammeDesign::ConversionCandidates(fits, 4, orders), 5);
  EXPECT_EQ(orders, (std::array<int, 6>{4, 1, 3, 0, 2, 0}));
  EXPECT_EQ(ProgrammeDesign::ConversionCandidates(fits, -1, orders), 0) << "no chosen order: flat at once";
}

TEST(VerrowDesignMath, Operators) {
  EXPECT_EQ(Position(2.5, 5), 3);
  EXPECT_EQ(Position(-0.7, 5), 0);
  EXPECT_EQ(Position(9.0, 5), 4);
  // NaN has to end as a usable number: position 0, the lower limit in Clamp, 0 in Clip01.
  // NotInfinite lets it through, as it rejects infinities alone.
  EXPECT_EQ(Position(std::nan(""), 5), 0);
  EXPECT_EQ(Clamp(std::nan(""), -20.0, 20.0), -20.0);
  EXPECT_EQ(Clamp(20.0, -20.0, 20.0), 20.0);
  EXPECT_TRUE(NotInfinite(std::nan("")));
  EXPECT_FALSE(NotInfinite(-std::numeric_limits<double>::infinity()));
  EXPECT_EQ(Clip01(std::nan("")), 0.0);
  EXPECT_EQ(MagAtLeastMilli(-0.5), -0.5);
  EXPECT_EQ(MagAtLeastMilli(0.0001), 0.001);
  EXPECT_EQ(Div({1.0, 2.0}, {0.0, 0.0}).re, 0.0);
  EXPECT_EQ(PoleZeroDeviation({-1.0, 0.0}, {-1.0, 2.0}), 1e300);
  EXPECT_EQ(PoleZeroDeviation({-1.0, 2.0}, {-1.0, 2.0}), 0.0);
  EXPECT_NEAR(PoleZeroDeviation({-1.0, 0.0}, {-2.0, 0.0}), 20.0 * std::log10(2.0), 0.01);  // at the lowest test point
}

TEST(VerrowGlide, SectionsMoveAndLandAsAWhole) {
  SectionCoefficients value = {1.0, 0.00005, -0.00005, 0.5, 0.00002};
  const SectionCoefficients target = {1.0, 0.0, 0.0, 0.0, 0.0};
  // One step covers 0.3 of the remaining distance, so 0.5 heading for 0 becomes 0.35. The tiny
  // coefficients must not land early, or the section would mix landed and moving values.
  EXPECT_TRUE(GlideSection(value, target));
  EXPECT_DOUBLE_EQ(value[1], 0.00005 * 0.7) << "a near coefficient moves with the far one";
  EXPECT_DOUBLE_EQ(value[3], 0.35);
  while (GlideSection(value, target)) {
  }
  EXPECT_EQ(value, target);
  double gain = 1.0;
  EXPECT_TRUE(GlideGain(gain, 2.0));
  EXPECT_DOUBLE_EQ(gain, 1.3);
  gain = 10.0005;
  EXPECT_FALSE(GlideGain(gain, 10.0)) << "landing distance relative to the target";
  EXPECT_EQ(gain, 10.0);
}

TEST(VerrowLimiter, TanhAgreesWithTheLibrary) {
  double worst = 0.0;
  // Geometric steps give about a million values, so tiny inputs are covered as densely as large
  // ones, and the error is relative for the same reason.
  for (double x = 1e-300; x < 40.0; x *= 1.0007) {
    for (double v : {x, -x * 1.3}) {
      const dsp::Stereo t = Tanh(dsp::Stereo(v, -v));
      worst = std::max(worst, std::fabs(t.Left() - std::tanh(v)) / std::fabs(std::tanh(v)));
      ASSERT_EQ(t.Right(), -t.Left()) << v;
    }
  }
  EXPECT_LT(worst, 1e-15);
  EXPECT_EQ(Tanh(dsp::Stereo(0.0, -0.0)).Left(), 0.0);
  EXPECT_TRUE(std::signbit(Tanh(dsp::Stereo(0.0, -0.0)).Right()));
  EXPECT_EQ(Tanh(dsp::Stereo(1e300, -std::numeric_limits<double>::infinity())).Right(), -1.0);
}

MidRangeDesign::Sections MidRange(const MidRangeControls& controls, double rate = kRate) {
  MidRangeDesign design;
  design.Reset();
  MidRangeDesign::Sections sections{};
  EXPECT_TRUE(design.Design(controls, rate, false, sections));
  return sections;
}

constexpr MidRangeControls kMidFlat{{2, 0, 4, 0, 2, 0}};

TEST(VerrowMidRangeDesign, DefaultsAreFlatWithUnityGain) {
  const auto sections = MidRange(kMidFlat);
  for (double hz : {0.0, 100.0, 500.0, 1000.0, 3000.0, 10000.0}) EXPECT_NEAR(CascadeDb(sections, hz), 0.0, 1e-4) << hz;
  // The pole factors s^2 + q1 s + q0, recovered from each section through the bilinear map and
  // its pre-warping, sit at 500 Hz, 1 kHz and 3 kHz in ascending order.
  const double poleHz[] = {500.0, 1000.0, 3000.0}, q1[] = {697.564488, 4705.068122, 909.418569};
  for (int k = 0; k < 3; ++k) {
    const double a1 = sections[k][3], a2 = sections[k][4], K = 2.0 * kRate;
    // Substituting s = K (1 - z^-1) / (1 + z^-1) gives q0 = K^2 (1 + a1 + a2) / (1 - a1 + a2),
    // whose square root is the warped pole frequency.
    const double warpedW0 = K * std::sqrt((1.0 + a1 + a2) / (1.0 - a1 + a2));
    const double t = std::atan(warpedW0 / K);
    EXPECT_NEAR(2.0 * kRate * t / (2.0 * std::numbers::pi), poleHz[k], 1e-6 * poleHz[k]) << k;
    const double warpedQ1 = K * 2.0 * (1.0 - a2) / (1.0 - a1 + a2);
    // Pre-warping divides q1 by cos^2(t), so it is multiplied back here. At 3 kHz t = pi * 3000 /
    // 48000 = 0.196 and the factor is 0.962.
    EXPECT_NEAR(warpedQ1 * std::cos(t) * std::cos(t), q1[k], 1e-5 * q1[k]) << k;
  }
}

TEST(VerrowMidRangeDesign, BandsPeakAndDipWhereSelected) {
  struct Case {
    MidRangeControls controls;
    double hz, minDb, maxDb;
  };
  const Case cases[] = {
      {{{2, 10, 4, 0, 2, 0}}, 500.0, 3.0, 30.0},     // low peak at 500 Hz
      {{{2, 0, 4, 10, 2, 0}}, 1000.0, -40.0, -3.0},  // mid dip at 1 kHz
      {{{2, 0, 4, 0, 2, 10}}, 3000.0, 3.0, 30.0},    // high peak at 3 kHz
      {{{2, 0, 10.4, 10, 2, 0}}, 7000.0, -40.0, -3.0},
  };
  for (const Case& c : cases) {
    const double db = CascadeDb(MidRange(c.controls), c.hz);
    EXPECT_GT(db, c.minDb) << c.hz;
    EXPECT_LT(db, c.maxDb) << c.hz;
    EXPECT_NEAR(CascadeDb(MidRange(c.controls), 20.0), 0.0, 0.5) << "unity towards 0 Hz";
  }
  EXPECT_EQ(MidRange({{2, 10, 4, 0, 2, 0}}), MidRange({{2, 12, 4, 0, 2, 0}}));
  EXPECT_EQ(MidRange({{2, 0, 10.4, 5, 2, 0}}), MidRange({{2, 0, 11, 5, 2, 0}}));
}

TEST(VerrowMidRangeDesign, MatchesNewSectionsToThoseInUse) {
  MidRangeDesign design;
  design.Reset();
  MidRangeDesign::Sections target{};
  ASSERT_TRUE(design.Design({{2, 4, 4, 4, 2, 4}}, kRate, false, target));
  // The array is input and output at once: it hands over the sections in use and receives the new
  // ones in matching places. Ignoring its contents would swap the outer two back.
  MidRangeDesign::Sections reversed = {target[2], target[1], target[0]};
  ASSERT_TRUE(design.Design({{2, 4, 4, 4, 2, 4}}, kRate, true, reversed));
  EXPECT_EQ(reversed[0], target[2]) << "each section stays where its like already is";
  EXPECT_EQ(reversed[2], target[0]);
}

}  // namespace
}  // namespace qm::verrow
