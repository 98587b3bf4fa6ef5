/*
 * Turns one sample rate into the coefficients that the signal stages read: one-pole steps, filter
 * terms and attack and release rates. Compute fills them from top to bottom, later values built on
 * earlier ones, and kRecord lists most of them by member pointer so they can be walked as a flat
 * array. Filter corners are prewarped with a tangent at the doubled rate.
 */
#include "devices/lumisk/dsp/rate_setup.h"

#include <algorithm>
#include <cmath>

namespace qm::lumisk {

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kLowPassQTerm = 1.0840126053880728;  // 1 / Q of the output low-pass
constexpr double kDcQTerm = 1.250605578028635;        // 1 / Q of the DC blocker
}  // namespace

// An entry's position is its index in the record, so a field added or moved here shifts the ones
// behind it. The struct's last five fields stay outside the table.
const double RateSetup::* const RateSetup::kRecord[RateSetup::kLength] = {
    &RateSetup::rate,         &RateSetup::memoryScale,   &RateSetup::halfPeriod,  &RateSetup::kPanel,
    &RateSetup::kFastRelease, &RateSetup::kMemoryRise,   &RateSetup::kMemoryFall, &RateSetup::kBiasCharge,
    &RateSetup::kBiasLeak,    &RateSetup::kFastAttack,   &RateSetup::kSlowAttack, &RateSetup::kSmooth,
    &RateSetup::period,       &RateSetup::kMeter,        &RateSetup::couplingGain, &RateSetup::couplingFeedback,
    &RateSetup::shelfScale,   &RateSetup::shelfZero,     &RateSetup::shelfPole,   &RateSetup::shelfNorm,
    &RateSetup::shelfB0,      &RateSetup::shelfB1,       &RateSetup::shelfA1,     &RateSetup::kEnvelope,
    &RateSetup::kEmphasis,    &RateSetup::spareGain,     &RateSetup::spareFeedback, &RateSetup::lowPassW,
    &RateSetup::lowPassW2,    &RateSetup::lowPassNorm,   &RateSetup::lowPassB0,   &RateSetup::lowPassB1,
    &RateSetup::lowPassA1,    &RateSetup::lowPassA2,     &RateSetup::dcW,         &RateSetup::dcW2,
    &RateSetup::dcNorm,       &RateSetup::dcB0,          &RateSetup::dcA1,        &RateSetup::dcA2};

// Needs a positive rate, as the period is its reciprocal. A rate a in 1/s becomes the step 1 -
// e^(-a T): at 48 kHz kPanel is 1 - e^(-0.311), about 0.267.
void RateSetup::Compute(double sampleRate) {
  const double r = sampleRate;
  const double t = 1.0 / r;
  const double t2 = t * 0.5;
  rate = r;
  memoryScale = 0.21667906533553166;
  halfPeriod = t2;
  kPanel = 1.0 - std::exp(-29874.47848813784 * t2);
  kFastRelease = 1.0 - std::exp(-42.721807135018615 * t2);
  kMemoryRise = 1.0 - std::exp(-0.0033333333609476923 * t2);
  kMemoryFall = 1.0 - std::exp(-0.0036329912473324695 * t2);
  kBiasCharge = 1.0 - std::exp(-137.70222215956778 * t2);
  kBiasLeak = 1.0 - std::exp(-13.194412114448784 * t2);
  kFastAttack = 1.0 - std::exp(-7.212572739530514 * t2);
  kSlowAttack = 1.0 - std::exp(-13.605516953335671 * t2);
  kSmooth = 1.0 - std::exp(-50.0 * t);
  period = t;
  kMeter = 1.0 - std::exp(-50.0 * t);

  const double k = std::tan(154.44495921363304 * t2);
  couplingGain = 1.0 / (k + 1.0);
  couplingFeedback = (k - 1.0) / (k + 1.0);

  // 4 r is 2 / T2, the bilinear constant. The shelf has unity gain at DC and falls to shelfPole /
  // shelfZero at the oversampled Nyquist, about 0.505 or 5.9 dB down.
  shelfScale = 4.0 * r;
  shelfZero = shelfScale * std::tan(1391.3576067339006 * t2);
  shelfPole = shelfScale * std::tan(702.1696287859816 * t2);
  shelfNorm = shelfScale / shelfPole + 1.0;
  shelfB0 = (shelfScale / shelfZero + 1.0) / shelfNorm;
  shelfB1 = (1.0 - shelfScale / shelfZero) / shelfNorm;
  shelfA1 = (1.0 - shelfScale / shelfPole) / shelfNorm;

  kEnvelope = 1.0 - std::exp(-1000000.0 * t2);
  kEmphasis = 1.0 - std::exp(-12566.370614359172 * t2);

  const double s = std::tan(std::min(0.9 * r, 4000.0) * kPi * t2);
  spareGain = 1.0 / (s + 1.0);
  spareFeedback = (s - 1.0) / (s + 1.0);

  // The low-pass corner sits at 34765.2 Hz of the oversampled rate; at low host rates that would
  // lie beyond the oversampled Nyquist, so it is held at 0.9 of the host rate's pi r.
  const double w = std::tan(std::min(109218.23031544608, 0.9 * kPi * r) * t2);
  // The cap takes hold below about 38.6 kHz: a 32 kHz host gets a 28.8 kHz corner. The tangent's
  // argument thus stays within 0.45 pi, short of the pole at pi / 2.
  lowPassW = w;
  lowPassW2 = w * w;
  lowPassNorm = kLowPassQTerm * w + lowPassW2 + 1.0;
  lowPassB0 = lowPassW2 / lowPassNorm;
  lowPassB1 = 2.0 * lowPassW2 / lowPassNorm;
  lowPassA1 = (2.0 * lowPassW2 - 2.0) / lowPassNorm;
  lowPassA2 = (1.0 - kLowPassQTerm * w + lowPassW2) / lowPassNorm;

  const double c = std::tan(5.848154206189456 * t2);
  dcW = c;
  dcW2 = c * c;
  dcNorm = kDcQTerm * c + dcW2 + 1.0;
  dcB0 = 1.0 / dcNorm;
  dcA1 = (2.0 * dcW2 - 2.0) / dcNorm;
  dcA2 = (1.0 - kDcQTerm * c + dcW2) / dcNorm;

  slowReleaseExponent = 4.225505565995538 * t2;
  slowReleaseDecay = std::exp(-slowReleaseExponent);
  panelKeep = 1.0 - kPanel;
  // Plain exponents of kFastAttack and kSlowAttack, so each constant must change in both places.
  fastAttackStep = 7.212572739530514 * t2;
  slowAttackStep = 13.605516953335671 * t2;
}

}  // namespace qm::lumisk
