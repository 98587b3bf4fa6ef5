#pragma once
// The side chain of one section: high-pass, peaking bell and low-pass, each twice in series, on
// the section signal. The detector hears the whole cascade; side-chain listen hears the first
// three filters.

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

  // Returns the detector signal; `listen` receives the signal after the first three filters.
  double Process(double x, double& listen) {
    listen = lowPass1.Process(peak1.Process(highPass1.Process(x, highPass), peak), lowPass);
    return lowPass2.Process(peak2.Process(highPass2.Process(listen, highPass), peak), lowPass);
  }
  void FlushBelow(double floor);

  // Design caches: no parameter takes these start values.
  double lastHighPassHz = -1.0, lastPeakHz = -1.0, lastPeakDb = -99.0, lastLowPassHz = -1.0;
  dsp::BiquadCoefficients highPass = kPassThrough, peak = kPassThrough, lowPass = kPassThrough;
  dsp::BiquadTdf2<> highPass1, peak1, lowPass1, highPass2, peak2, lowPass2;
};

}  // namespace qm::tessaly
