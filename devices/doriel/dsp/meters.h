#pragma once
// The two meter movements, simulated here so that the panel only draws a position, and the
// activity lamp. A needle's rest on the gain-reduction scale is +3 dB (1.4125).

#include <cmath>

#include "framework/dsp/fast_math.h"
#include "framework/dsp/needle.h"

namespace qm::doriel {

inline constexpr double kNeedleRest = 1.4125;
inline constexpr double kNeedleStop = 1.62;
inline constexpr double kVuReference = 1.5848931924611136;  // +4 dB
inline constexpr double kRectifiedToVu = 1.5708 / kVuReference;

enum MeterSource { kMeterReduction = 0, kMeterOutput = 1, kMeterInput = 2 };

// Needle constants for the drive (rising) and return (falling) frequencies.
struct NeedleBallistics {
  dsp::NeedleConstants drive, ret;
};

class MeterNeedle {
 public:
  // `towardRest` chooses the return frequency: the needle moves back towards its rest.
  double Step(double target, bool reductionScale, const NeedleBallistics& b, double dt) {
    const bool towardRest = reductionScale ? mNeedle.position < target : target < mNeedle.position;
    mNeedle.Step(target, towardRest ? b.ret : b.drive, dt);
    if (mNeedle.position > kNeedleStop) {
      mNeedle.position = kNeedleStop;
      mNeedle.velocity = 0;
    }
    mNeedle.PinAbove(0.0);
    return mNeedle.position;
  }
  void Reset() { mNeedle = {kNeedleRest, 0.0}; }

 private:
  dsp::MassSpringNeedle mNeedle{kNeedleRest, 0.0};
};

// Needle target on the gain-reduction scale for `reductionDb` of reduction.
inline double ReductionTarget(double reductionDb) {
  return kNeedleRest * dsp::Exp(-0.047 * 2.302585092994046 * reductionDb);
}

// The lamp: the square root of the reduction over 12 dB, dimmed to a quarter once the detector
// is below threshold and the reduction is only releasing.
inline double LampLevel(double reductionDb, bool aboveThreshold) {
  const double m = reductionDb / 12;
  const double lamp = m > 1 ? 1 : (m > 0 ? std::sqrt(m) : 0);
  return aboveThreshold ? lamp : 0.25 * lamp;
}

}  // namespace qm::doriel
