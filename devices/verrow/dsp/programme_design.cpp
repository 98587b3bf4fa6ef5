/*
 * Turns the eight controls into four digital sections by modelling the network, fitting a rational
 * function to its response and factoring that function. RunStage is the driver: stage 0 sets the
 * component values, the next 45 stages solve one frequency each, six more try one fit order each,
 * and the last converts the best fit. The stages hand their work on through member arrays, so they
 * must run in ascending order, after SetRate has filled the frequencies and the topology. Result
 * changes only in the last stage, apart from Reset. A design that cannot be converted ends as four
 * flat sections.
 */
#include "devices/verrow/dsp/programme_design.h"

#include <algorithm>
#include <cmath>

namespace qm::verrow {

namespace {

constexpr int kGridPoints = 24;
// Points 0 to 23 are the grid that judges a fit; the interpolation points of orders 0 to 5 follow
// from index 24.
constexpr int kFirstInterpolationPoint = 24;
// Sizes the root and section arrays below; six fits (orders 0 to 5) and 21 interpolation points
// depend on it.
constexpr int kMaxOrder = 5;
constexpr double kGridLowHz = 22.0;
constexpr double kGridRatio = 2818.181818181818;  // 62 kHz / 22 Hz
constexpr double kGridExponentStep = 0.043478260869565216;  // 1 / 23
constexpr double kFitToleranceDb = 0.01;
// A fit within the tolerance ends the search only if its solution is also this close to real;
// otherwise it is kept as a fallback.
constexpr double kAcceptedSkew = 0.001;
// The network's level at default settings is -23.8 dB; the design makes it up.
constexpr double kMakeUpDb = 23.806618215447482;
constexpr double kBilinearK = 0.0003183098861837907;  // 2 fs / (2 pi 1000), per unit of fs
constexpr double kWarpLimit = 0.4547284088339867;     // 1 / (0.7 pi)
// Kept just under 1 so that a pole pair practically on the unit circle is refused as well.
constexpr double kStableA2 = 0.999999999999;

constexpr double kLfHz[] = {20.0, 30.0, 60.0, 100.0};
constexpr double kHfHz[] = {3000.0, 4000.0, 5000.0, 8000.0, 10000.0, 12000.0, 16000.0};
constexpr double kHfaHz[] = {5000.0, 10000.0, 20000.0};

enum ElementType { kResistor = 0, kCapacitor = 1, kInductor = 2 };
// Ground has no row in the matrix, so SolveNetwork skips every index below 0.
constexpr int kGround = -1;

// Topology: {type, node a, node b} of the 16 elements. Node 0 is driven by 1 V; node 10 is the output.
struct Connection {
  int type, a, b;
};
// The order here is tied to the value list in SetComponentValues: entry e there belongs to element
// e here.
constexpr Connection kTopology[16] = {
    {kResistor, 0, 1},  {kResistor, 2, 1},  {kCapacitor, 1, 3}, {kInductor, 3, 4},
    {kResistor, 4, 5},  {kResistor, 5, 2},  {kCapacitor, 2, 6}, {kResistor, 6, 2},
    {kResistor, 7, 2},  {kResistor, 8, 7},  {kCapacitor, 7, 9}, {kResistor, 8, 9},
    {kResistor, 10, 6}, {kResistor, kGround, 8}, {kCapacitor, 8, kGround}, {kResistor, 8, 10}};
// Rows 0 to 10 are the node equations; row 11 forces node 0 to 1 V, and column 11 is the current
// of that source.
constexpr int kSourceRow = 11;
constexpr int kOutputNode = 10;

// Order n owns n + 1 points, so the blocks start at 24, 25, 27, 30, 34 and 39, and the last one
// ends at 44, the 45th point.
int FirstPointOfOrder(int order) { return kFirstInterpolationPoint + order * (order + 1) / 2; }

bool IsComplex(Complex r) { return std::fabs(r.im) > 1e-12; }

// Polynomial with real coefficients c[0..degree] at s' = jx, by Horner's rule.
Complex PolynomialAtJ(const double* c, int degree, double x) {
  Complex v{};
  // Multiplying v by jx gives (-x im, x re), so each Horner step needs only two products.
  for (int i = degree; i >= 0; --i) v = {c[i] - x * v.im, x * v.re};
  return v;
}

// Roots of c[0..count-1] after dropping negligible leading coefficients, by the simultaneous
// (Weierstrass) iteration; returns their number.
int FindRoots(const double* coefficients, int count, Complex* roots) {
  double c[kMaxOrder + 1];
  for (int i = 0; i < count; ++i) c[i] = coefficients[i];
  // A tiny leading coefficient would put a root near infinity and spoil the division to monic
  // form. For {1, 0.5, 1e-16} the last term is below 1e-14 of the largest, so the degree drops to
  // 1 and the root is -2. An all-zero polynomial shrinks to a constant and has no roots.
  while (count > 1) {
    double largest = 0.0;
    for (int i = 0; i < count; ++i) largest = std::max(largest, std::fabs(c[i]));
    if (largest == 0.0) largest = 1.0;
    if (!(std::fabs(c[count - 1]) < 1e-14 * largest)) break;
    --count;
  }
  const int degree = count - 1;
  if (degree < 1) return 0;
  double monic[kMaxOrder + 1];
  for (int i = 0; i <= degree; ++i) monic[i] = c[i] / c[degree];
  // The starts lie evenly on a circle, turned by 0.4 rad so that none is real; from real starts
  // the iterates of a real polynomial would stay real and never reach a complex pair.
  for (int i = 0; i < degree; ++i) {
    const double t = kTwoPi * i / degree + 0.4;
    roots[i] = {0.9 * std::cos(t), 0.9 * std::sin(t)};
  }
  for (int sweep = 0; sweep < 500; ++sweep) {
    double largestStep = 0.0;
    for (int i = 0; i < degree; ++i) {
      const Complex z = roots[i];
      Complex p{};
      for (int j = degree; j >= 0; --j) p = Add(Mul(p, z), Complex{monic[j], 0.0});
      Complex product{1.0, 0.0};
      // Roots moved earlier in this sweep are used at once, since the array is updated in place.
      for (int j = 0; j < degree; ++j)
        if (j != i) product = Mul(product, Sub(z, roots[j]));
      // Where two estimates coincide the product vanishes; that root then rests for this sweep
      // instead of being divided by nearly 0.
      if (Magnitude(product) >= 1e-300) {
        const Complex step = Div(p, product);
        roots[i] = Sub(z, step);
        largestStep = std::max(largestStep, Magnitude(step));
      }
    }
    // If 500 sweeps pass without reaching this, the last estimates are returned as they are.
    if (largestStep < 1e-14) break;
  }
  return degree;
}

// With a count of 1 only r1 has meaning.
struct RootSection {
  int count = 0;
  Complex r1, r2;
};

// Complex roots pair with the root nearest their conjugate; the real ones (and complex ones
// left without a partner) pair with their neighbour of closest magnitude.
int GroupSections(const Complex* roots, int n, RootSection* sections) {
  bool grouped[kMaxOrder] = {};
  Complex loose[kMaxOrder];
  int nLoose = 0, nSections = 0;
  for (int i = 0; i < n; ++i) {
    if (grouped[i]) continue;
    const Complex r = roots[i];
    // The limit grows with the root's size, because rounding in FindRoots leaves small imaginary
    // parts on real roots.
    if (std::fabs(r.im) > 1e-9 * (Magnitude(r) + 1.0)) {
      int partner = -1;
      double nearest = 1e300;
      for (int j = 0; j < n; ++j) {
        if (j == i || grouped[j]) continue;
        const double d = Magnitude(Sub(roots[j], Conj(r)));
        if (d < nearest) {
          nearest = d;
          partner = j;
        }
      }
      if (partner >= 0) {
        grouped[i] = grouped[partner] = true;
        sections[nSections++] = {2, r, roots[partner]};
        continue;
      }
    }
    grouped[i] = true;
    loose[nLoose++] = r;
  }
  // Insertion sort by the size of the real part, so that roots of similar magnitude become
  // neighbours for the pairing below.
  for (int i = 1; i < nLoose; ++i) {
    const Complex v = loose[i];
    int j = i - 1;
    while (j >= 0 && std::fabs(v.re) < std::fabs(loose[j].re)) {
      loose[j + 1] = loose[j];
      --j;
    }
    loose[j + 1] = v;
  }
  // The closest pair by ratio goes first. With -1, -10, -12 and -100 the neighbour ratios are 10,
  // 1.2 and 8.3, so -10 and -12 pair up, and -1 is left with -100. An odd root at the end forms a
  // section of its own.
  while (nLoose >= 2) {
    int best = 0;
    double closest = 1e300;
    for (int m = 0; m + 1 < nLoose; ++m) {
      const double ratio = (std::fabs(loose[m + 1].re) + 1e-300) / (std::fabs(loose[m].re) + 1e-300);
      const double distance = ratio > 0.0 ? std::fabs(std::log(ratio)) : 1e30;
      if (distance < closest) {
        closest = distance;
        best = m;
      }
    }
    sections[nSections++] = {2, loose[best], loose[best + 1]};
    for (int m = best; m + 2 < nLoose; ++m) loose[m] = loose[m + 2];
    nLoose -= 2;
  }
  if (nLoose == 1) sections[nSections++] = {1, loose[0], {}};
  return nSections;
}

// Limits a root's frequency smoothly below 0.7 pi fs, then pre-warps it for the bilinear map.
void Prewarp(Complex& r, double sampleRate) {
  const double magnitude = Magnitude(r);
  if (!(magnitude > 0.0)) return;
  const double w = kTwoPiKilo * magnitude;
  const double u = kWarpLimit * w / sampleRate;
  // Close to w while w is small, and approaching 0.7 pi fs for large w. The tangent's argument
  // thus stays below 0.35 pi, clear of its pole at pi / 2. At 48 kHz a root of magnitude 16 is
  // limited to about 14.6 and then warped to about 21.6.
  const double limited = w * std::pow(1.0 + std::pow(u, 6.0), -1.0 / 6.0);
  const double warped = 2.0 * sampleRate * std::tan(limited / (2.0 * sampleRate));
  if (NotInfinite(warped) && warped > 0.0) {
    const double scale = (warped / kTwoPiKilo) / magnitude;
    r = {r.re * scale, r.im * scale};
  }
}

double NaturalFrequency(const RootSection& s) {
  // The square root of the product of both roots: -1 and -4 give 2. For a conjugate pair it is the
  // roots' common magnitude.
  if (s.count == 2) return std::sqrt(std::fabs(s.r1.re * s.r2.re - s.r1.im * s.r2.im));
  return std::fabs(s.r1.re);
}

void SortByFrequency(RootSection* sections, int n) {
  double w0[kMaxOrder];
  for (int i = 0; i < n; ++i) w0[i] = NaturalFrequency(sections[i]);
  for (int i = 1; i < n; ++i) {
    const RootSection s = sections[i];
    const double w = w0[i];
    int j = i - 1;
    // The strict comparison leaves sections of equal frequency in their order.
    while (j >= 0 && w < w0[j]) {
      sections[j + 1] = sections[j];
      w0[j + 1] = w0[j];
      --j;
    }
    sections[j + 1] = s;
    w0[j + 1] = w;
  }
}

// 1 + c1 s' + c2 s'^2 from a section's roots; false when its roots are degenerate.
bool UnitPolynomial(const RootSection& s, double& c1, double& c2) {
  if (s.count == 2) {
    // The product of the roots (its real part). From (1 - s'/r1)(1 - s'/r2), the roots -1 and -4
    // give p = 4, c1 = 1.25 and c2 = 0.25. The constant term is 1, so a root at 0 cannot be
    // expressed and is refused.
    const double p = s.r1.re * s.r2.re - s.r1.im * s.r2.im;
    if (!(std::fabs(p) > 1e-300)) return false;
    c1 = -(s.r1.re + s.r2.re) / p;
    c2 = 1.0 / p;
    return true;
  }
  if (!(std::fabs(s.r1.re) > 1e-300)) return false;
  c1 = -1.0 / s.r1.re;
  c2 = 0.0;
  return true;
}

// Both poles lie inside the unit circle when |a1| < 1 + a2 and |a2| < 1. A not-a-number in a1 or
// a2 makes a comparison false and so counts as unstable.
bool Stable(const SectionCoefficients& c) {
  for (double v : c)
    if (!NotInfinite(v)) return false;
  return std::fabs(c[3]) < c[4] + 1.0 && std::fabs(c[4]) < kStableA2;
}

// The section's magnitude at w radians per sample, as numerator and denominator.
struct Magnitudes {
  double numerator, denominator;
};
// Evaluates both polynomials at z = e^(jw) and keeps them apart, so that a caller can look at the
// denominator before it divides.
Magnitudes SectionMagnitudes(const SectionCoefficients& c, double w) {
  const double c1 = std::cos(w), c2 = std::cos(2.0 * w), s1 = std::sin(w), s2 = std::sin(2.0 * w);
  return {Magnitude(c[0] + c[1] * c1 + c[2] * c2, -(c[1] * s1 + c[2] * s2)),
          Magnitude(1.0 + c[3] * c1 + c[4] * c2, -(c[3] * s1 + c[4] * s2))};
}

double SectionLevelDb(const SectionCoefficients& c, double w) {
  const Magnitudes m = SectionMagnitudes(c, w);
  return 20.0 * std::log10(m.numerator / m.denominator);
}

// The same, as -400 dB where the section has no defined level.
double SectionLevelOrFloorDb(const SectionCoefficients& c, double w) {
  const Magnitudes m = SectionMagnitudes(c, w);
  if (!(m.denominator > 0.0)) return -400.0;
  const double ratio = m.numerator / m.denominator;
  return ratio > 0.0 ? 20.0 * std::log10(ratio) : -400.0;
}

// CancelNearPairs appends to `kept`, so that one must start with both counts at 0.
struct Roots {
  Complex zeros[kMaxOrder], poles[kMaxOrder];
  int nZeros = 0, nPoles = 0;
};

// Each zero takes the nearest pole still there; the pair goes when it nearly cancels (or when
// the pole lies in the right half-plane). False when an unstable pole remains.
bool CancelNearPairs(const Roots& found, Roots& kept) {
  bool cancelled[kMaxOrder] = {};
  for (int i = 0; i < found.nZeros; ++i) {
    const Complex z = found.zeros[i];
    int nearest = -1;
    double distance = 1e300;
    for (int j = 0; j < found.nPoles; ++j) {
      if (cancelled[j]) continue;
      const Complex p = found.poles[j];
      // The distance relative to the larger of the two, so the 0.05 below means 5 percent at any
      // frequency.
      const double d = Magnitude(Sub(z, p)) / std::max({Magnitude(z), Magnitude(p), 1e-12});
      if (d < distance) {
        distance = d;
        nearest = j;
      }
    }
    // Closeness alone is not enough. Zero -2 and pole -2.02 are 1 percent apart but differ by
    // 0.086 dB at low frequencies and stay; with a pole at -2.01 the difference is 0.043 dB and
    // both go. For a pole in the right half-plane the 5 percent suffice, since keeping it would
    // make the whole fit unusable.
    if (nearest >= 0 && distance < 0.05 &&
        (PoleZeroDeviation(z, found.poles[nearest]) <= 0.05 || found.poles[nearest].re >= 0.0)) {
      cancelled[nearest] = true;
    } else {
      kept.zeros[kept.nZeros++] = z;
    }
  }
  for (int j = 0; j < found.nPoles; ++j) {
    if (cancelled[j]) continue;
    if (found.poles[j].re >= 0.0) return false;
    kept.poles[kept.nPoles++] = found.poles[j];
  }
  return true;
}

void PrewarpAll(RootSection* sections, int n, double sampleRate) {
  for (int i = 0; i < n; ++i) {
    Prewarp(sections[i].r1, sampleRate);
    if (sections[i].count == 2) Prewarp(sections[i].r2, sampleRate);
  }
}

// Two-root zero sections go to pole sections first, then the one-root ones; every zero section
// must find a pole section.
bool MatchZeroSections(const RootSection* poles, int nPoles, const RootSection* zeros, int nZeros, int* zeroOfPole) {
  bool used[kMaxOrder] = {};
  for (int ps = 0; ps < nPoles; ++ps) zeroOfPole[ps] = -1;
  // A two-root pole section left over from the first pass may still take a one-root zero section
  // in the second, but a one-root pole section never takes two zeros. Since the sections arrive
  // sorted, low frequencies tend to meet low ones.
  for (int pass = 2; pass >= 1; --pass) {
    for (int ps = 0; ps < nPoles; ++ps) {
      if (zeroOfPole[ps] >= 0 || poles[ps].count < pass) continue;
      for (int zs = 0; zs < nZeros; ++zs) {
        if (!used[zs] && zeros[zs].count == pass) {
          used[zs] = true;
          zeroOfPole[ps] = zs;
          break;
        }
      }
    }
  }
  for (int zs = 0; zs < nZeros; ++zs)
    if (!used[zs]) return false;
  return true;
}

// The bilinear image of N(s') / D(s'), with K = 2 fs in units of s'; false when degenerate or
// unstable.
bool BilinearSection(const RootSection& pole, const RootSection* zero, double K, SectionCoefficients& c) {
  double d1 = 0.0, d2 = 0.0, u1 = 0.0, u2 = 0.0;
  if (!UnitPolynomial(pole, d1, d2)) return false;
  if (zero && !UnitPolynomial(*zero, u1, u2)) return false;
  double A;
  // First-order sections need their own formula: the general one would multiply both polynomials
  // by 1 + z^-1, placing a pole on the unit circle, at the edge of what Stable accepts. With d1 =
  // 1 and K = 15.28 (48 kHz), A is 16.28 and a1 about -0.877.
  if (u2 == 0.0 && d2 == 0.0) {
    A = 1.0 + d1 * K;
    c = {(1.0 + u1 * K) / A, (1.0 - u1 * K) / A, 0.0, (1.0 - d1 * K) / A, 0.0};
  } else {
    const double K2 = K * K;
    A = 1.0 + d1 * K + d2 * K2;
    c = {(1.0 + u1 * K + u2 * K2) / A, (2.0 - 2.0 * u2 * K2) / A, (1.0 - u1 * K + u2 * K2) / A,
         (2.0 - 2.0 * d2 * K2) / A, (1.0 - d1 * K + d2 * K2) / A};
  }
  // Roots in the left half-plane give positive d1 and d2, hence A above 1; anything at or below 0
  // marks a pole section that cannot be used.
  return NotInfinite(A) && A > 0.0 && Stable(c);
}

}  // namespace

// Compares |s' - zero| with |s' - pole| at 16 logarithmically spaced frequencies. The factors are
// not normalised at 0 Hz, so a plain level offset counts as a deviation too. A real root against a
// complex one is not comparable, as one stands for a single factor and the other for two.
double PoleZeroDeviation(Complex zero, Complex pole) {
  const bool zeroComplex = IsComplex(zero), poleComplex = IsComplex(pole);
  if (zeroComplex != poleComplex) return 1e300;
  double largest = 0.0;
  for (int k = 0; k < 16; ++k) {
    const double w = 0.02 * std::pow(1000.0, k / 15.0);
    double m = Magnitude(-zero.re, w - zero.im);
    if (zeroComplex) m *= Magnitude(-zero.re, w + zero.im);
    double r = Magnitude(-pole.re, w - pole.im);
    if (poleComplex) r *= Magnitude(-pole.re, w + pole.im);
    if (!(m > 0.0) || !(r > 0.0)) return 1e300;
    const double ratio = m / r;
    const double deviation = std::fabs(ratio > 0.0 ? 20.0 * std::log10(ratio) : 20.0 * -600.0);
    largest = std::max(largest, deviation);
  }
  return largest;
}

// Controls run from 0 upwards, so the latched -1 makes ControlsDiffer report a change at first
// use. The frequencies and the topology are cleared as well, so SetRate has to follow before any
// stage runs.
void ProgrammeDesign::Reset() { *this = ProgrammeDesign{}; mLatched.fill(-1.0); }

// The rate itself is not needed here: the network is analogue and evaluated in Hz, and the rate
// enters only when Conclude converts the fit.
void ProgrammeDesign::SetRate(double /*sampleRate*/) {
  for (int k = 0; k < kGridPoints; ++k) mEvalHz[k] = kGridLowHz * std::pow(kGridRatio, k * kGridExponentStep);
  // Order 0 has a single point, the geometric mean of 10 Hz and 80 kHz (about 894 Hz); higher
  // orders spread theirs evenly in logarithm from one end to the other.
  mEvalHz[kFirstInterpolationPoint] = std::sqrt(800000.0);
  for (int n = 1; n <= kMaxOrder; ++n)
    for (int m = 0; m <= n; ++m) mEvalHz[FirstPointOfOrder(n) + m] = 10.0 * std::pow(8000.0, static_cast<double>(m) / n);
  for (int e = 0; e < 16; ++e) mNetwork[e] = {kTopology[e].type, mNetwork[e].value, kTopology[e].a, kTopology[e].b};
  // The previous sections were designed for the rate then in force, so the next design is not
  // matched against them.
  mHasPrevious = false;
}

// An exact comparison, so the smallest movement of a control counts.
bool ProgrammeDesign::ControlsDiffer(const ProgrammeControls& controls) const {
  for (int i = 0; i < 8; ++i)
    if (controls.values[i] != mLatched[i]) return true;
  return false;
}

void ProgrammeDesign::SetComponentValues(const ProgrammeControls& controls) {
  const auto& v = controls.values;
  // Rounds half up and limits to the table: 2.5 gives 3, and a value that is not a number gives 0
  // through Clamp.
  const auto position = [](double value, int last) { return static_cast<int>(Clamp(std::floor(value + 0.5), 0.0, last)); };
  const double lfHz = kLfHz[position(v[0], 3)];
  const double hfHz = kHfHz[position(v[3], 6)];
  const double hfaHz = kHfaHz[position(v[6], 2)];
  // The power law bends the control's travel: 0 stays 0, 10 gives 1, and a boost of 5 gives 0.155,
  // which is about 693 ohm in the network.
  const double lfBoost = std::pow(0.1 * Clamp(v[1], 0.0, 10.0), 2.6921);
  const double lfAtten = std::pow(0.1 * Clamp(v[2], 0.0, 10.0), 2.6621);
  const double hfBoost = Clamp(v[4], 0.0, 10.0);
  const double width = Clamp(v[5], 0.0, 10.0);
  const double hfAtten = Clamp(v[7], 0.0, 10.0);
  const double lfCap = 3.3e-5 / lfHz;
  // From C = 1 / (4 pi^2 f^2 1.2e7), where 473741011 is 4 pi^2 times 1.2e7. At 3 kHz the capacitor
  // is about 15.3 nF and the inductor 0.184 H.
  const double hfCap = SafeSqrt(1.0 / (hfHz * 473741011.2522892 * hfHz));
  const double hfInductor = 1.2e7 * hfCap;  // resonates with hfCap at hfHz
  const double hfaCap = 0.00135 / hfaHz;
  // Listed in the order of kTopology. The floor of 0.001 ohm keeps 1 / R finite when a control is
  // at its end. The two parts of each potentiometer add up to its full value, 12000 and 1000 ohm,
  // whatever the setting.
  const double values[16] = {
      MagAtLeastMilli(12000.0 * (1.0 - 0.09724973474464252 * hfBoost)),  // boost potentiometer, track
      MagAtLeastMilli(1166.9968169357103 * hfBoost),                      // boost potentiometer, wiper
      hfCap,
      hfInductor,
      MagAtLeastMilli(390.0 * width),  // bandwidth potentiometer
      MagAtLeastMilli(390.0),
      lfCap * 0.03333333333333333,
      MagAtLeastMilli(77519.59878065216 * lfAtten),
      MagAtLeastMilli(1000.0 * (1.0 - 0.09447848864745452 * hfAtten)),  // attenuation potentiometer
      MagAtLeastMilli(94.47848864745453 * hfAtten),
      hfaCap,
      MagAtLeastMilli(91.0),
      MagAtLeastMilli(1000.0),
      MagAtLeastMilli(4480.257779676972 * lfBoost),
      lfCap,
      MagAtLeastMilli(10000.0)};
  for (int e = 0; e < 16; ++e) mNetwork[e].value = values[e];
}

// Nodal analysis: each element adds its admittance to the diagonal of its nodes and subtracts it
// between them. With 1 V at the input, the output node's voltage is the transfer function itself.
void ProgrammeDesign::SolveNetwork(int point) {
  const double w = kTwoPi * mEvalHz[point];
  mSystem.Clear();
  auto& m = mSystem.matrix;
  for (const Element& e : mNetwork) {
    Complex y;
    if (e.type == kResistor)
      y = {1.0 / e.value, 0.0};
    else if (e.type == kCapacitor)
      y = {0.0, w * e.value};
    else
      y = Div({1.0, 0.0}, {0.0, w * e.value});
    if (e.nodeA >= 0) m[e.nodeA][e.nodeA] = Add(m[e.nodeA][e.nodeA], y);
    if (e.nodeB >= 0) m[e.nodeB][e.nodeB] = Add(m[e.nodeB][e.nodeB], y);
    if (e.nodeA >= 0 && e.nodeB >= 0) {
      m[e.nodeA][e.nodeB] = Sub(m[e.nodeA][e.nodeB], y);
      m[e.nodeB][e.nodeA] = Sub(m[e.nodeB][e.nodeA], y);
    }
  }
  // The source current enters node 0's equation, and row 11 states that the voltage of node 0 is
  // 1.
  m[0][kSourceRow] = Add(m[0][kSourceRow], {1.0, 0.0});
  m[kSourceRow][0] = Add(m[kSourceRow][0], {1.0, 0.0});
  mSystem.rhs[kSourceRow] = {1.0, 0.0};
  if (mSystem.Solve(12)) {
    mResponseOk[point] = true;
    mResponse[point] = mSystem.x[kOutputNode];
  } else {
    // The response keeps its former value here, so the flag has to be checked before that point is
    // used.
    mResponseOk[point] = false;
  }
}

// Interpolates the response at the order's points (each with its conjugate, the last one's
// dropped) by N(s') = h D(s'), then measures the fit on the grid.
void ProgrammeDesign::FitOrderOf(int k) {
  Fit& fit = mFits[k];
  // Cleared before any early return, so that a fit left from the preceding design cannot be chosen
  // now.
  fit.valid = false;
  // Order 0 runs first and checks the grid for all orders: one failed grid point makes every fit
  // unmeasurable. A failed interpolation point rules out only its own order.
  if (k == 0) {
    mSolveFailed = false;
    for (int m = 0; m < kGridPoints; ++m)
      if (!mResponseOk[m]) mSolveFailed = true;
  }
  if (mFitOrder >= 0 || mSolveFailed) return;
  const int first = FirstPointOfOrder(k);
  // The responses are divided by their largest magnitude so that the columns of N and D have
  // similar sizes; the b coefficients are multiplied back afterwards.
  double largest = 0.0;
  for (int i = 0; i <= k; ++i) {
    if (!mResponseOk[first + i]) return;
    largest = std::max(largest, Magnitude(mResponse[first + i]));
  }
  if (!(largest > 0.0)) return;
  // The unknowns are b0 to bk and a1 to ak, with a0 fixed at 1. Order 2 gives five rows: points 27
  // and 28 with their conjugates, and point 29 alone.
  const int n = 2 * k + 1;
  mSystem.Clear();
  for (int row = 0; row < n; ++row) {
    const int i = row / 2;
    const bool conjugate = row % 2 == 1;
    const double x = mEvalHz[first + i] / 1000.0;
    const Complex s = {0.0, conjugate ? -x : x};
    Complex h = {mResponse[first + i].re / largest, mResponse[first + i].im / largest};
    if (conjugate) h = Conj(h);
    Complex power{1.0, 0.0};
    for (int m = 0; m <= k; ++m) {
      mSystem.matrix[row][m] = power;
      if (m >= 1) {
        const Complex term = Mul(h, power);
        // The row states N - h (a1 s' + ... + ak s'^k) = h, so the terms of the denominator move
        // to the left with their sign changed.
        mSystem.matrix[row][k + m] = {-term.re, -term.im};
      }
      power = Mul(power, s);
    }
    mSystem.rhs[row] = h;
  }
  if (!mSystem.Solve(n)) return;
  double largestRe = 0.0, largestIm = 0.0;
  for (int i = 0; i < n; ++i) {
    largestRe = std::max(largestRe, std::fabs(mSystem.x[i].re));
    largestIm = std::max(largestIm, std::fabs(mSystem.x[i].im));
  }
  // Complete conjugate pairs would make the solution real, but the last point lacks its partner.
  // The size of the imaginary parts therefore shows how far the data is from a real function of
  // this order.
  const double skew = largestRe == 0.0 ? (largestIm != 0.0 ? 1e300 : 0.0) : largestIm / largestRe;
  fit.b.fill(0.0);
  fit.a.fill(0.0);
  for (int i = 0; i <= k; ++i) fit.b[i] = mSystem.x[i].re * largest;
  fit.a[0] = 1.0;
  for (int i = 1; i <= k; ++i) fit.a[i] = mSystem.x[k + i].re;
  for (int i = 0; i <= k; ++i)
    if (!NotInfinite(fit.b[i]) || !NotInfinite(fit.a[i])) return;
  double error = 0.0;
  for (int m = 0; m < kGridPoints; ++m) {
    const double x = mEvalHz[m] / 1000.0;
    const double fitted = Magnitude(Div(PolynomialAtJ(fit.b.data(), k, x), PolynomialAtJ(fit.a.data(), k, x)));
    const double network = Magnitude(mResponse[m]);
    if (!(fitted > 0.0) || !(network > 0.0)) {
      error = 1e300;
      break;
    }
    error = std::max(error, std::fabs(20.0 * std::log10(fitted / network)));
  }
  fit.valid = true;
  fit.errorDb = error;
  fit.skew = skew;
  // Within the tolerance, a nearly real solution settles the order and makes the later calls
  // return early; otherwise the candidate with the smallest skew is remembered.
  if (error <= kFitToleranceDb) {
    if (skew < kAcceptedSkew) {
      mFitOrder = k;
    } else if (mFitFallback < 0 || skew < mFitFallbackSkew) {
      mFitFallback = k;
      mFitFallbackSkew = skew;
    }
  }
}

// Prefers the accepted order, then the fallback. Failing both, it takes the lowest order whose
// error is within three times the best: with errors of 0.5, 0.05 and 0.02 dB for orders 2, 3 and 4
// the limit is 0.06, so order 3 wins. -1 means that nothing can be used.
int ProgrammeDesign::ChooseOrder() const {
  if (mSolveFailed) return -1;
  if (mFitOrder >= 0) return mFitOrder;
  if (mFitFallback >= 0) return mFitFallback;
  double best = 1e300;
  for (const Fit& f : mFits)
    if (f.valid && f.errorDb < best) best = f.errorDb;
  if (!(best < 1e300)) return -1;
  for (int k = 0; k <= kMaxOrder; ++k)
    if (mFits[k].valid && mFits[k].errorDb <= std::max(3.0 * best, kFitToleranceDb)) return k;
  return -1;
}

bool ProgrammeDesign::Convert(int k, double sampleRate) {
  const Fit& fit = mFits[k];
  // Starting flat lets unused sections pass the signal unchanged. When a later step returns false,
  // mDesign may be half written; Conclude then converts another order or fills it again.
  mDesign.fill(kFlatSection);
  Roots found, kept;
  found.nZeros = FindRoots(fit.b.data(), k + 1, found.zeros);
  found.nPoles = FindRoots(fit.a.data(), k + 1, found.poles);
  if (!CancelNearPairs(found, kept)) return false;

  RootSection zeroSections[kMaxOrder], poleSections[kMaxOrder];
  const int nZeroSections = GroupSections(kept.zeros, kept.nZeros, zeroSections);
  const int nPoleSections = GroupSections(kept.poles, kept.nPoles, poleSections);
  // The roots are grouped first, because the pairing compares analogue positions, and sorted after
  // warping, so that the order reflects the final frequencies.
  PrewarpAll(zeroSections, nZeroSections, sampleRate);
  PrewarpAll(poleSections, nPoleSections, sampleRate);
  SortByFrequency(zeroSections, nZeroSections);
  SortByFrequency(poleSections, nPoleSections);
  // Checked before the loop below writes one entry of mDesign per pole section.
  if (nPoleSections > kSections) return false;
  int zeroOfPole[kMaxOrder];
  if (!MatchZeroSections(poleSections, nPoleSections, zeroSections, nZeroSections, zeroOfPole)) return false;

  const double K = kBilinearK * sampleRate;
  for (int ps = 0; ps < nPoleSections; ++ps) {
    const RootSection* zero = zeroOfPole[ps] >= 0 ? &zeroSections[zeroOfPole[ps]] : nullptr;
    if (!BilinearSection(poleSections[ps], zero, K, mDesign[ps])) return false;
  }
  return SetLevel(fit, k, sampleRate);
}

// The cascade at 1 kHz equals the fitted function plus the make-up; sections 1 to 3 get unity
// gain there and section 0 carries the whole level.
bool ProgrammeDesign::SetLevel(const Fit& fit, int k, double sampleRate) {
  // At 1 kHz s' is simply j. The full fit is the reference, so the small level changes from
  // cancelled pairs and from warping are made good here.
  const double fittedAt1k = Magnitude(Div(PolynomialAtJ(fit.b.data(), k, 1.0), PolynomialAtJ(fit.a.data(), k, 1.0)));
  const double targetDb = 20.0 * std::log10(fittedAt1k) + kMakeUpDb;
  const double w = kTwoPiKilo / sampleRate;
  double levels[kSections];
  double digitalDb = 0.0;
  for (int s = 0; s < kSections; ++s) {
    levels[s] = SectionLevelDb(mDesign[s], w);
    digitalDb += levels[s];
  }
  const double g = std::pow(10.0, (targetDb - digitalDb) * 0.05);
  // A gain that is not a number would slip through the stability checks below.
  if (!std::isfinite(g) || g == 0.0) return false;
  double product = 1.0;
  for (int s = 0; s < kSections; ++s) {
    double gs = std::pow(10.0, 0.05 * levels[s]);
    // A section with almost no level at 1 kHz (below -180 dB) or an infinite one is left unscaled,
    // as dividing by its gain would blow up the coefficients.
    if (!NotInfinite(gs) || !(gs > 1e-9)) gs = 1.0;
    for (int i = 0; i < 3; ++i) mDesign[s][i] /= gs;
    product *= gs;
  }
  // With section levels of 6, -2, 0 and 0 dB and a target of 10 dB, product is 4 dB and g is 6 dB,
  // so section 0 ends at 10 dB and the others at 0.
  for (int i = 0; i < 3; ++i) mDesign[0][i] = mDesign[0][i] * product * g;
  for (const SectionCoefficients& c : mDesign)
    if (!Stable(c)) return false;
  return true;
}

// Puts each new section in the place of the old one whose response is most alike, so that a
// glide moves every section towards a similar one.
void ProgrammeDesign::MatchToPrevious(double sampleRate) {
  double cost[kSections][kSections] = {};
  for (int m = 0; m < 10; ++m) {
    const double w = kTwoPi * (20.0 * std::pow(1000.0, m / 9.0)) / sampleRate;
    double newDb[kSections], oldDb[kSections];
    for (int s = 0; s < kSections; ++s) {
      newDb[s] = SectionLevelOrFloorDb(mDesign[s], w);
      oldDb[s] = SectionLevelOrFloorDb(mPrevious[s], w);
    }
    for (int i = 0; i < kSections; ++i)
      for (int j = 0; j < kSections; ++j) {
        const double d = newDb[i] - oldDb[j];
        // Squared dB differences, summed over ten frequencies from 20 Hz to 20 kHz; the -400 dB
        // floor gives sections without a level a finite cost.
        cost[i][j] += d * d;
      }
  }
  // order[p] is the new section that goes to place p. Starting from ascending order,
  // next_permutation visits all 24 arrangements, and on a tie the earliest one stays.
  std::array<int, kSections> order = {0, 1, 2, 3}, best = order;
  double bestCost = 1e300;
  do {
    const double c = cost[order[0]][0] + cost[order[1]][1] + cost[order[2]][2] + cost[order[3]][3];
    if (c < bestCost) {
      bestCost = c;
      best = order;
    }
  } while (std::next_permutation(order.begin(), order.end()));
  const Sections copy = mDesign;
  for (int p = 0; p < kSections; ++p) mDesign[p] = copy[best[p]];
}

// Should the chosen fit not convert (its poles, sections or level unusable), the other evaluated
// fits are tried before the section falls back to flat.
int ProgrammeDesign::ConversionCandidates(const std::array<Fit, 6>& fits, int chosen, std::array<int, 6>& orders) {
  if (chosen < 0) return 0;
  int n = 0;
  orders[n++] = chosen;
  for (int k = 0; k <= kMaxOrder; ++k)
    if (k != chosen && fits[k].valid) orders[n++] = k;
  // The sort starts behind the chosen order, which stays first whatever its error. If 3 is chosen
  // and orders 1, 2 and 4 have errors of 0.5, 0.04 and 0.04, the result is 3, 2, 4, 1.
  std::stable_sort(orders.begin() + 1, orders.begin() + n,
                   [&fits](int a, int b) { return fits[a].errorDb < fits[b].errorDb; });
  return n;
}

void ProgrammeDesign::Conclude(double sampleRate) {
  std::array<int, kMaxOrder + 1> orders{};
  const int n = ConversionCandidates(mFits, ChooseOrder(), orders);
  bool converted = false;
  for (int i = 0; i < n && !converted; ++i) converted = Convert(orders[i], sampleRate);
  if (!converted) mDesign.fill(kFlatSection);
  // The flat fallback is matched and stored like any other design, and mPrevious is taken after
  // the reordering, so the next design lines up with the places now in use.
  if (mHasPrevious) MatchToPrevious(sampleRate);
  mPrevious = mDesign;
  mHasPrevious = true;
}

// Only stage 0 reads the controls, so a change during the later stages has no effect on this run.
// Stages 1 to 45 map to points 0 to 44, stages 46 to 51 to orders 0 to 5, and the sample rate
// matters only at the end.
void ProgrammeDesign::RunStage(int stage, const ProgrammeControls& controls, double sampleRate) {
  if (stage == 0) {
    mLatched = controls.values;
    mFitOrder = -1;
    mFitFallback = -1;
    mFitFallbackSkew = 0.0;
    mSolveFailed = false;
    SetComponentValues(controls);
  } else if (stage <= 45) {
    SolveNetwork(stage - 1);
  } else if (stage <= 51) {
    FitOrderOf(stage - 46);
  } else {
    Conclude(sampleRate);
  }
}

}  // namespace qm::verrow
