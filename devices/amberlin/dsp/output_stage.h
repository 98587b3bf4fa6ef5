#pragma once
// The strip's back end: the output amplifier with its square and cube terms, DC blocking and gain,
// the amplifier's soft clipper, and the two transformers, whose cores saturate with their flux.

#include <bit>
#include <cmath>
#include <cstdint>

#include "framework/dsp/dc_blocker.h"
#include "framework/dsp/fast_math.h"
#include "framework/dsp/stereo.h"

namespace qm::amberlin {

using dsp::Stereo;

inline constexpr double kPositiveRail = 66.40220759999369;
inline constexpr double kNegativeRail = 61.975393759994105;
inline constexpr double kSeriesLimit = 1e-5;  // below it (1 + u)^(1/7) by its series
inline constexpr double kSeriesSquare = 0.061224489795918366;

// A transformer core: the flux integrates the voltage and leaks away at 2 Hz; the winding output
// loses the cube of the (scaled) flux.
class TransformerCore {
 public:
  Stereo flux;

  Stereo Process(Stereo voltage, double leak, double subPeriod, double fluxScale, double loss) {
    flux = leak * flux + subPeriod * voltage;
    const Stereo f = fluxScale * flux;
    return voltage - loss * (f * f * f);
  }
};

struct AmplifierConstants {
  double square, cube;     // a2, a3
  double pole1, pole2;     // the DC blockers
  bool secondBlocker;      // only "LN" has the second one
  double transformerScale;  // kx
};

class OutputAmplifier {
 public:
  dsp::DcBlocker<Stereo> firstBlocker, secondBlocker;

  // `v` is the divider output, `gain` the strip's output-knob gain.
  Stereo Process(Stereo v, Stereo gain, const AmplifierConstants& k) {
    Stereo y = v * kVoltageGain / k.transformerScale;
    y = y + k.square * (y * y) - k.cube * (y * y * y);
    Stereo e = firstBlocker.Process(y, k.pole1);
    if (k.secondBlocker) e = secondBlocker.Process(e, k.pole2);
    Stereo g = e * gain * kStageGain;
    return g * (1.0 + 7e-5 * g);  // slight asymmetry of the output stage
  }

 private:
  static constexpr double kVoltageGain = 74.98942093324558;
  static constexpr double kStageGain = 2.4266100950824154;
};

// A seventh-order knee towards the rails, which sit a little lower for negative swings.
inline double ClipToRails(double g) {
  const double rail = g >= 0.0 ? kPositiveRail : kNegativeRail;
  const double w = std::fabs(g) / rail;
  const double w2 = w * w;
  const double u = w2 * w2 * w2 * w;
  const double den = u >= kSeriesLimit ? dsp::Pow(1.0 + u, 1.0 / 7.0) : 1.0 + u / 7.0 - kSeriesSquare * u * u;
  return g / den;
}

// Both lanes; near the rails (rare) each lane takes the scalar path.
inline Stereo ClipToRails(Stereo g) {
  using Lanes = Stereo::Lanes;
  using Mask = std::int64_t __attribute__((vector_size(16)));
  const Mask positive = g.v >= 0.0;
  const Lanes rail = std::bit_cast<Lanes>((positive & std::bit_cast<Mask>(Lanes{} + kPositiveRail)) |
                                          (~positive & std::bit_cast<Mask>(Lanes{} + kNegativeRail)));
  const Lanes magnitude = std::bit_cast<Lanes>(std::bit_cast<Mask>(g.v) & ~std::bit_cast<Mask>(Lanes{-0.0, -0.0}));
  const Lanes x = magnitude / rail;
  const Lanes x2 = x * x;
  const Lanes u = x2 * x2 * x2 * x;
  if (u[0] >= kSeriesLimit || u[1] >= kSeriesLimit) return Stereo(ClipToRails(g[0]), ClipToRails(g[1]));
  return Stereo(g.v / (1.0 + u / 7.0 - kSeriesSquare * u * u));
}

}  // namespace qm::amberlin
