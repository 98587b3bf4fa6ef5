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

}  // namespace qm::lumisk::shortmath
