#pragma once
// The input and output matrix: a rotation by up to 45 degrees that turns left/right into
// mid/side, scaled so that the processing channels carry (L + R) / 2 and (R - L) / 2 in calibrated
// units. Mid/side is a glide, so the rotation is redone only while it moves.

#include <cmath>

#include "devices/doriel/dsp/lanes.h"

namespace qm::doriel {

struct MatrixRotation {
  double cos = 1, sin = 0, inScale = 1, outScale = 1;

  // Left/right in, processing channels out, times the calibration gain.
  Stereo Encode(double left, double right, double calGain) const {
    const Stereo sum = Stereo(left, right) * Stereo(cos, cos) + Stereo(right, left) * Stereo(sin, -sin);
    return sum * inScale * calGain;
  }
  // Processing channels in, left/right out; `gain` holds the mid and side output gains.
  Stereo Decode(Stereo y, Stereo gain) const {
    const Stereo fromMid = Stereo(y[0]) * Stereo(cos, sin) * gain[0];
    const Stereo fromSide = Stereo(y[1]) * Stereo(-sin, cos) * gain[1];
    return (fromMid + fromSide) * outScale;
  }
};

class StereoMatrix {
 public:
  // Redoes the rotation when `msAmount` (0 left/right .. 1 mid/side) moved.
  const MatrixRotation& Update(double msAmount, double calGain) {
    if (msAmount == mLastMs) return mRotation;
    mLastMs = msAmount;
    const double phi = msAmount * 0.7853981633974483;
    // Below 1e-8 rad the cosine rounds to 1 and the sine to the angle, so the long tail of a
    // glide back to left/right costs no trigonometry.
    const bool tiny = std::fabs(phi) < 1e-8;
    mRotation.cos = tiny ? 1.0 : std::cos(phi);
    mRotation.sin = tiny ? phi : std::sin(phi);
    mRotation.inScale = 1 - 0.29289321999999995 * msAmount;
    mRotation.outScale = 1 / (calGain * mRotation.inScale);
    return mRotation;
  }
  // The calibration changed: the next update redoes the rotation.
  void Invalidate() { mLastMs = -1; }
  void Reset() { *this = StereoMatrix{}; }

 private:
  double mLastMs = -1;
  MatrixRotation mRotation;
};

}  // namespace qm::doriel
