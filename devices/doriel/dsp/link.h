#pragma once
// Stereo link: each channel takes the larger of its own reduction and a share of the other's,
// seen through a link-shape filter, then the tilt leans the pair towards one side.

#include "devices/doriel/dsp/lanes.h"

namespace qm::doriel {

inline constexpr double kMaxReductionDb = 30;

struct LinkShapeShares {
  Stereo lowPass, highPass, bandPass;  // one-pole shares of the three shape smoothers
};

class StereoLink {
 public:
  // `reductionDb` holds the two detectors' reductions; `tiltGain` is (1 + tilt / 10, 1 - tilt / 10).
  // Returns the linked reductions; `own` receives the clamped reductions of the channels alone.
  Stereo Process(Stereo reductionDb, double link, Stereo tiltGain, int shape, const LinkShapeShares& k, Stereo& own) {
    own = dsp::Clamp(reductionDb, 0.0, kMaxReductionDb);
    mLowPass += k.lowPass * (own - mLowPass);
    mHighPass += k.highPass * (own - mHighPass);
    mBandPass += k.bandPass * (own - mBandPass);
    const Stereo linked = tiltGain * dsp::Max(link * CrossFeed(Swapped(own), shape), own);
    mExtraDb = linked - own;
    return linked;
  }
  // The reduction that the link added in the last frame.
  Stereo ExtraDb() const { return mExtraDb; }
  void Reset() { *this = StereoLink{}; }
  void Flush(double floor) {
    mLowPass = FlushBelow(mLowPass, floor);
    mHighPass = FlushBelow(mHighPass, floor);
    mBandPass = FlushBelow(mBandPass, floor);
  }

 private:
  // The other channel's reduction as the shape filter passes it.
  Stereo CrossFeed(Stereo other, int shape) const {
    switch (shape) {
      case 1: return (other - Swapped(mHighPass)) * 0.8968411999999999 + 0.373 * other;
      case 2: return Swapped(mLowPass);
      case 3: return (other - 0.5483 * (other - Swapped(mBandPass))) * 0.358;
      default: return other;
    }
  }

  Stereo mLowPass, mHighPass, mBandPass;  // shape smoothers of each channel's own reduction
  Stereo mExtraDb;
};

}  // namespace qm::doriel
