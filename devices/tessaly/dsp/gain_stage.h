#pragma once
// The amplifier of one section: the linear gain from reduction and make-up with a small
// feed-through of the control signal, a sub-sonic high-pass and a very gentle low shelf after it,
// and the blend with the section signal for "Comp In" and "Mix".

#include "devices/tessaly/dsp/lanes.h"
#include "devices/tessaly/dsp/side_chain.h"
#include "framework/dsp/fast_math.h"
#include "framework/dsp/iir.h"

namespace qm::tessaly {

// Linear gain of a reduction plus make-up (dB), with the amplifier's fixed trim of -0.0482 dB.
inline double AmplifierGain(double totalDb) {
  return dsp::Exp(0.11512925464970229 * totalDb - 0.005549230074115651);
}

class GainStage {
 public:
  void Reset() { *this = GainStage{}; }

  // The filters are designed once after a reset, from the rate of that time.
  void DesignOnce(double sampleRate) {
    if (highPass.a[1] == 0.0) Design(sampleRate);
  }
  // `s` the section signal, `gain` from AmplifierGain, `reductionDb` the weighted reduction,
  // `compIn` and `mix` the smoothed switch and mix. Returns the new section signal.
  double Process(double s, double gain, double reductionDb, double compIn, double mix) {
    const double v = s * gain - 6.9e-06 * reductionDb;
    const double q = lowShelfFilter.Process(highPassFilter.Process(v, highPass), lowShelf);
    return s + (q - s) * compIn * mix;
  }
  void FlushBelow(double floor);

  dsp::BiquadCoefficients highPass = kPassThrough, lowShelf = kPassThrough;
  dsp::BiquadTdf2<> highPassFilter, lowShelfFilter;

 private:
  void Design(double sampleRate);
};

// Both sections' gain stages as one, while their filters are the same (they are designed from the
// sample rate alone).
struct GainStageLanes {
  dsp::BiquadTdf2<Stereo> highPassFilter, lowShelfFilter;

  static bool Apply(const GainStage& a, const GainStage& b) {
    return SameDesign(a.highPass, b.highPass) && SameDesign(a.lowShelf, b.lowShelf);
  }
  void Load(const GainStage& a, const GainStage& b) {
    ToLanes(a.highPassFilter, b.highPassFilter, highPassFilter);
    ToLanes(a.lowShelfFilter, b.lowShelfFilter, lowShelfFilter);
  }
  void Store(GainStage& a, GainStage& b) const {
    FromLanes(highPassFilter, a.highPassFilter, b.highPassFilter);
    FromLanes(lowShelfFilter, a.lowShelfFilter, b.lowShelfFilter);
  }
  // As GainStage::Process, lane by lane; `design` holds the coefficients both share.
  Stereo Process(Stereo s, Stereo gain, Stereo reductionDb, Stereo compIn, Stereo mix,
                 const GainStage& design) {
    const Stereo v = s * gain - Stereo(6.9e-06) * reductionDb;
    const Stereo q = lowShelfFilter.Process(highPassFilter.Process(v, design.highPass), design.lowShelf);
    return s + (q - s) * compIn * mix;
  }
  void FlushBelow(double floor, bool laneA, bool laneB) {
    FlushLanes(highPassFilter, laneA, laneB, floor);
    FlushLanes(lowShelfFilter, laneA, laneB, floor);
  }
};

}  // namespace qm::tessaly
