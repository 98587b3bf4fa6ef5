#pragma once
// The transistor as the lower leg of a voltage divider: its channel conducts by the softplus of
// the gate drive, and part of the drain signal (or of its low-passed copy) feeds back to the gate,
// so the divider output is solved implicitly by at most three Newton steps from the linear
// estimate, stopping once both strips have converged.

#include "devices/amberlin/dsp/transistor.h"

namespace qm::amberlin {

struct DividerConstants {
  double drainShare;    // gd: instantaneous drain-to-gate feedback
  double outputShare;   // go: low-passed output to gate
  double lowpassShare;  // cL: the one-pole that makes the low-passed output
};

class TransistorDivider {
 public:
  static constexpr int kNewtonSteps = 3;

  Stereo lowpassed;  // W

  // One sub-sample's solve, step by step, so that the caller can interleave it with other work;
  // once converged, further steps do nothing.
  class Solve {
   public:
    [[gnu::always_inline]] Solve(const TransistorDivider& d, Stereo gate, Stereo input, const DividerConstants& k)
        : mInput(input), mK(k) {
      const SoftLanes rest = Soft(gate);
      mV = input / (1.0 + kTwoKappa * rest.plus * rest.logistic);
      // Without output feedback the low-passed output adds exactly 0, and leaving it out lets
      // this solve start before the previous sub-sample's has finished.
      mGate = k.outputShare == 0.0 ? gate : gate + k.outputShare * d.lowpassed;
      // Without drain feedback the channel's drive does not move with v: the same law every step.
      if (k.drainShare == 0.0) mChannel = Soft(mGate);
    }

    [[gnu::always_inline]] void Step() {
      if (mConverged) return;
      const double gd = mK.drainShare;
      const Stereo v = mV;
      const Stereo q = gd == 0.0 ? mGate : mGate + gd * v;
      if (gd != 0.0) mChannel = Soft(q);
      const SoftLanes drain = Soft(q - v);
      const Stereo residual = v + kKappa * (mChannel.plus * mChannel.plus - drain.plus * drain.plus) - mInput;
      const Stereo slope =
          1.0 + kTwoKappa * (gd * mChannel.plus * mChannel.logistic + (1.0 - gd) * drain.plus * drain.logistic);
      mV = v - residual / slope;
      mConverged = BothConverged(v, mV);
    }

   private:
    friend class TransistorDivider;
    Stereo mGate;   // the gate drive with the low-passed output's share
    Stereo mInput;  // P, the transformer's output
    const DividerConstants& mK;
    Stereo mV;
    SoftLanes mChannel{};
    bool mConverged = false;
  };

  [[gnu::always_inline]] Stereo Commit(const Solve& s) {
    lowpassed = lowpassed + s.mK.lowpassShare * (s.mV - lowpassed);
    return s.mV;
  }

  Stereo Process(Stereo gate, Stereo input, const DividerConstants& k) {
    Solve s(*this, gate, input, k);
    for (int step = 0; step < kNewtonSteps; ++step) s.Step();
    return Commit(s);
  }
};

}  // namespace qm::amberlin
