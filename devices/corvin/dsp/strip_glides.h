#pragma once
// The glides of one strip's controls: knob values follow their targets with the 20 ms share,
// switches with the 8 ms share, each landing exactly on its target; a settled glide costs nothing.

#include <algorithm>

#include "devices/corvin/dsp/rate_constants.h"
#include "devices/corvin/dsp/strip_settings.h"
#include "framework/dsp/glide.h"

namespace qm::corvin {

struct StripGlides {
  static constexpr double kStartGain = 0.87046;  // about knob position 5

  dsp::Glide<double> inputGain{kStartGain}, outputGain{kStartGain}, mix{1.0};
  dsp::Glide<double> off, audioHighPass, distortion2, distortion3;
  dsp::Glide<double> detectorHighPass, bandEmphasis, detectorLink, british;

  // Returns whether any glide moved.
  bool Step(const StripSettings& s, double mixPercent, const RateConstants& c) {
    bool moved = Follow(inputGain, s.inputGain, c.paramShare);
    moved |= Follow(outputGain, s.outputGain, c.paramShare);
    moved |= Follow(mix, std::clamp(mixPercent, 0.0, 100.0) * 0.01, c.paramShare);
    moved |= Follow(off, s.off, c.switchShare);
    moved |= Follow(audioHighPass, s.audioHighPass, c.switchShare);
    moved |= Follow(distortion2, s.distortion2, c.switchShare);
    moved |= Follow(distortion3, s.distortion3, c.switchShare);
    moved |= Follow(detectorHighPass, s.detectorHighPass, c.switchShare);
    moved |= Follow(bandEmphasis, s.bandEmphasis, c.switchShare);
    moved |= Follow(detectorLink, s.detectorLink, c.switchShare);
    moved |= Follow(british, s.british, c.switchShare);
    return moved;
  }

  // The soft ceiling of the input stage, lowered by the distortion modes.
  double Ceiling() const { return 92.0 - 28.0 * distortion2.value - 58.0 * distortion3.value; }
  // Weight of the even-order term at no reduction.
  double EvenOrder() const { return 3.25e-4 - 1.625e-4 * british.value; }

 private:
  static bool Follow(dsp::Glide<double>& glide, double target, double share) {
    if (glide.Settled(target)) return false;
    glide.StepSnapped(target, share);
    return true;
  }
};

}  // namespace qm::corvin
