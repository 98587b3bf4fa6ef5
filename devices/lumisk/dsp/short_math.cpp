#include "devices/lumisk/dsp/short_math.h"

namespace qm::lumisk::shortmath {

namespace {
Tables MakeTables() {
  Tables t{};
  for (int j = 0; j < 64; ++j) t.exp2[j] = std::exp2(j / 64.0);
  for (int j = 0; j < 128; ++j) {
    t.inverse[j] = 1.0 / (1.0 + (j + 0.5) / 128.0);
    t.logInverse[j] = std::log(t.inverse[j]);
  }
  return t;
}
}  // namespace

const Tables kTables = MakeTables();

FixedPower::FixedPower(double p) {
  const long double power = p;
  for (int biased = 0; biased < 2048; ++biased) {
    mExponentPower[biased] = static_cast<double>(std::exp2(static_cast<long double>(biased - 1023) * power));
  }
  for (int j = 0; j < 128; ++j) {
    mCentrePower[j] = static_cast<double>(std::pow(1.0L / static_cast<long double>(kTables.inverse[j]), power));
  }
  long double coefficient = 1.0L;
  for (int k = 1; k <= 5; ++k) {
    coefficient = coefficient * (power - (k - 1)) / k;
    mSeries[k - 1] = static_cast<double>(coefficient);
  }
}

}  // namespace qm::lumisk::shortmath
