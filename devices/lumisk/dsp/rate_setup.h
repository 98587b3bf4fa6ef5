#pragma once
// Everything that depends on the sample rate alone, recomputed only when the rate changes. Most
// stages run twice oversampled, so their coefficients use the sub-sample period T2 = 1 / (2 r).

namespace qm::lumisk {

struct RateSetup {
  double rate = 0.0;         // the rate these values were made for
  double memoryScale = 0.0;  // 1 / ln 101: the cell memory reaches 1 at 40 dB of reduction
  double halfPeriod = 0.0;
  double kPanel = 0.0;  // panel light, 33.5 us
  double kFastRelease = 0.0;
  double kMemoryRise = 0.0;
  double kMemoryFall = 0.0;
  double kBiasCharge = 0.0;
  double kBiasLeak = 0.0;
  double kFastAttack = 0.0;
  double kSlowAttack = 0.0;
  double kSmooth = 0.0;  // control glides, 20 ms, once per frame
  double period = 0.0;
  double kMeter = 0.0;
  double couplingGain = 0.0;  // detector coupling high-pass, 49.16 Hz
  double couplingFeedback = 0.0;
  double shelfScale = 0.0;  // detector shelf: zero 442.88 Hz, pole 223.51 Hz
  double shelfZero = 0.0;
  double shelfPole = 0.0;
  double shelfNorm = 0.0;
  double shelfB0 = 0.0;
  double shelfB1 = 0.0;
  double shelfA1 = 0.0;
  double kEnvelope = 0.0;
  double kEmphasis = 0.0;  // emphasis corner, 2 kHz
  double spareGain = 0.0;  // a first-order pair that no stage reads
  double spareFeedback = 0.0;
  double lowPassW = 0.0;  // output low-pass, 34765.2 Hz (kept below the host Nyquist), Q 0.9225
  double lowPassW2 = 0.0;
  double lowPassNorm = 0.0;
  double lowPassB0 = 0.0;
  double lowPassB1 = 0.0;
  double lowPassA1 = 0.0;
  double lowPassA2 = 0.0;
  double dcW = 0.0;  // output DC blocker, 1.862 Hz, Q 0.7996
  double dcW2 = 0.0;
  double dcNorm = 0.0;
  double dcB0 = 0.0;
  double dcA1 = 0.0;
  double dcA2 = 0.0;
  // The slow release's rate per sub-sample and its decay, kept apart from the rest in the state.
  double slowReleaseExponent = 0.0;
  double slowReleaseDecay = 0.0;
  double panelKeep = 1.0;  // 1 - kPanel
  // The attack rates per sub-sample, which the speed-up beyond the knee scales.
  double fastAttackStep = 0.0;
  double slowAttackStep = 0.0;

  static constexpr int kLength = 40;  // values up to dcA2, in this order in the engine's record
  static const double RateSetup::* const kRecord[kLength];

  void Compute(double sampleRate);
};

}  // namespace qm::lumisk
