#pragma once
// The amplifier of one section: the linear gain from reduction and make-up with a small
// feed-through of the control signal, a sub-sonic high-pass and a very gentle low shelf after it,
// and the blend with the section signal for "Comp In" and "Mix".

#include "devices/tessaly/dsp/lanes.h"
#include "devices/tessaly/dsp/side_chain.h"
#include "framework/dsp/fast_math.h"
#include "framework/dsp/iir.h"

namespace qm::tessaly {

// Linear gains of reductions plus make-ups (dB), with the amplifier's fixed trim of -0.0482 dB.
inline Stereo AmplifierGain(Stereo totalDb) {
  const Stereo x = Stereo(0.11512925464970229) * totalDb - 0.005549230074115651;
  if (x[0] > -708.0 && x[0] < 709.0 && x[1] > -708.0 && x[1] < 709.0) return dsp::ExpFinite(x);
  return PerLane(x, [](double lane) { return dsp::Exp(lane); });
}

class GainStage {
 public:
  void Reset() { *this = GainStage{}; }

  // The filters are designed once after a reset, from the rate of that time.
  void DesignOnce(double sampleRate) {
    if (highPass.a[1] == 0.0) Design(sampleRate);
  }
  dsp::BiquadCoefficients highPass = kPassThrough, lowShelf = kPassThrough;
  dsp::BiquadTdf2<> highPassFilter, lowShelfFilter;

 private:
  void Design(double sampleRate);
};

// Both sections' gain stages in the lanes of one value, section a left. `s` the section signals,
// `gain` from AmplifierGain, `reductionDb` the weighted reductions, `compIn` and `mix` the smoothed
// switches and mixes; returns the new section signals.
struct GainStageLanes {
  dsp::IirLaneCoefficients<2> highPass, lowShelf;
  dsp::BiquadTdf2<Stereo> highPassFilter, lowShelfFilter;

  void Load(const GainStage& a, const GainStage& b) {
    highPass = CoefficientLanes(a.highPass, b.highPass);
    lowShelf = CoefficientLanes(a.lowShelf, b.lowShelf);
    ToLanes(a.highPassFilter, b.highPassFilter, highPassFilter);
    ToLanes(a.lowShelfFilter, b.lowShelfFilter, lowShelfFilter);
  }
  void Store(GainStage& a, GainStage& b) const {
    FromLanes(highPassFilter, a.highPassFilter, b.highPassFilter);
    FromLanes(lowShelfFilter, a.lowShelfFilter, b.lowShelfFilter);
  }
  Stereo Process(Stereo s, Stereo gain, Stereo reductionDb, Stereo compIn, Stereo mix) {
    const Stereo v = s * gain - Stereo(6.9e-06) * reductionDb;
    const Stereo q = lowShelfFilter.Process(highPassFilter.Process(v, highPass), lowShelf);
    return s + (q - s) * compIn * mix;
  }
  void FlushBelow(double floor, bool laneA, bool laneB) {
    FlushLanes(highPassFilter, laneA, laneB, floor);
    FlushLanes(lowShelfFilter, laneA, laneB, floor);
  }
};

}  // namespace qm::tessaly
