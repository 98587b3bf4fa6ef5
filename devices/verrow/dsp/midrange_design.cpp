/*
 * Turns six control values into three second-order digital filter sections by solving a ladder of
 * resistors, coils and capacitors. Design picks the component values, builds the transfer function
 * as a ratio of two degree-6 polynomials, finds their roots, groups these into quadratic factors
 * and maps each pair of zero and pole factors to one section. The target is written only after all
 * sections have passed the checks, so a false return leaves the former one in place. The latched
 * controls are the only state kept between calls.
 */
#include "devices/verrow/dsp/midrange_design.h"

#include <algorithm>
#include <cmath>

namespace qm::verrow {

namespace {

constexpr int kTerms = 8;   // polynomial coefficients kept, degrees 0 to 7
constexpr int kDegree = 6;  // of the ladder's numerator and denominator
constexpr double kFourPiSquared = 39.47841760435743;
constexpr double kW0Squared = 39478417.60435743;  // (2 pi 1000)^2
constexpr double kPotentiometer = 2500.0;
constexpr double kHighPotentiometer = 10000.0;
// The ladder's gain at 0 Hz with default settings is 1 / 17.84...; the design makes it up.
constexpr double kMakeUp = 17.842708454517098;
constexpr double kWarpLimit = 2.199114857512855;  // 0.7 pi, per unit of fs

// Entries with the same index in a frequency table and its component table belong together. The
// lengths 5, 11 and 5 are repeated in Design's Position calls and must change with the tables.
constexpr double kLowHz[] = {200.0, 300.0, 500.0, 700.0, 1000.0};
constexpr double kLowInductance[] = {0.52, 0.52, 0.42, 0.28, 0.12};
constexpr double kMidHz[] = {200.0, 300.0, 500.0, 700.0, 1000.0, 1500.0, 2000.0, 3000.0, 4000.0, 5000.0, 7000.0};
constexpr double kMidCapacitance[] = {1.5e-06, 1.5e-06, 1e-06, 6.8e-07, 3.3e-07, 2.2e-07,
                                      1.7e-07, 6.8e-08, 3e-08,  1.6e-08, 1e-08};
constexpr double kHighHz[] = {1500.0, 2000.0, 3000.0, 4000.0, 5000.0};
constexpr double kHighInductance[] = {0.625, 0.625, 0.477, 0.477, 0.477};

using Poly = std::array<double, kTerms>;
using Quadratic = std::array<double, 3>;

// Terms above degree 7 are dropped, but none arise: three ladder elements have degree 2 and the
// others are constants, so the degree stays at 6 or below.
Poly Times(const Poly& a, const Quadratic& b) {
  Poly product{};
  for (int i = 0; i < kTerms; ++i)
    for (int j = 0; j < 3; ++j)
      if (i + j < kTerms) product[i + j] += a[i] * b[j];
  return product;
}

Poly Plus(const Poly& a, const Poly& b) {
  Poly sum;
  for (int i = 0; i < kTerms; ++i) sum[i] = a[i] + b[i];
  return sum;
}

// A band branch: R1 in series with (R2 parallel to the resonator r + sL + 1/(sC)), in s'.
struct Branch {
  Quadratic num, den;
};
// At 0 Hz the capacitor blocks the resonator and the branch is R1 + R2; at resonance only r is
// left of it, giving R1 + R2 r / (R2 + r). The variable s' is s / (2 pi 1000), without which the
// degree-6 coefficients would be smaller by a factor of about 6e22.
Branch BandBranch(double r1, double r2, double r, double l, double c) {
  const double a = r * c * kTwoPiKilo;
  const double lc = c * kTwoPiKilo;
  const double b = l * c * kW0Squared;
  return {{r1 + r2, a * r2 + r1 * (a + r2 * lc), (r1 + r2) * b}, {1.0, a + r2 * lc, b}};
}

// The six roots of a degree-6 polynomial by the simultaneous (Weierstrass) iteration, in rad/s.
void Roots(const Poly& p, Complex* roots) {
  // The leading coefficient must not be 0; Design checks this before calling.
  double monic[kDegree + 1];
  for (int i = 0; i <= kDegree; ++i) monic[i] = p[i] / p[kDegree];
  double radius = 0.0;
  for (int i = 0; i < kDegree; ++i) radius = std::max(radius, std::pow(std::fabs(monic[i]), 1.0 / (kDegree - i)));
  // Keeps the six starting points apart when all lower coefficients are 0; coinciding points would
  // make the product below 0.
  radius = std::max(radius, 1e-6);
  for (int i = 0; i < kDegree; ++i) {
    // Spaces the points 60 degrees apart; the offset of 0.4 rad keeps them off the real axis and
    // from mirroring one another across it.
    const double t = i * 3.141592653589793 / 3.0 + 0.4;
    roots[i] = {radius * std::cos(t), radius * std::sin(t)};
  }
  for (int sweep = 0; sweep < 200; ++sweep) {
    double measure = 0.0;
    for (int i = 0; i < kDegree; ++i) {
      const Complex z = roots[i];
      Complex value{};
      for (int j = kDegree; j >= 0; --j) value = Add(Mul(value, z), Complex{monic[j], 0.0});
      Complex product{1.0, 0.0};
      for (int j = 0; j < kDegree; ++j)
        if (j != i) product = Mul(product, Sub(z, roots[j]));
      // The polynomial's value, by Horner's rule, over the product of distances to the other five
      // estimates. Roots already moved in this sweep are used at once.
      const Complex step = Div(value, product);
      roots[i] = Sub(z, step);
      measure = std::max(measure, Magnitude(step) / std::max(Magnitude(roots[i]), 1e-12));
    }
    if (measure < 1e-15) break;
  }
  for (int i = 0; i < kDegree; ++i) roots[i] = {roots[i].re * kTwoPiKilo, roots[i].im * kTwoPiKilo};
}

// s^2 + q1 s + q0.
struct Factor {
  double q0, q1;
};

// Conjugate pairs first, then the real roots two by two in order of magnitude; false unless
// that gives exactly three factors.
bool QuadraticFactors(const Complex* roots, std::array<Factor, 3>& factors) {
  bool paired[kDegree] = {};
  int count = 0;
  for (int i = 0; i < kDegree; ++i) {
    const Complex r = roots[i];
    if (paired[i] || !(std::fabs(r.im) > 1e-9 * Magnitude(r))) continue;
    int partner = -1;
    double nearest = 1e300;
    for (int j = 0; j < kDegree; ++j) {
      if (j == i || paired[j]) continue;
      const double d = std::fabs(r.im + roots[j].im) + std::fabs(roots[j].re - r.re);
      if (d < nearest) {
        nearest = d;
        partner = j;
      }
    }
    if (partner >= 0 && count < 3) {
      paired[i] = paired[partner] = true;
      const double di = r.im - roots[partner].im, sr = r.re + roots[partner].re;
      // For -3 + 4i and -3 - 4i, di is 8 and sr is -6, so q0 = 16 + 9 = 25 and q1 = 6.
      factors[count++] = {0.25 * (di * di) + 0.25 * (sr * sr), -sr};
    }
  }
  double real[kDegree];
  int nReal = 0;
  for (int i = 0; i < kDegree; ++i)
    if (!paired[i]) real[nReal++] = roots[i].re;
  for (int i = 1; i < nReal; ++i) {
    const double v = real[i];
    int j = i - 1;
    while (j >= 0 && std::fabs(real[j]) > std::fabs(v)) {
      real[j + 1] = real[j];
      --j;
    }
    real[j + 1] = v;
  }
  if (nReal % 2 != 0) return false;
  for (int i = 0; i + 1 < nReal && count < 3; i += 2) factors[count++] = {real[i] * real[i + 1], -(real[i] + real[i + 1])};
  if (count != 3) return false;
  // Sorting by natural frequency, the root of q0, lets Design combine the k-th zero factor with
  // the k-th pole factor, so that each section joins neighbouring frequencies.
  for (int i = 1; i < 3; ++i) {
    const Factor f = factors[i];
    int j = i - 1;
    while (j >= 0 && std::sqrt(std::fabs(factors[j].q0)) > std::sqrt(std::fabs(f.q0))) {
      factors[j + 1] = factors[j];
      --j;
    }
    factors[j + 1] = f;
  }
  return true;
}

// The bilinear images K^2 + K q1 + q0, 2 (q0 - K^2), K^2 - K q1 + q0 of a pre-warped factor.
struct Bilinear {
  double a, b, c;
};
Bilinear Map(Factor f, double sampleRate) {
  const double w = std::sqrt(std::fabs(f.q0));
  // A factor with q0 = 0 has no frequency to warp, and the division by it below would fail.
  if (w > 0.0) {
    // The tangent grows without bound as t nears pi / 2. The limit holds t at 0.35 pi, or 16.8 kHz
    // at a 48 kHz rate; higher factors are scaled by the ratio found there.
    const double limited = std::min(w, kWarpLimit * sampleRate);
    const double t = limited / (2.0 * sampleRate);
    const double m = 2.0 * sampleRate * std::tan(t) / limited;
    const double cosT = std::cos(t);
    // The slope of the tangent at this frequency, so the bandwidth is stretched as the bilinear
    // map will compress it.
    f.q1 = f.q1 / (cosT * cosT);
    f.q0 = m * m * f.q0;
  }
  const double K = 2.0 * sampleRate;
  const double K2 = K * K;
  return {K2 + K * f.q1 + f.q0, 2.0 * (f.q0 - K2), K2 - K * f.q1 + f.q0};
}

}  // namespace

// With -1 in all places ControlsDiffer reports a change for any controls that are not all -1
// themselves.
void MidRangeDesign::Reset() { mLatched.fill(-1.0); }

bool MidRangeDesign::ControlsDiffer(const MidRangeControls& controls) const {
  for (int i = 0; i < 6; ++i)
    if (controls.values[i] != mLatched[i]) return true;
  return false;
}

bool MidRangeDesign::Design(const MidRangeControls& controls, double sampleRate, bool matchOrder, Sections& target) {
  // Latched before anything can fail, so settings that give no usable design do not count as
  // changed again.
  mLatched = controls.values;
  const auto& v = controls.values;
  const int low = Position(v[0], 5), mid = Position(v[2], 11), high = Position(v[4], 5);

  const double lowHz = kLowHz[low], lowL = kLowInductance[low];
  // The resonance fixes the missing component, C = 1 / (4 pi^2 f^2 L): 200 Hz with 0.52 H needs
  // about 1.22 uF. The mid band starts from C and derives L instead.
  const double lowC = 1.0 / (lowHz * lowHz * lowL * kFourPiSquared);
  const double lowR = 452.07191346957575 * SafeSqrt(lowL);
  const double midHz = kMidHz[mid], midC = kMidCapacitance[mid];
  const double midL = 1.0 / (midHz * midHz * midC * kFourPiSquared);
  const double midR = 329.0084494837431 * SafeSqrt(midL) + 270.0;
  const double highHz = kHighHz[high], highL = kHighInductance[high];
  const double highC = 1.0 / (highHz * highHz * highL * kFourPiSquared);
  const double highR = 628.0901836576406 * SafeSqrt(highL);

  const double lowAmount = Clip01(0.1 * v[1]);
  const double midAmount = Clip01(0.1 * v[3]);
  const double highAmount = Clip01(0.1 * v[5]);
  // The curve is steep near no dip: a control of 5 gives 0.0125 * (9 - 1) = 0.1, which splits the
  // 2500 ohms into 250 and 2250.
  const double taper = 0.0125 * (std::pow(81.0, 1.0 - midAmount) - 1.0);  // 1 at no dip, 0 at full dip

  const Branch lowBranch = BandBranch(AtLeastMilli(kPotentiometer * (1.0 - lowAmount)),
                                      AtLeastMilli(kPotentiometer * lowAmount), lowR, lowL, lowC);
  const Branch midBranch = BandBranch(AtLeastMilli(kPotentiometer * taper), AtLeastMilli(kPotentiometer * (1.0 - taper)),
                                      midR, midL, midC);
  const Branch highBranch = BandBranch(AtLeastMilli(kHighPotentiometer * (1.0 - highAmount)),
                                       AtLeastMilli(kHighPotentiometer * highAmount), highR, highL, highC);

  // From the load towards the source: V = voltage / den and I = current / den at each point.
  struct Element {
    bool series;  // series impedance, else shunt admittance
    Quadratic num, den;
  };
  const Element ladder[8] = {
      {false, {1.0, 0.0, 0.0}, {5100.0, 0.0, 0.0}},
      {true, highBranch.num, highBranch.den},
      {false, midBranch.den, midBranch.num},
      {true, {510.0, 0.0, 0.0}, {1.0, 0.0, 0.0}},
      {false, {1.0, 0.0, 0.0}, {1000.0, 0.0, 0.0}},
      {true, lowBranch.num, lowBranch.den},
      {false, {1.0, 0.0, 0.0}, {620.0, 0.0, 0.0}},
      {true, {50.0, 0.0, 0.0}, {1.0, 0.0, 0.0}},
  };
  // Starts with 1 V and no current at the load. After the first element the current is 1 and both
  // voltage and common are 5100, that is 1 V and 1 / 5100 A.
  Poly voltage{1.0}, current{}, common{1.0};
  for (const Element& e : ladder) {
    if (e.series) {
      // The voltage needs the current from before this element, so it is updated first; a shunt
      // updates the current first for the same reason.
      voltage = Plus(Times(voltage, e.den), Times(current, e.num));
      current = Times(current, e.den);
    } else {
      current = Plus(Times(current, e.den), Times(voltage, e.num));
      voltage = Times(voltage, e.den);
    }
    common = Times(common, e.den);
  }
  // Output over source is common / voltage: zeros are the roots of `common`, poles of `voltage`.
  if (common[kDegree] == 0.0 || voltage[kDegree] == 0.0) return false;
  Complex zeroRoots[kDegree], poleRoots[kDegree];
  Roots(common, zeroRoots);
  Roots(voltage, poleRoots);
  std::array<Factor, 3> zeros{}, poles{};
  if (!QuadraticFactors(zeroRoots, zeros) || !QuadraticFactors(poleRoots, poles)) return false;

  Sections design;
  double wantedProduct = 1.0;
  for (int k = 0; k < kSections; ++k) {
    const Bilinear z = Map(zeros[k], sampleRate), p = Map(poles[k], sampleRate);
    const double a1 = p.b / p.a, a2 = p.c / p.a;
    // The gain at z = 1. Each sum of three comes to 4 q0, so this is the ratio of the warped q0
    // values.
    const double gainAtDc = (z.a + z.b + z.c) / (p.a + p.b + p.c);
    double wanted;
    if (k < 2) {
      wanted = gainAtDc < 0.0 ? -1.0 : 1.0;
      wantedProduct *= wanted;
    } else {
      // The first two sections have a gain of 1 or -1 at 0 Hz; the third carries the ladder's
      // whole gain and undoes their sign.
      wanted = kMakeUp * common[0] / voltage[0] / wantedProduct;
    }
    const double scale = wanted / gainAtDc;
    design[k] = {scale * z.a / p.a, scale * z.b / p.a, scale * z.c / p.a, a1, a2};
    for (double c : design[k])
      if (!NotInfinite(c)) return false;
    // Both poles lie inside the unit circle only if these two hold; a double pole at 0.5 has a1 =
    // -1 and a2 = 0.25, and 1 < 1.25 passes. Negated, the tests also reject NaN.
    if (!(std::fabs(a1) < a2 + 1.0) || !(std::fabs(a2) < 1.0)) return false;
  }

  if (matchOrder) {
    // The cascade's response is the same in any order, but the coefficients are smoothed place by
    // place, so the order closest to the former target is chosen. The start must be ascending for
    // next_permutation to visit all six.
    std::array<int, 3> order = {0, 1, 2}, best = order;
    double bestCost = 1e300;
    do {
      double cost = 0.0;
      for (int position = 0; position < kSections; ++position)
        for (int c = 0; c < 5; ++c) cost += std::fabs(design[order[position]][c] - target[position][c]);
      if (cost < bestCost) {
        bestCost = cost;
        best = order;
      }
    } while (std::next_permutation(order.begin(), order.end()));
    for (int position = 0; position < kSections; ++position) target[position] = design[best[position]];
  } else {
    target = design;
  }
  return true;
}

}  // namespace qm::verrow
