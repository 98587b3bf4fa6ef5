#pragma once
// Small helpers for the two strips carried as the lanes of one value, and the level law.

#include <limits>

#include "framework/dsp/fast_math.h"
#include "framework/dsp/stereo.h"

namespace qm::corvin {

using dsp::Stereo;

inline Stereo Clamp(Stereo x, double lo, double hi) { return dsp::Max(Stereo(lo), dsp::Min(x, Stereo(hi))); }
inline bool AnyNonZero(Stereo x) { return x.Left() != 0.0 || x.Right() != 0.0; }
inline bool BothAtMost(Stereo x, Stereo limit) { return !dsp::AnyGreater(x, limit) && x.v[0] == x.v[0] && x.v[1] == x.v[1]; }
// dsp::FlushBelow on each lane.
inline Stereo FlushBelow(Stereo x, double floor) { return Stereo(dsp::Abs(x).v < floor ? Stereo(0.0).v : x.v); }

// 20 log10(x + 1e-9), the level law of the detector and meters; -600 dB for a non-positive sum.
inline double LevelDb(double x) {
  const double sum = x + 1e-9;
  return sum > 0.0 ? dsp::GainToDb(sum) : -600.0;
}

// Both strips at once, where both lanes lie in the range of the unchecked two-lane forms; the
// values are the same as lane by lane.
namespace detail {
inline bool BothNormal(Stereo x) {
  const auto inside = (x.v >= std::numeric_limits<double>::min()) & (x.v < std::numeric_limits<double>::infinity());
  return inside[0] && inside[1];
}
inline bool BothWithinExpRange(Stereo x) {
  const auto inside = (x.v > -708.0) & (x.v < 709.0);
  return inside[0] && inside[1];
}
}  // namespace detail

[[gnu::always_inline]] inline Stereo LevelDb(Stereo x) {
  const Stereo sum = x + 1e-9;
  if (detail::BothNormal(sum)) return dsp::LogNormal(sum) * 8.685889638065035;  // as dsp::GainToDb
  return dsp::PerLane(x, [](double v) { return LevelDb(v); });
}

[[gnu::always_inline]] inline Stereo Exp(Stereo x) {
  if (detail::BothWithinExpRange(x)) return dsp::ExpFinite(x);
  return dsp::PerLane(x, [](double v) { return dsp::Exp(v); });
}

// x^y for positive x, as dsp::Pow.
[[gnu::always_inline]] inline Stereo Pow(Stereo x, double y) {
  if (detail::BothNormal(x)) return Exp(y * dsp::LogNormal(x));
  return dsp::PerLane(x, [y](double v) { return dsp::Pow(v, y); });
}

}  // namespace qm::corvin
