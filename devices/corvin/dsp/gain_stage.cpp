/*
 * Holds the 0.45 power law; zero and subnormal reductions go to dsp::Pow, as the table needs
 * normal input.
 */
#include "devices/corvin/dsp/gain_stage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/dsp/fast_math.h"

namespace qm::corvin {

const dsp::PowerLaw AmplifierModel::kReductionLaw(0.45);

double AmplifierModel::ReductionPower(double gz) {
  return gz >= std::numeric_limits<double>::min() ? kReductionLaw(gz) : dsp::Pow(gz, 0.45);
}

}  // namespace qm::corvin
