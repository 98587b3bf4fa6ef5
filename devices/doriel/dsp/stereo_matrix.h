#pragma once
// The input and output matrix: a rotation by up to 45 degrees that turns left/right into
// mid/side, scaled so that the processing channels carry (L + R) / 2 and (R - L) / 2 in calibrated
// units. Mid/side is a glide, so the rotation is redone only while it moves.

#include <cmath>

#include "devices/doriel/dsp/lanes.h"

namespace qm::doriel {

class StereoMatrix {
 public:
  // Redoes the rotation when `msAmount` (0 left/right .. 1 mid/side) or the calibration moved.
  void Update(double msAmount, double calGain) {
    if (msAmount == mLastMs) return;
    mLastMs = msAmount;
    const double phi = msAmount * 0.7853981633974483;
    // Below 1e-8 rad the cosine rounds to 1 and the sine to the angle; the long tail of a glide
    // back to left/right then costs no trigonometry.
    mCos = std::fabs(phi) < 1e-8 ? 1.0 : std::cos(phi);
    mSin = std::fabs(phi) < 1e-8 ? phi : std::sin(phi);
    mInScale = 1 - 0.29289321999999995 * msAmount;
    mOutScale = 1 / (calGain * mInScale);
  }
  void Invalidate() { mLastMs = -1; }

  // Left/right in, processing channels out, times the calibration gain.
  Stereo Encode(double left, double right, double calGain) const {
    const Stereo sum = Stereo(left, right) * Stereo(mCos, mCos) + Stereo(right, left) * Stereo(mSin, -mSin);
    return sum * mInScale * calGain;
  }
  // Processing channels in, left/right out; `gain` holds the mid and side output gains.
  Stereo Decode(Stereo y, Stereo gain) const {
    const Stereo fromMid = Stereo(y[0]) * Stereo(mCos, mSin) * gain[0];
    const Stereo fromSide = Stereo(y[1]) * Stereo(-mSin, mCos) * gain[1];
    return (fromMid + fromSide) * mOutScale;
  }
  void Reset() { *this = StereoMatrix{}; }

 private:
  double mLastMs = -1;
  double mCos = 1, mSin = 0, mInScale = 1, mOutScale = 1;
};

}  // namespace qm::doriel
