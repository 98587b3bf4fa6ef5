#pragma once
// The gain cell: make-up less the linked reduction, with the cell's own second- and third-order
// bend (the third order grows with the reduction), then blend and mix against the dry signal.

#include "devices/doriel/dsp/lanes.h"
#include "framework/dsp/fast_math.h"

namespace qm::doriel {

inline constexpr double kCellOffsetDb = 0.21;  // the cell's gain at zero reduction

struct GainCellSettings {
  double compIn;        // smoothed compression-in, 0..1
  double makeupDb;
  double h2Amount;      // second-order term
  double cubicPerDb;    // third-order term per dB of reduction
};

// `x` is the input in calibrated units and `reductionDb` the linked reduction (already scaled by
// compression-in).
inline Stereo GainCell(Stereo x, Stereo reductionDb, const GainCellSettings& s) {
  const Stereo db = s.compIn * (s.makeupDb + kCellOffsetDb) - reductionDb;
  // 10^(dB / 20 + 1): the cell works a decade down, so v = x / 10 is brought back up.
  const Stereo gain(dsp::DbToGain(db[0] + 20.0), dsp::DbToGain(db[1] + 20.0));
  const Stereo v = 0.1 * x;
  const Stereo v2 = v * v;
  return gain * (v + s.h2Amount * v2 - s.cubicPerDb * dsp::Min(reductionDb, 16.0) * (v2 * v));
}

// Wet only (0), crossfade (1) or parallel (2).
inline Stereo Blend(Stereo dry, Stereo wet, int blend, double mix) {
  switch (blend) {
    case 1: return dry + mix * (wet - dry);
    case 2: return wet * mix + dry;
    default: return wet;
  }
}

}  // namespace qm::doriel
