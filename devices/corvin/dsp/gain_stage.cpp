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

double AmplifierModel::DistortionPercent(int strip) const {
  const double square = mOutputSquare[strip];
  const double power = 1e-6 + square;
  const double residual = mOutputResidual[strip];
  const double v = std::max((mResidualSquare[strip] - residual * residual / power) / power, 0.0);
  return (v > 0.0 && square >= 0.01) ? 100.0 * std::sqrt(v) : 0.0;
}

}  // namespace qm::corvin
