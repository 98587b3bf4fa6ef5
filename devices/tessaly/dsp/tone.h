#pragma once
// "Tone": a one-knob tilt. Below 0 a low shelf at 82.8 Hz lifts, above 0 a high shelf at 4866 Hz;
// both shelves stay in the chain, and the pair is skipped while centred and at rest.

#include "devices/tessaly/dsp/side_chain.h"
#include "framework/dsp/iir.h"

namespace qm::tessaly {

class Tone {
 public:
  void Reset() { *this = Tone{}; }

  double Process(double v, double tone, double sampleRate) {
    if (std::fabs(tone - lastTone) > 0.0005) Design(tone, sampleRate);
    if (AtRest()) return v;
    return highFilter.Process(lowFilter.Process(v, lowShelf), highShelf);
  }
  // Whether a sample at `tone` would pass unchanged and leave the stage as it is.
  bool Idle(double tone) const { return !(std::fabs(tone - lastTone) > 0.0005) && AtRest(); }
  void FlushBelow(double floor);

  double lastTone = -99.0;
  dsp::BiquadCoefficients lowShelf = kPassThrough, highShelf = kPassThrough;
  dsp::BiquadTdf2<> lowFilter, highFilter;

 private:
  bool AtRest() const {
    return lastTone == 0.0 && lowFilter.s[0] == 0.0 && lowFilter.s[1] == 0.0 && highFilter.s[0] == 0.0 &&
           highFilter.s[1] == 0.0;
  }
  void Design(double tone, double sampleRate);
};

}  // namespace qm::tessaly
