#pragma once
// The compressor of one section: a fast power-law envelope read in dB with a slow level beside
// it, the threshold taper and static gain curve of the selected ratio, and the attack and release
// ballistics that turn the curve's target into the applied gain reduction.

#include "devices/tessaly/dsp/controls.h"
#include "devices/tessaly/dsp/curves.h"
#include "framework/dsp/fast_math.h"

namespace qm::tessaly {

// The detector works on magnitude^kDetectorExponent; the dB reading undoes the exponent.
inline constexpr double kDetectorExponent = 0.6465595462728683;

struct LevelDetector {
  double envelope = 0.0;
  double slowLevelDb = -120.0;  // falls far below this in silence

  // Takes this sample's magnitude^kDetectorExponent and returns the level in dB.
  double Process(double power, const RateShares& k) {
    envelope = envelope + (power > envelope ? k.detectorRise : k.detectorFall) * (power - envelope);
    const double sum = envelope + 1e-30;
    const double levelDb = 30.932959099113475 * (sum > 0.0 ? dsp::Log10(sum) : -600.0) + 0.23410030300759138;
    slowLevelDb = levelDb > slowLevelDb ? levelDb : slowLevelDb + k.slowFall * (levelDb - slowLevelDb);
    return levelDb;
  }
};

// The threshold taper and the gain curve: the target gain reduction (dB, at most 0) for a level.
class GainComputer {
 public:
  void Reset() { *this = GainComputer{}; }
  double TargetDb(double levelDb, double thresholdControl, double ratioParam);

  double lastThresholdControl = -999.0, thresholdDb = 0.0, lastRatio = -1.0;
  double knotGainDb[kCurveKnots] = {};
  double segmentSlope[kCurveSegments] = {};
  double endSlope = 0.0;

 private:
  void LoadCurve(int ratio);
};

// Attack and release of the gain reduction. Both slow down on loud material; in Auto with free
// modulation a slow memory of the reduction holds the release back.
class Ballistics {
 public:
  struct Controls {
    double attack, attackMode, release, releaseMode;
  };

  void Reset() { *this = Ballistics{}; }
  // Recomputes the times and shares when a control or the sample rate changed.
  void UpdateTiming(const Controls& c, double sampleRate);
  // Moves the envelope towards `targetDb`; returns the gain reduction in dB.
  double Process(double targetDb, double levelDb, double slowLevelDb, double releaseMode,
                 const RateShares& k);

  Controls last{-1.0, -1.0, -1.0, -1.0};
  double lastSampleRate = 0.0;
  double attackSeconds = 0.0, releaseSeconds = 0.0, releaseScale = 0.0;
  double attackShare = 0.0, memoryAttackShare = 0.0, autoRelease = 0.0;  // Auto flag: 1 or 0
  double envelopeDb = 0.0;
  double memoryDb = 0.0;
};

}  // namespace qm::tessaly
