#pragma once
// The compressor of one section: a fast power-law envelope read in dB with a slow level beside
// it, the threshold taper and static gain curve of the selected ratio, and the attack and release
// ballistics that turn the curve's target into the applied gain reduction.

#include <bit>
#include <cmath>
#include <cstdint>

#include "devices/tessaly/dsp/controls.h"
#include "devices/tessaly/dsp/curves.h"
#include "framework/dsp/fast_math.h"

namespace qm::tessaly {

// The detector works on magnitude^kDetectorExponent; the dB reading undoes the exponent.
inline constexpr double kDetectorExponent = 0.6465595462728683;

struct LevelDetector {
  double envelope = 0.0;
  double slowLevelDb = -120.0;  // falls far below this in silence

  // The three steps of a sample: the envelope follows magnitude^kDetectorExponent, the level is
  // the envelope in dB (undoing the exponent, plus 0.234 dB), and the slow level holds the peaks.
  static double Power(double magnitude) { return dsp::Pow(magnitude, kDetectorExponent); }
  void FollowPower(double power, const RateShares& k) {
    envelope = envelope + (power > envelope ? k.detectorRise : k.detectorFall) * (power - envelope);
  }
  static double LevelDb(double envelope) {
    const double sum = envelope + 1e-30;
    return 30.932959099113475 * (sum > 0.0 ? dsp::Log10(sum) : -600.0) + 0.23410030300759138;
  }
  void FollowLevel(double levelDb, const RateShares& k) {
    slowLevelDb = levelDb > slowLevelDb ? levelDb : slowLevelDb + k.slowFall * (levelDb - slowLevelDb);
  }
};

// The threshold taper and the gain curve: the target gain reduction (dB, at most 0) for a level.
class GainComputer {
 public:
  void Reset() { *this = GainComputer{}; }
  // The ratio index of a ratio parameter: nearest whole number, 0 to 6.
  static double RatioIndex(double ratioParam) {
    return Clamp(std::floor(ratioParam + 0.5), 0.0, kRatioCount - 1.0);
  }
  double TargetDb(double levelDb, double thresholdControl, double ratio) {
    Prepare(thresholdControl, ratio);
    return Lookup(levelDb);
  }
  // Brings the threshold and the curve up to date.
  void Prepare(double thresholdControl, double ratio);
  // The target for a level with the present threshold and curve.
  double Lookup(double levelDb) const;

  double lastThresholdControl = -999.0, thresholdDb = 0.0, lastRatio = -1.0;
  double knotGainDb[kCurveKnots] = {};
  double segmentSlope[kCurveSegments] = {};
  double endSlope = 0.0;

 private:
  void SetThreshold(double control);
  void LoadCurve(int ratio);
};

// x^1e-12 for x > 0. The result lies within 1e-9 of 1, where 1 + 1e-12 ln x is exact to the last bit
// and ln x needs only five digits: three terms of the atanh series on the mantissa give them.
inline double TrillionthPower(double x) {
  if (!(x >= 2.2250738585072014e-308) || x > 1.7976931348623157e308) return std::pow(x, 1e-12);
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  double exponent = static_cast<double>(static_cast<int>(bits >> 52) - 1023);
  double m = std::bit_cast<double>((bits & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
  if (m > 1.4142135623730951) {
    m *= 0.5;
    exponent += 1.0;
  }
  const double s = (m - 1.0) / (m + 1.0), s2 = s * s;
  const double ln = exponent * 0.6931471805599453 + 2.0 * s * (1.0 + s2 * (1.0 / 3.0 + s2 * 0.2));
  return 1.0 + 1e-12 * ln;
}

// The release slows by 0.1 percent per dB of present gain reduction.
inline constexpr double kReleaseScale = 999.9999999999999;

// Attack and release of the gain reduction. Both slow down on loud material; in Auto with free
// modulation a slow memory of the reduction holds the release back.
class Ballistics {
 public:
  struct Controls {
    double attack, attackMode, release, releaseMode;
  };
  // The times and shares that the controls and the rate give.
  struct Timing {
    double attackSeconds = 0.0, releaseSeconds = 0.0, releaseScale = 0.0;
    double attackShare = 0.0, memoryAttackShare = 0.0, autoRelease = 0.0;  // Auto flag: 1 or 0
  };
  static Timing TimingFor(const Controls& c, double sampleRate);

  // What one sample's move needs besides the envelope itself; it depends on the level and the slow
  // level only, so it can be worked out ahead of the envelope's recursion.
  struct Shares {
    double attack;              // the attack share, slowed on loud material
    double releaseA, releaseB;  // z = 1 / (releaseA - releaseB x envelope)
  };
  static Shares SharesFor(const Timing& t, double levelDb, double slowLevelDb, double sampleRate);

  void Reset() { *this = Ballistics{}; }
  // Recomputes the times and shares when a control or the sample rate changed.
  void UpdateTiming(const Controls& c, double sampleRate) {
    if (c.attack == last.attack && c.attackMode == last.attackMode && c.release == last.release &&
        c.releaseMode == last.releaseMode && sampleRate == lastSampleRate)
      return;
    last = c;
    lastSampleRate = sampleRate;
    timing = TimingFor(c, sampleRate);
  }
  // Auto with free modulation: the release that a slow memory holds back.
  static bool AutoFree(const Timing& t, double releaseMode) {
    return t.autoRelease != 0.0 && releaseMode > 0.5;
  }
  // Moves the envelope towards `targetDb`; returns the gain reduction in dB.
  double Step(double targetDb, const Shares& s, bool autoFree, const Timing& t, const RateShares& k);

  Controls last{-1.0, -1.0, -1.0, -1.0};
  double lastSampleRate = 0.0;
  Timing timing;
  double envelopeDb = 0.0;
  double memoryDb = 0.0;
};

inline void GainComputer::Prepare(double thresholdControl, double ratio) {
  if (thresholdControl != lastThresholdControl) SetThreshold(thresholdControl);
  if (ratio != lastRatio) {
    lastRatio = ratio;
    LoadCurve(static_cast<int>(ratio));
  }
}

inline double GainComputer::Lookup(double levelDb) const {
  const double x = Clamp(levelDb - thresholdDb, kCurveFloorDb, kCurveCeilingDb);
  // Knots: -45, every whole dB from -42 to 6, then 10, 16, 24, 33, 43.
  constexpr int kLast = kCurveKnots - 1;
  double g;
  if (x >= kCurveKnotsDb[kLast]) {
    g = knotGainDb[kLast] + endSlope * (x - kCurveKnotsDb[kLast]);
  } else {
    int i;
    if (x < -42.0) {
      i = 0;
    } else if (x < 6.0) {
      i = 1 + static_cast<int>(x + 42.0);
    } else {
      i = x < 10.0 ? 49 : (x < 16.0 ? 50 : (x < 24.0 ? 51 : (x < 33.0 ? 52 : 53)));
    }
    g = knotGainDb[i] + segmentSlope[i] * (x - kCurveKnotsDb[i]);
  }
  return g < 0.0 ? g : 0.0;
}

inline Ballistics::Shares Ballistics::SharesFor(const Timing& t, double levelDb, double slowLevelDb,
                                                double sampleRate) {
  // The attack slows by up to 1.69 times as the level rises through about -8.4 dB.
  const double ua = (levelDb + 8.370794486314356) * 3.333333333333333;
  const double attackSlowing =
      ua > 37.0 ? 1.6943437973224524 : (ua < -37.0 ? 1.0 : 1.0 + 0.6943437973224524 / (1.0 + dsp::Exp(-ua)));
  // The release slows by up to 1.68 times as the slow level rises through about -1 dB, and a little
  // more with deep reduction: z = 1 / ((h - h E / scale) x release time x rate).
  const double ur = (slowLevelDb + 0.9728784576988682) * 1.1912040955252103;
  const double h =
      ur > 37.0 ? 1.6756523275766875 : (ur < -37.0 ? 1.0 : 1.0 + 0.6756523275766875 / (1.0 + dsp::Exp(-ur)));
  const double perEnvelope = t.releaseSeconds * sampleRate;
  return {t.attackShare / attackSlowing, h * perEnvelope, h * (1.0 / kReleaseScale) * perEnvelope};
}

inline double Ballistics::Step(double targetDb, const Shares& s, bool autoFree, const Timing& t,
                               const RateShares& k) {
  const double d = targetDb - envelopeDb;
  memoryDb =
      memoryDb + (memoryDb > envelopeDb ? t.memoryAttackShare : k.memoryRecovery) * (envelopeDb - memoryDb);
  // Auto with free modulation holds the target 60 percent of the way down to the memory.
  if (autoFree && targetDb > memoryDb) targetDb = targetDb + 0.6 * (memoryDb - targetDb);
  // Both moves are worked out and the sign of d picks one: the choice flips with the waveform, where
  // a branch would be mispredicted.
  const double q = TrillionthPower(d < 0.0 ? -d : 1.0);
  const double attackStep = d * 0.5 * (s.attack + s.attack * q);
  // 1 - exp(-z) by its series to the fifth power.
  const double z = 1.0 / (s.releaseA - s.releaseB * envelopeDb);
  const double series =
      z *
      (1.0 - z * (0.5 - z * (0.16666666666666666 - z * (0.041666666666666664 - z * 0.008333333333333333))));
  const double releaseStep = (autoFree ? k.autoRelease : series) * (targetDb - envelopeDb);
  envelopeDb = envelopeDb + (d < 0.0 ? attackStep : releaseStep);
  return envelopeDb;
}

}  // namespace qm::tessaly
