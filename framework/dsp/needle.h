#pragma once
// A damped mass-spring meter needle, stepped by semi-implicit Euler: the velocity takes the spring
// and damping forces first, then the position moves by the new velocity.
//   vel += dt * (stiffness * (target - pos) - damping * vel);  pos += dt * vel
// stiffness = w0^2 and damping = 2 zeta w0 for a natural frequency w0 (rad/s) and damping ratio zeta.

#include "framework/dsp/stereo.h"

namespace qm::dsp {

struct NeedleConstants {
  double stiffness;
  double damping;

  static constexpr NeedleConstants FromResonance(double omega, double dampingRatio) {
    return {omega * omega, 2.0 * dampingRatio * omega};
  }
};

struct MassSpringNeedle {
  double position = 0.0;
  double velocity = 0.0;

  double Step(double target, const NeedleConstants& k, double dt) {
    velocity = velocity + dt * (k.stiffness * (target - position) - k.damping * velocity);
    position = position + dt * velocity;
    return position;
  }
  // Holds the needle at a mechanical stop below `floor`.
  void PinAbove(double floor) {
    if (!(position >= floor)) {
      position = floor;
      velocity = 0.0;
    }
  }
  void Clear() { position = velocity = 0.0; }
};

// Two needles in the lanes of one value, moved by the same instructions; each lane follows the
// arithmetic of MassSpringNeedle exactly.
struct MassSpringNeedlePair {
  Stereo position;
  Stereo velocity;

  // `k` holds the stiffness and damping as doubles (NeedleConstants) or already in both lanes.
  template <typename Constants>
  Stereo Step(Stereo target, const Constants& k, Stereo dt) {
    velocity = velocity + dt * (k.stiffness * (target - position) - k.damping * velocity);
    position = position + dt * velocity;
    return position;
  }
  void PinAbove(Stereo floor) {
    const auto stopped = !(position.v >= floor.v);
    position = Stereo(stopped ? floor.v : position.v);
    velocity = Stereo(stopped ? Stereo(0.0).v : velocity.v);
  }
  void Clear() { position = velocity = Stereo(0.0); }
};

}  // namespace qm::dsp
