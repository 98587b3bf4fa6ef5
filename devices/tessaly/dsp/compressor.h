#pragma once
// The compressor of one section: a fast power-law envelope read in dB with a slow level beside
// it, the threshold taper and static gain curve of the selected ratio, and the attack and release
// ballistics that turn the curve's target into the applied gain reduction.

#include <bit>
#include <cmath>
#include <cstdint>

#include "devices/tessaly/dsp/controls.h"
#include "devices/tessaly/dsp/curves.h"
#include "devices/tessaly/dsp/lanes.h"
#include "framework/dsp/fast_math.h"

namespace qm::tessaly {

// The detector works on magnitude^kDetectorExponent; the dB reading undoes the exponent.
inline constexpr double kDetectorExponent = 0.6465595462728683;

struct LevelDetector {
  double envelope = 0.0;
  double slowLevelDb = -120.0;  // falls far below this in silence
};

// Both sections' detectors in the two lanes of one value, section a left. The three steps of a
// sample: the envelope follows magnitude^kDetectorExponent, the level is the envelope in dB
// (undoing the exponent, plus 0.234 dB), and the slow level holds the peaks.
struct DetectorLanes {
  static const dsp::PowerLaw kPowerLaw;  // x^kDetectorExponent

  Stereo envelope, slowLevelDb;

  void Load(const LevelDetector& a, const LevelDetector& b) {
    envelope = Stereo(a.envelope, b.envelope);
    slowLevelDb = Stereo(a.slowLevelDb, b.slowLevelDb);
  }
  void Store(LevelDetector& a, LevelDetector& b) const {
    a = {envelope.Left(), slowLevelDb.Left()};
    b = {envelope.Right(), slowLevelDb.Right()};
  }
  static Stereo Power(Stereo magnitude) {
    const auto normal = [](double x) { return x >= 2.2250738585072014e-308 && x <= 1.7976931348623157e308; };
    if (normal(magnitude[0]) && normal(magnitude[1])) return kPowerLaw(magnitude);
    return PerLane(magnitude, [&normal](double x) { return normal(x) ? kPowerLaw(x) : dsp::Pow(x, kDetectorExponent); });
  }
  void FollowPower(Stereo power, const RateShares& k) {
    envelope = envelope + SelectGreater(power, envelope, k.detectorRise, k.detectorFall) * (power - envelope);
  }
  static Stereo LevelDb(Stereo envelope) {
    const Stereo sum = envelope + 1e-30;
    Stereo log10;
    if (sum[0] >= 2.2250738585072014e-308 && sum[0] <= 1.7976931348623157e308 &&
        sum[1] >= 2.2250738585072014e-308 && sum[1] <= 1.7976931348623157e308)
      log10 = dsp::LogNormal(sum) * dsp::detail::kInvLn10;
    else
      log10 = PerLane(sum, [](double x) { return x > 0.0 ? dsp::Log10(x) : -600.0; });
    return Stereo(30.932959099113475) * log10 + 0.23410030300759138;
  }
  void FollowLevel(Stereo levelDb, const RateShares& k) {
    slowLevelDb =
        SelectGreater(levelDb, slowLevelDb, levelDb, slowLevelDb + Stereo(k.slowFall) * (levelDb - slowLevelDb));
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

// ln x on each lane to within 2e-5, for the attack's slight dependence on the size of its step: a
// polynomial of the fifth degree in m - 1 for the mantissa m in [0.707, 1.414], without a division,
// since the envelope's recursion waits on it. Lanes that are not finite normal numbers take the
// standard library's path.
inline Stereo RoughLog(Stereo x) {
  using Bits = dsp::detail::Bits;
  using Lanes = Stereo::Lanes;
  if (!(x[0] >= 2.2250738585072014e-308 && x[0] <= 1.7976931348623157e308 && x[1] >= 2.2250738585072014e-308 &&
        x[1] <= 1.7976931348623157e308))
    return PerLane(x, [](double lane) { return std::log(lane); });
  const Bits bits = std::bit_cast<Bits>(x.v);
  // The biased exponent in the mantissa of 2^52, less 2^52 and the bias: the exponent, exactly.
  const Lanes exponent = std::bit_cast<Lanes>((bits >> 52) | 0x4330000000000000ull) - (4503599627370496.0 + 1023.0);
  const Lanes m = std::bit_cast<Lanes>((bits & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
  const auto high = m > 1.4142135623730951;
  const Lanes t = (high ? m * 0.5 : m) - 1.0;
  const Lanes e = high ? exponent + 1.0 : exponent;
  // Estrin's order: the pairs side by side.
  const Lanes t2 = t * t;
  const Lanes lnM = t * ((0.9998797755592571 + t * -0.49934391432868674) +
                         t2 * (0.3384127495067926 + t * -0.2720358907114286) + (t2 * t2) * 0.16801382225751935);
  return Stereo(e * 0.6931471805599453 + lnM);
}

// The release slows by 0.1 percent per dB of present gain reduction.
inline constexpr double kReleaseScale = 999.9999999999999;

// Attack and release of the gain reduction. Both slow down on loud material; in Auto with free
// modulation a slow memory of the reduction holds the release back. A section keeps its timing
// here; the envelopes of both sections move together in BallisticsLanes.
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

  Controls last{-1.0, -1.0, -1.0, -1.0};
  double lastSampleRate = 0.0;
  Timing timing;
  double envelopeDb = 0.0;
  double memoryDb = 0.0;
};

// Both sections' gain-reduction envelopes and memories in the two lanes of one value, section a
// left, with each section's timing in its lane.
struct BallisticsLanes {
  // The timing of both sections for a call.
  struct Timing {
    Stereo attackShare, memoryAttackShare;
    Stereo releasePerEnvelope;  // release time x rate
    Stereo autoFree;            // 1 in Auto with free modulation, else 0
  };
  static Timing TimingOf(const Ballistics::Timing& a, bool autoFreeA, const Ballistics::Timing& b, bool autoFreeB,
                         double sampleRate) {
    return {Stereo(a.attackShare, b.attackShare), Stereo(a.memoryAttackShare, b.memoryAttackShare),
            Stereo(a.releaseSeconds * sampleRate, b.releaseSeconds * sampleRate),
            Stereo(autoFreeA ? 1.0 : 0.0, autoFreeB ? 1.0 : 0.0)};
  }

  // What one sample's move needs besides the envelope itself; it depends on the level and the slow
  // level only, so it can be worked out ahead of the envelope's recursion.
  struct Shares {
    Stereo attack;              // the attack share, slowed on loud material
    Stereo releaseA, releaseB;  // z = 1 / (releaseA - releaseB x envelope)
  };
  static Shares SharesFor(const Timing& t, Stereo levelDb, Stereo slowLevelDb);

  void Load(const Ballistics& a, const Ballistics& b) {
    envelopeDb = Stereo(a.envelopeDb, b.envelopeDb);
    memoryDb = Stereo(a.memoryDb, b.memoryDb);
  }
  void Store(Ballistics& a, Ballistics& b) const {
    a.envelopeDb = envelopeDb.Left();
    a.memoryDb = memoryDb.Left();
    b.envelopeDb = envelopeDb.Right();
    b.memoryDb = memoryDb.Right();
  }
  // Moves the envelopes towards `targetDb`; returns the gain reductions in dB.
  Stereo Step(Stereo targetDb, const Shares& s, const Timing& t, const RateShares& k);

  Stereo envelopeDb, memoryDb;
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

// A logistic step from 1 to `ceiling` = 1 + `rise`: 1 + rise / (1 + e^-u), held at 1 below u = -37
// and at the ceiling above 37.
inline Stereo LogisticStep(Stereo u, double rise, double ceiling) {
  const Stereo within = Clamp(u, -37.0, 37.0);
  const Stereo step = Stereo(1.0) + Stereo(rise) / (Stereo(1.0) + dsp::ExpFinite(-within));
  return SelectGreater(u, 37.0, ceiling, SelectGreater(-37.0, u, 1.0, step));
}

inline BallisticsLanes::Shares BallisticsLanes::SharesFor(const Timing& t, Stereo levelDb, Stereo slowLevelDb) {
  // The attack slows by up to 1.69 times as the level rises through about -8.4 dB.
  const Stereo attackSlowing = 
      LogisticStep((levelDb + 8.370794486314356) * 3.333333333333333, 0.6943437973224524, 1.6943437973224524);
  // The release slows by up to 1.68 times as the slow level rises through about -1 dB, and a little
  // more with deep reduction: z = 1 / ((h - h E / scale) x release time x rate).
  const Stereo h = LogisticStep((slowLevelDb + 0.9728784576988682) * 1.1912040955252103, 0.6756523275766875,
                                1.6756523275766875);
  return {t.attackShare / attackSlowing, h * t.releasePerEnvelope,
          h * Stereo(1.0 / kReleaseScale) * t.releasePerEnvelope};
}

inline Stereo BallisticsLanes::Step(Stereo targetDb, const Shares& s, const Timing& t, const RateShares& k) {
  const Stereo d = targetDb - envelopeDb;
  memoryDb = memoryDb + SelectGreater(memoryDb, envelopeDb, t.memoryAttackShare, k.memoryRecovery) *
                            (envelopeDb - memoryDb);
  // Auto with free modulation holds the target 60 percent of the way down to the memory.
  const Stereo pulled = targetDb + Stereo(0.6) * (memoryDb - targetDb);
  targetDb = SelectGreater(targetDb, memoryDb, SelectGreater(t.autoFree, 0.5, pulled, targetDb), targetDb);
  // Both moves are worked out and the sign of d picks one: the choice flips with the waveform, where
  // a branch would be mispredicted. The attack moves by d c (1 + q) / 2 with q = (-d)^1e-12, which
  // is 1 + 1e-12 ln(-d) to the last bit: by d c and a correction of d c times 0.5e-12 ln(-d).
  const Stereo dc = d * s.attack;
  const Stereo attackStep = dc + dc * (Stereo(0.5e-12) * RoughLog(SelectGreater(0.0, d, -d, 1.0)));
  // 1 - exp(-z) by its series to the fifth power, z - z^2/2 + z^3/6 - z^4/24 + z^5/120, summed in
  // three groups side by side: the envelope's recursion waits on it.
  const Stereo z = Stereo(1.0) / (s.releaseA - s.releaseB * envelopeDb);
  const Stereo z2 = z * z;
  const Stereo series = z * (Stereo(1.0) - z * 0.5) + z2 * z * (Stereo(0.16666666666666666) - z * 0.041666666666666664) +
                        (z2 * z2) * (z * 0.008333333333333333);
  const Stereo releaseStep = SelectGreater(t.autoFree, 0.5, k.autoRelease, series) * (targetDb - envelopeDb);
  envelopeDb = envelopeDb + SelectGreater(0.0, d, attackStep, releaseStep);
  return envelopeDb;
}

}  // namespace qm::tessaly
