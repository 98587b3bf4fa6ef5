#pragma once
// The optical gain cell: an electroluminescent panel lit by the detector and a photoconductor
// whose conductance sets the gain 1 / (1 + conductance). The conductance has a fast and a slow
// component; the slow one releases more slowly the longer the cell has been held down (memory).

#include <cmath>

#include "devices/lumisk/dsp/rate_setup.h"
#include "framework/dsp/fast_math.h"

namespace qm::lumisk {

inline constexpr double kDarkConductance = 0.020253681358046366;
inline constexpr double kDarkFast = 0.01837788190064178;
inline constexpr double kDarkSlow = 0.001875799457404588;

// The cell's two fixed power laws, as tables that every instance shares.
struct CellLaws {
  dsp::PowerLaw photo;    // conductance per panel light, its gain included
  dsp::PowerLaw speedUp;  // the attacks' speed-up per conductance target beyond the knee
  static const CellLaws& Shared();
};

struct OpticalCell {
  double light = 0.0;
  double memory = 0.0;
  double fast = 0.0;
  double slow = 0.0;
  double conductance = kDarkConductance;
  double memoryTarget = 0.0;

  // 1 + conductance: the gain is its reciprocal, which the core forms where it needs it.
  double divisor = 1.0 + kDarkConductance;

  // One sub-sample with drive `drive` (>= 0); `refreshMemory` once every eight frames.
  [[gnu::always_inline]] void Step(double drive, bool refreshMemory, const RateSetup& k, const CellLaws& laws) {
    // Below the drive floor the panel light would underflow.
    // -40 / sqrt(drive) as sqrt(drive) times -40 / drive: the root and the quotient overlap.
    const double lightTarget = drive > kDriveFloor ? dsp::Exp(std::sqrt(drive) * (-40.0 / drive)) : 0.0;
    light = light * k.panelKeep + k.kPanel * lightTarget;  // the glide, with the new light on a short path
    if (!(light > kLightFloor)) light = 0.0;
    const double photo = light > 0.0 ? laws.photo(light) : 0.0;  // the law includes its gain
    const double target = photo + kDarkConductance;

    // Beyond about 20.66 dB of reduction both attacks speed up with the target, by
    // (knee / target)^kSpeedUpExponent, which the table law gives as gain target^-kSpeedUpExponent.
    const bool fastRegion = target > kSpeedUpKnee;
    double speedUp = 1.0;
    if (fastRegion) speedUp = laws.speedUp(target);

    // The coefficients are chosen, not branched to: rise and fall alternate from one sub-sample
    // to the next.
    const double fastTarget = kFastShare * target;
    const double fastAttack = fastRegion ? Share(speedUp * k.fastAttackStep) : k.kFastAttack;
    const double fastCoefficient = fastTarget > fast ? fastAttack : k.kFastRelease;
    fast = fast + fastCoefficient * (fastTarget - fast);

    const double slowTarget = kSlowShare * target;
    const double slowAttack = fastRegion ? Share(speedUp * k.slowAttackStep) : k.kSlowAttack;
    // The slow release lengthens with the memory of past reduction.
    const double m = memory * kMemoryWeight;
    const double u = m * k.slowReleaseExponent / (m + 1.0);
    const double slowRelease = 1.0 - k.slowReleaseDecay * (1.0 + u + u * u / 2.0);
    const double slowCoefficient = slowTarget > slow ? slowAttack : slowRelease;
    slow = slow + slowCoefficient * (slowTarget - slow);
    conductance = slow + fast;
    divisor = (1.0 + slow) + fast;  // the next sub-sample's, as early as it can be had

    if (refreshMemory) {
      const double held = dsp::LogNormal(1.0 + conductance) * k.memoryScale;
      memoryTarget = held < 1.0 ? held : 1.0;
    }
    memory = memory + (memoryTarget - memory) * (memory < memoryTarget ? k.kMemoryRise : k.kMemoryFall);
  }

  // 1 - e^(-x), by its series for small x: x (1 - x / 2) + x^3 (1/6 - x / 24), in two halves
  // that run side by side.
  [[gnu::always_inline]] static double Share(double x) {
    if (x > 0.01) return -dsp::Expm1(-x);
    return x * (1.0 - x * 0.5) + (x * x) * x * (0.16666666666666666 - x * 0.041666666666666664);
  }

  static constexpr double kPhotoExponent = 0.41737880925141424;  // conductance per light
  static constexpr double kPhotoGain = 1283690166.3817043;
  static constexpr double kSpeedUpKnee = 9.795663029326139;
  static constexpr double kSpeedUpExponent = -0.5624246784541058;

 private:
  static constexpr double kDriveFloor = 0.00318;
  static constexpr double kLightFloor = 1e-300;
  static constexpr double kFastShare = 0.907384765058557;
  static constexpr double kSlowShare = 0.09261523494144297;
  static constexpr double kMemoryWeight = 3.2543297386536524e-06;
};

}  // namespace qm::lumisk
