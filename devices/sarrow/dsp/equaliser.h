#pragma once
// The equaliser of the preamplifier: three gain sections interpolated between analog prototypes
// at full boost and full cut, and a stepped third-order high-pass. All run at the doubled rate,
// third order, in transposed direct form II.

#include <array>

#include "framework/dsp/iir.h"

namespace qm::sarrow {

using Cubic = dsp::IirCoefficients<3>;
using Polynomial = std::array<double, 4>;  // c0 + c1 s + c2 s^2 + c3 s^3, s normalised to the frequency

// One frequency step of a gain section: the four prototypes and the gains they reach.
struct SectionPrototype {
  double frequencyHz;
  Polynomial boostNumerator, boostDenominator;  // the denominator is also the flat response
  Polynomial cutNumerator, cutDenominator;      // the numerator is also the flat response
  double fullBoostDb, fullCutDb;
};

extern const std::array<SectionPrototype, 6> kMidSteps;
extern const std::array<SectionPrototype, 4> kLowSteps;
extern const SectionPrototype kHighShelf;

// The high-pass prototype e3 s^3 / (e1 + e2 s + s^2 + e3 s^3) of each step.
struct HighPassPrototype {
  double frequencyHz, e1, e2, e3;
};
extern const std::array<HighPassPrototype, 4> kHighPassSteps;

// The row a stepped selector reads: 1..n select rows 0..n-1; off and anything else the first row.
inline int SelectorRow(int step, int rows) { return step >= 1 && step <= rows ? step - 1 : 0; }

// A gain section's coefficients: the base set for a step and rate, and the blend for a gain.
class GainSection {
 public:
  // Remakes the base set; `limitToRate` keeps the prewarping frequency below 0.45 of the rate.
  void Design(const SectionPrototype& prototype, double rate2x);
  // `gain` is the knob as a fraction of its range (-1..1), `on` the smoothed switch.
  void Blend(double gain, double on);
  const Cubic& coefficients() const { return mBlended; }
  // The same coefficients in both lanes, for the two channels' filters.
  const dsp::IirLaneCoefficients<3>& laneCoefficients() const { return mBlendedLanes; }

 private:
  struct Digital {
    std::array<double, 4> boostNumerator, boostDenominator, cutNumerator, cutDenominator;
  };
  Digital mBase{};
  double mFullBoostDb = 0.0, mFullCutDb = 0.0;
  double mBoostSpan = 1.0, mCutSpan = 1.0;  // 10^(G/20) - 1 of the full boost and cut
  Cubic mBlended{};
  dsp::IirLaneCoefficients<3> mBlendedLanes{};
};

Cubic DesignHighPass(const HighPassPrototype& prototype, double rate2x);

}  // namespace qm::sarrow
