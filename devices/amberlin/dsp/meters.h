#pragma once
// The panel's moving-coil needles and clip lamps, stepped once per host frame.

#include <cmath>

namespace qm::amberlin {

// A needle on a spring, 28 rad/s, resting on its stop at 0.1. The stop absorbs downward speed
// but lets an upward kick through.
class MeterNeedle {
 public:
  double position = 0.0;
  double velocity = 0.0;

  double Step(double target, double sampleRate) {
    velocity = velocity + (kStiffness * (target - position) - kDamping * velocity) / sampleRate;
    position = position + velocity / sampleRate;
    if (!(position >= kStop)) {
      position = kStop;
      velocity = velocity > 0.0 ? velocity : 0.0;
    }
    return position;
  }

 private:
  static constexpr double kStiffness = 784.0;  // (28 rad/s)^2
  static constexpr double kDamping = 45.5112;
  static constexpr double kStop = 0.1;
};

// Lit for one second of frames after the last sample at or above full scale.
class ClipLamp {
 public:
  double holdFrames = 0.0;

  double Step(double peak, double sampleRate) {
    if (peak >= 1.0) holdFrames = sampleRate;
    else holdFrames = holdFrames - 1.0 > 0.0 ? holdFrames - 1.0 : 0.0;
    return holdFrames > 0.0 ? 1.0 : 0.0;
  }
};

}  // namespace qm::amberlin
