/*
 * Merges peak and mean square into one level for strips with `opto` set.
 */
#include "devices/corvin/dsp/detector.h"

#include <algorithm>
#include <cmath>

namespace qm::corvin {
namespace {

constexpr double kLn10 = 2.302585092994046;

}  // namespace

double Detector::CombinedLevel(double peak, double meanSquare) {
  // Doubled so a sine of amplitude 1, mean square 0.5, reads 1 like its peak.
  const double rms = meanSquare * 2.0 > 0.0 ? std::sqrt(2.0 * meanSquare) : 0.0;
  const auto log10Or = [](double x) { return x > 0.0 ? dsp::Log10(x) : -15.0; };
  // With both inputs zero the offsets give 1e-9.
  return dsp::Exp(kLn10 * (0.5 * log10Or(peak + 1e-9) + 0.5 * log10Or(rms + 1e-9)));
}

}  // namespace qm::corvin
