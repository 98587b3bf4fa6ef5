#pragma once
// The front of each strip at the oversampled rate: the signal raised by headroom and input gain
// with a trace of noise, a soft ceiling that the distortion modes lower, and the optional 60 Hz
// third-order Bessel high-pass (always running, crossfaded by its glide).

#include "devices/corvin/dsp/lanes.h"
#include "devices/corvin/dsp/rate_constants.h"
#include "framework/dsp/iir.h"
#include "framework/dsp/soft_clip.h"

namespace qm::corvin {

class InputStage {
 public:
  struct Output {
    Stereo audio;            // what the detector and the gain stage take
    Stereo ceilingResidual;  // ceiling output minus its input, part of the non-linear residual
  };

  // The ceiling with its knee at 97 %.
  static dsp::TanhKnee Ceiling(double ceiling) { return {0.97 * ceiling, ceiling}; }

  [[gnu::always_inline]] Output Process(Stereo subSample, double headroomGain, Stereo inputGain, Stereo noise, const dsp::TanhKnee* ceilings,
                 Stereo highPassMix, const RateConstants& c) {
    const Stereo raised = subSample * headroomGain * inputGain + noise;
    const bool linear = BothAtMost(dsp::Abs(raised), Stereo(ceilings[0].knee, ceilings[1].knee));
    const Stereo ceiled = linear ? raised : Stereo(ceilings[0](raised.Left()), ceilings[1](raised.Right()));
    const Stereo highPassed = mHighPass2.Process(mHighPass1.Process(ceiled, c.audioHighPass1), c.audioHighPass2);
    // At rest at 0 in both strips the mix is the ceiled signal itself, which need not wait for the filter.
    const Stereo audio = AnyNonZero(highPassMix) ? ceiled + highPassMix * (highPassed - ceiled) : ceiled;
    return {audio, ceiled - raised};
  }

  void Reset() { *this = {}; }

 private:
  dsp::IirDf1<1, Stereo> mHighPass1;
  dsp::IirDf1<2, Stereo> mHighPass2;
};

}  // namespace qm::corvin
