#pragma once
// The detector: the rectified side chain charges C1 through a diode, C1 couples to the slower C2
// and a charge-dependent C3 raises the diode's threshold. The transistor's gate loads the diode,
// so each sub-sample solves the implicit Euler step for C1 by at most three Newton steps, stopping
// once both strips have converged.

#include "devices/amberlin/dsp/transistor.h"

namespace qm::amberlin {

struct DetectorConstants {
  Stereo gateGain, gateOffset, threshold, releaseRate;  // per strip, strip 1 in lane 0
  double subPeriod, couplingRate, c2Rate, c3Charge, c3Leak;
};

class Detector {
 public:
  static constexpr int kNewtonSteps = 3;

  Stereo c1, c2, c3;  // capacitor voltages, never below 0

  // One sub-sample's solve, step by step, so that the caller can interleave it with other work;
  // once converged, further steps do nothing. `attackRate` is 0 for a strip that is off: the
  // capacitors then only discharge, and the linear solve converges at the first step.
  class Solve {
   public:
    Solve(const Detector& d, Stereo drive, Stereo attackRate, const DetectorConstants& k)
        : mC1(d.c1), mC2(d.c2), mC3(d.c3), mDrive(drive), mAttackRate(attackRate), mK(k), mC(d.c1),
          mGateSlope(0.7 * k.gateGain),
          mGateRest(k.gateGain * (0.3 * d.c2 + k.gateOffset) - kRestBias),
          mDiodeBias(k.threshold + d.c3) {}

    [[gnu::always_inline]] void Step() {
      if (mConverged) return;
      const double t = mK.subPeriod, rc = mK.couplingRate;
      const Stereo c = mC;
      // The gate and diode voltages regrouped so that only one multiply-add waits for c.
      const SoftLanes gate = Soft(mGateSlope * c + mGateRest);
      const Stereo channel = 1.0 + kTwoKappa * gate.plus * gate.logistic;
      const Stereo load = 1.0 / channel;
      const Stereo z = mDrive / channel - (c + mDiodeBias);
      const SoftLanes diode = Diode(z);
      const Stereo residual =
          (c - mC1) + t * (rc * (c - mC2) - mAttackRate * diode.plus + mK.releaseRate * c);
      const Stereo gateSlope = gate.logistic * gate.logistic + gate.plus * gate.logistic * (1.0 - gate.logistic);
      const Stereo slope = 1.0 + t * (mK.releaseRate + rc +
                                      mAttackRate * diode.logistic *
                                          (1.0 + kLoadSlope * mK.gateGain * mDrive * load * load * gateSlope));
      mC = LaneMax(Stereo(0.0), c - residual / slope);
      mLastCurrent = diode.plus;
      mConverged = BothConverged(c, mC);
    }

   private:
    friend class Detector;
    static constexpr double kLoadSlope = 35.439053810070774;
    static constexpr double kWireDrive = 40.0;

    // A soft diode, 2 mV per unit of softplus; from 80 mV forward it conducts as a wire.
    // Returns the current and its slope.
    [[gnu::always_inline]] static SoftLanes Diode(Stereo z) {
      const Stereo scaled = 500.0 * z;
      // Reverse-biased in both strips (the usual case between attacks): no current, and the
      // slope is the exponential alone.
      if (scaled[0] <= kLinearFloor && scaled[1] <= kLinearFloor) {
        const Stereo::Lanes e = dsp::ExpFinite(LaneMax(scaled, Stereo(kUnderflowFloor))).v;
        return {Stereo(0.0), Stereo(detail::Select(scaled.v <= kUnderflowFloor, Stereo::Lanes{}, e))};
      }
      const SoftLanes s = Soft(Stereo(_mm_min_pd(scaled.v, Stereo(kWireDrive).v)));
      const Stereo current = 0.002 * s.plus;
      return {Stereo(detail::Select(scaled.v >= kWireDrive, z.v, current.v)), s.logistic};
    }

    Stereo mC1, mC2, mC3, mDrive, mAttackRate;
    const DetectorConstants& mK;
    Stereo mC, mLastCurrent;
    Stereo mGateSlope, mGateRest, mDiodeBias;
    bool mConverged = false;
  };

  [[gnu::always_inline]] void Commit(const Solve& s) {
    const double t = s.mK.subPeriod;
    const Stereo oldC2 = c2;
    c1 = s.mC;
    c2 = (oldC2 + t * s.mK.c2Rate * c1) / (1.0 + t * s.mK.c2Rate);
    c3 = LaneMax(Stereo(0.0), c3 + t * (s.mAttackRate * s.mK.c3Charge * s.mLastCurrent - s.mK.c3Leak * c3));
  }

  [[gnu::always_inline]] void Process(Stereo drive, Stereo attackRate, const DetectorConstants& k) {
    Solve s(*this, drive, attackRate, k);
    for (int step = 0; step < kNewtonSteps; ++step) s.Step();
    Commit(s);
  }
};

}  // namespace qm::amberlin
