#pragma once
// "Tone": a one-knob tilt. Below 0 a low shelf at 82.8 Hz lifts, above 0 a high shelf at 4866 Hz;
// both shelves stay in the chain, and the pair is skipped while centred and at rest.

#include "devices/tessaly/dsp/lanes.h"
#include "devices/tessaly/dsp/side_chain.h"
#include "framework/dsp/iir.h"

namespace qm::tessaly {

class Tone {
 public:
  void Reset() { *this = Tone{}; }

  double Process(double v, double tone, double sampleRate) {
    Prepare(tone, sampleRate);
    if (AtRest()) return v;
    return highFilter.Process(lowFilter.Process(v, lowShelf), highShelf);
  }
  // Redesigns the shelves once the knob has moved more than 0.0005 from their design.
  void Prepare(double tone, double sampleRate) {
    if (std::fabs(tone - lastTone) > 0.0005) Design(tone, sampleRate);
  }
  // Centred with silent filters: a sample passes unchanged. The centred design is flat to the last
  // bit, so running the filters then would give the same.
  bool AtRest() const {
    return lastTone == 0.0 && lowFilter.s[0] == 0.0 && lowFilter.s[1] == 0.0 && highFilter.s[0] == 0.0 &&
           highFilter.s[1] == 0.0;
  }
  void FlushBelow(double floor);

  double lastTone = -99.0;
  dsp::BiquadCoefficients lowShelf = kPassThrough, highShelf = kPassThrough;
  dsp::BiquadTdf2<> lowFilter, highFilter;

 private:
  void Design(double tone, double sampleRate);
};

// Both sections' shelves in the lanes of one value, section a left, while their designs hold.
struct ToneLanes {
  dsp::IirLaneCoefficients<2> lowShelf, highShelf;
  dsp::BiquadTdf2<Stereo> lowFilter, highFilter;

  void Load(const Tone& a, const Tone& b) {
    lowShelf = CoefficientLanes(a.lowShelf, b.lowShelf);
    highShelf = CoefficientLanes(a.highShelf, b.highShelf);
    ToLanes(a.lowFilter, b.lowFilter, lowFilter);
    ToLanes(a.highFilter, b.highFilter, highFilter);
  }
  void Store(Tone& a, Tone& b) const {
    FromLanes(lowFilter, a.lowFilter, b.lowFilter);
    FromLanes(highFilter, a.highFilter, b.highFilter);
  }
  Stereo Process(Stereo v) { return highFilter.Process(lowFilter.Process(v, lowShelf), highShelf); }
  void FlushBelow(double floor, bool laneA, bool laneB) {
    FlushLanes(lowFilter, laneA, laneB, floor);
    FlushLanes(highFilter, laneA, laneB, floor);
  }
};

}  // namespace qm::tessaly
