#pragma once
// The side chain of one section: high-pass, peaking bell and low-pass, each twice in series, on
// the section signal. The detector hears the whole cascade; side-chain listen hears the first
// three filters.

#include "devices/tessaly/dsp/lanes.h"
#include "devices/tessaly/dsp/params.h"
#include "framework/dsp/iir.h"

namespace qm::tessaly {

inline constexpr dsp::BiquadCoefficients kPassThrough{{1.0, 0.0, 0.0}, {1.0, 0.0, 0.0}};

// The highest frequency any design of the core is placed at, as a share of the sample rate.
inline constexpr double kHighestDesignShare = 0.45;

class SideChain {
 public:
  void Reset() { *this = SideChain{}; }
  // Redesigns the filters whose parameters changed (the raw parameters are compared).
  void Design(const SectionParams& p, double sampleRate);


  // Design caches: no parameter takes these start values.
  double lastHighPassHz = -1.0, lastPeakHz = -1.0, lastPeakDb = -99.0, lastLowPassHz = -1.0;
  dsp::BiquadCoefficients highPass = kPassThrough, peak = kPassThrough, lowPass = kPassThrough;
  dsp::BiquadTdf2<> highPass1, peak1, lowPass1, highPass2, peak2, lowPass2;
};

// Both sections' side chains in the lanes of one value, section a left, each lane with its own
// section's coefficients.
struct SideChainLanes {
  dsp::IirLaneCoefficients<2> highPass, peak, lowPass;
  dsp::IirTdf2<2, Stereo> highPass1, peak1, lowPass1, highPass2, peak2, lowPass2;

  void Load(const SideChain& a, const SideChain& b) {
    highPass = CoefficientLanes(a.highPass, b.highPass);
    peak = CoefficientLanes(a.peak, b.peak);
    lowPass = CoefficientLanes(a.lowPass, b.lowPass);
    ToLanes(a.highPass1, b.highPass1, highPass1);
    ToLanes(a.peak1, b.peak1, peak1);
    ToLanes(a.lowPass1, b.lowPass1, lowPass1);
    ToLanes(a.highPass2, b.highPass2, highPass2);
    ToLanes(a.peak2, b.peak2, peak2);
    ToLanes(a.lowPass2, b.lowPass2, lowPass2);
  }
  void Store(SideChain& a, SideChain& b) const {
    FromLanes(highPass1, a.highPass1, b.highPass1);
    FromLanes(peak1, a.peak1, b.peak1);
    FromLanes(lowPass1, a.lowPass1, b.lowPass1);
    FromLanes(highPass2, a.highPass2, b.highPass2);
    FromLanes(peak2, a.peak2, b.peak2);
    FromLanes(lowPass2, a.lowPass2, b.lowPass2);
  }
  // Returns the detector signals; `listen` receives the signals after the first three filters.
  Stereo Process(Stereo x, Stereo& listen) {
    listen = lowPass1.Process(peak1.Process(highPass1.Process(x, highPass), peak), lowPass);
    return lowPass2.Process(peak2.Process(highPass2.Process(listen, highPass), peak), lowPass);
  }
  void FlushBelow(double floor, bool laneA, bool laneB) {
    for (auto* f : {&highPass1, &peak1, &lowPass1, &highPass2, &peak2, &lowPass2})
      FlushLanes(*f, laneA, laneB, floor);
  }
};

}  // namespace qm::tessaly
