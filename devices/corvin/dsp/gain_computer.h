#pragma once
// One strip's gain computer: a feedback design whose static curve sees the detector level less the
// reduction itself, with one-pole ballistics solved implicitly by a bounded Newton iteration. The
// programme moves the time constants: large overshoots shorten the attack, a fast first stage of
// release follows a peak, long releases hold briefly, and a slow component follows part of the
// fast one. "10:1 Opto" has its own time laws and a memory of heavy compression.

#include "devices/corvin/dsp/detector.h"
#include "devices/corvin/dsp/rate_constants.h"
#include "devices/corvin/dsp/strip_settings.h"

namespace qm::corvin {

class GainComputer {
 public:
  // One sub-sample between its two phases.
  struct Step {
    double rp;        // R before this sub-sample
    double levelDb;   // C, the detector level for the curve
    double heldDb;    // Hdb
    CurvePoint target;  // F and its slope: the curve at the level less rp
    double z;         // one-pole weight, scaled down by the curve's slope
    bool attack, fastRelease;
  };

  // The targets, this sub-sample's time constant and the one-pole weight, which the loop's
  // stiffness (1 + slope)^0.8 scales down (cached by slope). `sideOffsetDb` lowers strip 2's
  // levels in M/S. The two strips plan first and settle after, so that their costly steps overlap.
  Step Plan(const StripLevels& in, double sideOffsetDb, const StripSettings& s, const RateConstants& c);
  // Solves for the new fast reduction R in dB and updates the peak record, T, the margin and V.
  double Settle(const Step& step, const StripSettings& s, const RateConstants& c);

  double reductionDb() const { return mReduction; }           // R
  double slowReductionDb() const { return mSlowReduction; }   // T
  void JoinReduction(double reductionDb) { mReduction = reductionDb; }  // image link
  void FlushDecayed();
  void Reset() { *this = {}; }

 private:
  struct Ballistics {
    double growth;  // e = exp(g / tau) of this sub-sample
    bool fastRelease;
  };
  // The parts of a step, inline in Plan and Settle: no call on the loop's chain, and on 64-bit
  // Windows no result through memory.
  [[gnu::always_inline]] Ballistics TimeConstant(bool attack, double heldLevelDb, double targetDb, double rp,
                                                 double quietCount, double holdCount, const StripSettings& s,
                                                 const RateConstants& c) const;
  [[gnu::always_inline]] double Solve(double levelDb, double rp, CurvePoint target, double z, bool attack,
                                      const StripSettings& s) const;
  [[gnu::always_inline]] void UpdateSlowReduction(double heldDb, double targetDb, double rp, const StripSettings& s,
                                                  const RateConstants& c);

  double mReduction = 0.0;      // R, dB
  double mSlowReduction = 0.0;  // T, dB
  double mPeakDb = 0.0;         // R where it last did not fall
  double mReleaseCount = 0.0;   // sub-samples since then
  double mMarginDb = 0.0;       // how close to the peak counts as "near"
  double mMemory = 0.0;         // V, 0..1
  double mStiffnessSlope = -1.0;  // the slope that mLooseness was computed for (slopes are >= 0)
  double mLooseness = 1.0;        // 1 / (1 + slope)^0.8
};

}  // namespace qm::corvin
