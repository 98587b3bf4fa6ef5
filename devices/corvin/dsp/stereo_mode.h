#pragma once
// L/R or M/S operation. A change of mode fades the processed signal out over 15 ms, switches at
// silence and fades it back in; the side-threshold offset follows only while in M/S.

#include <algorithm>

#include "devices/corvin/dsp/lanes.h"
#include "framework/dsp/mid_side.h"

namespace qm::corvin {

class StereoModeSwitch {
 public:
  static constexpr double kMatrixScale = 0.70710678;

  // Once per frame, before the strips.
  void Step(double requestMidSide, double sideThresholdDb, double rampStep) {
    const double target = mMidSide ? std::clamp(sideThresholdDb, -10.0, 10.0) : 0.0;
    mSideOffsetDb = mSideOffsetDb + kSideOffsetShare * (target - mSideOffsetDb);
    const bool requested = requestMidSide > 0.5;
    if (requested == mMidSide) {
      mRamp = std::min(mRamp + rampStep, 1.0);
    } else {
      mRamp = mRamp - rampStep;
      if (mRamp <= 0.0) {
        mRamp = 0.0;
        mMidSide = requested;
      }
    }
  }

  // The two strip signals: left and right, or mid and side.
  Stereo Encode(double left, double right) const {
    if (!mMidSide) return Stereo(left, right);
    const auto ms = dsp::EncodeMidSide(left, right, kMatrixScale);
    return Stereo(ms.mid, ms.side);
  }
  void Decode(Stereo strips, double& left, double& right) const {
    if (!mMidSide) {
      left = strips.Left();
      right = strips.Right();
      return;
    }
    dsp::DecodeMidSide(strips.Left(), strips.Right(), kMatrixScale, left, right);
  }

  double ramp() const { return mRamp; }
  double sideOffsetDb() const { return mSideOffsetDb; }  // subtracted from strip 2's levels
  void Reset() { *this = {}; }

 private:
  static constexpr double kSideOffsetShare = 5e-4;  // per frame
  bool mMidSide = false;
  double mRamp = 0.0;
  double mSideOffsetDb = 0.0;
};

}  // namespace qm::corvin
