/*
 * Builds the tables behind the short exponential, logarithm, power and tanh, so that the inline
 * functions need only an index, a load and a short polynomial. The constructors do the slow work
 * once, in long double.
 */
#include "devices/lumisk/dsp/short_math.h"

namespace qm::lumisk::shortmath {

namespace {
Tables MakeTables() {
  Tables t{};
  for (int j = 0; j < 64; ++j) t.exp2[j] = std::exp2(j / 64.0);
  for (int j = 0; j < 128; ++j) {
    t.inverse[j] = 1.0 / (1.0 + (j + 0.5) / 128.0);
    // Taken from the rounded inverse, not from the exact centre, so that Log's remainder and this
    // term cancel the same rounding.
    t.logInverse[j] = std::log(t.inverse[j]);
  }
  return t;
}
}  // namespace

const Tables kTables = MakeTables();

FixedPower::FixedPower(double p) {
  const long double power = p;
  for (int biased = 0; biased < 2048; ++biased) {
    // For p = 0.5, x = 6 = 2^2 * 1.5 has biased exponent 1025 and reads 2^(2 * 0.5) = 2 here.
    mExponentPower[biased] = static_cast<double>(std::exp2(static_cast<long double>(biased - 1023) * power));
  }
  for (int j = 0; j < 128; ++j) {
    mCentrePower[j] = static_cast<double>(std::pow(1.0L / static_cast<long double>(kTables.inverse[j]), power));
  }
  long double coefficient = 1.0L;
  for (int k = 1; k <= 5; ++k) {
    // Binomial recurrence: p = 0.5 gives 0.5, -0.125, 0.0625 and so on.
    coefficient = coefficient * (power - (k - 1)) / k;
    mSeries[k - 1] = static_cast<double>(coefficient);
  }
}

TanhTable::TanhTable() {
  // The k-th derivative of tanh is a polynomial P_k in t = tanh: P_0 = t, P_(k+1) = P_k' (1 - t^2).
  constexpr int kDegree = 12;
  long double derivative[kDegree + 1][kDegree + 3] = {};
  derivative[0][1] = 1.0L;
  for (int k = 0; k < kDegree; ++k) {
    // Starts at 1 because a constant term has no slope. The first pass gives P_1 = 1 - t^2.
    for (int n = 1; n <= k + 1; ++n) {
      const long double slope = n * derivative[k][n];  // d/dt of t^n
      derivative[k + 1][n - 1] += slope;
      derivative[k + 1][n + 1] -= slope;
    }
  }
  for (int i = 0; i < static_cast<int>(mSegments.size()); ++i) {
    Segment& s = mSegments[i];
    if (i == 0) {
      // The odd series about 0: tanh a = a - a^3/3 + 2 a^5/15 - 17 a^7/315 + 62 a^9/2835 - ...
      constexpr double kOdd[13] = {0, 1, 0, -1.0 / 3.0, 0, 2.0 / 15.0, 0, -17.0 / 315.0, 0, 62.0 / 2835.0, 0,
                                   -1382.0 / 155925.0, 0};
      s.centre = 0.0;
      for (int k = 0; k <= kDegree; ++k) s.c[k] = kOdd[k];
      continue;
    }
    const long double centre = (i + 0.5L) / kPerUnit;
    const long double t = std::tanh(centre);
    long double factorial = 1.0L;
    s.centre = static_cast<double>(centre);
    for (int k = 0; k <= kDegree; ++k) {
      if (k > 0) factorial *= k;
      long double value = 0.0L;
      // Horner evaluation of P_k at t; dividing by k! makes it the Taylor coefficient.
      for (int n = kDegree + 2; n >= 0; --n) value = value * t + derivative[k][n];
      s.c[k] = static_cast<double>(value / factorial);
    }
  }
}

}  // namespace qm::lumisk::shortmath
