#pragma once
// Linear interpolation in a table of equally spaced samples: entry i holds f(x0 + i * step).
// Positions outside the table take the end values.

#include <cmath>
#include <span>

namespace qm::dsp {

class InterpolatedTable {
 public:
  InterpolatedTable(std::span<const double> values, double x0, double step)
      : mValues(values), mX0(x0), mInvStep(1.0 / step) {}

  double operator()(double x) const {
    const double position = (x - mX0) * mInvStep;
    const double last = static_cast<double>(mValues.size() - 1);
    if (!(position > 0.0)) return mValues.front();
    if (position >= last) return mValues.back();
    const double index = std::floor(position);
    const auto i = static_cast<std::size_t>(index);
    const double fraction = position - index;
    return mValues[i] + fraction * (mValues[i + 1] - mValues[i]);
  }

 private:
  std::span<const double> mValues;
  double mX0;
  double mInvStep;
};

}  // namespace qm::dsp
