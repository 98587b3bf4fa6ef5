#pragma once
// The panel's needles: for each strip and for the selected strip a gain-reduction needle and an
// output-level needle, mass-spring movements behind a 20 ms input smoother, pinned at 0. The
// decibel conversions run on one frame in eight.

#include "framework/dsp/glide.h"
#include "framework/dsp/needle.h"
#include "framework/dsp/stereo.h"

namespace qm::lumisk {

// 35.3 rad/s (5.62 Hz), damping ratio 0.95.
inline constexpr dsp::NeedleConstants kNeedleMovement{1246.0899999999997, 67.07};

// What the needles' steps take, in both lanes, so that each product reads it whole.
struct MeterCoefficients {
  dsp::Stereo kMeter;  // the input smoother's share
  dsp::Stereo period;
  dsp::Stereo stiffness{kNeedleMovement.stiffness};
  dsp::Stereo damping{kNeedleMovement.damping};
};

// Two needles in the lanes of one value, each behind its 20 ms input smoother.
struct MeterNeedlePair {
  dsp::Glide<dsp::Stereo> input;
  dsp::MassSpringNeedlePair needle;

  dsp::Stereo Step(dsp::Stereo value, const MeterCoefficients& c) {
    needle.Step(input.Step(value, c.kMeter), c, c.period);
    needle.PinAbove(dsp::Stereo(0.0));
    return needle.position;
  }
};

// The level needle reads a rectified average; 1.1107 turns it into a sine's RMS, and 1e-6 floors
// silence at -120 dB.
inline constexpr double kAverageToRms = 1.1107;
inline constexpr double kLevelFloor = 1e-6;

}  // namespace qm::lumisk
