#pragma once
// Small helpers for the two strips carried as the lanes of one value, and the level law.

#include "framework/dsp/fast_math.h"
#include "framework/dsp/stereo.h"

namespace qm::corvin {

using dsp::Stereo;

inline Stereo Clamp(Stereo x, double lo, double hi) { return dsp::Max(Stereo(lo), dsp::Min(x, Stereo(hi))); }
inline bool AnyNonZero(Stereo x) { return x.Left() != 0.0 || x.Right() != 0.0; }

// 20 log10(x + 1e-9), the level law of the detector and meters; -600 dB for a non-positive sum.
inline double LevelDb(double x) {
  const double sum = x + 1e-9;
  return sum > 0.0 ? dsp::GainToDb(sum) : -600.0;
}

}  // namespace qm::corvin
