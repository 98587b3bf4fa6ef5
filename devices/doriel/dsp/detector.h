#pragma once
// The level detector and its release model, both channels in the two lanes. The feed-forward
// form ("New") follows the filtered input; the feedback form ("Old") follows the level after the
// gain cell, as the unit's original side chain did, by subtracting its own reduction. The release
// is three branches of different speed whose weighted sum is the gain reduction.

#include "devices/doriel/dsp/controls.h"
#include "devices/doriel/dsp/lanes.h"
#include "framework/dsp/fast_math.h"

namespace qm::doriel {

// What the detector reads of the control set and the tuning values, in both lanes.
struct DetectorLanes {
  Stereo slope, kneeHalf, negKneeHalf, kneeInv, kneeHalfInv;
  Stereo wFast, wX, wY, wXF;  // wXF = wFast + wX
  Stereo kAttack, kLevelRelease, kOldAttack, kOldRelease, kRelX, kRelY, kRelMeter, kAttackFast, kAttackSlow;
  Stereo kRms, kRmsAttack, keepFast, keepX, keepY;  // keep = 1 - share
  Stereo releaseDepth;                              // slow-down of the release per dB of reduction
  Stereo levelFloorDb, oldOffsetDb;
  double lateKnee, lateKneeOld;
  bool floorLevel, meanSquareOld, solvedOld;

  DetectorLanes(const ControlSet& c, const Params& p)
      : slope(c.slope), kneeHalf(c.kneeHalf), negKneeHalf(-c.kneeHalf), kneeInv(c.kneeInv),
        kneeHalfInv(c.kneeHalfInv), wFast(c.wFast), wX(c.wX), wY(c.wY), wXF(c.wFast + c.wX), kAttack(c.kAttack),
        kLevelRelease(c.kLevelRelease), kOldAttack(c.kOldAttack), kOldRelease(c.kOldRelease), kRelX(c.kRelX),
        kRelY(c.kRelY), kRelMeter(c.kRelMeter), kAttackFast(c.kAttackFast), kAttackSlow(c.kAttackSlow),
        kRms(c.kRms), kRmsAttack(c.kRmsAttack), keepFast(1 - c.kFast), keepX(1 - c.kRelX), keepY(1 - c.kRelY),
        releaseDepth(p.p_rgc * (1 - c.lateKnee)), levelFloorDb(p.p_dfl), oldOffsetDb(c.oldOffsetDb),
        lateKnee(c.lateKnee), lateKneeOld(c.lateKneeOld), floorLevel(p.p_dfl >= 0), meanSquareOld(p.p_oldrms > 0),
        solvedOld(!(p.p_oldlev > 0)) {}
};

// The static curve's knee: linear above half the knee width, a parabola across it, 0 below.
inline Stereo Knee(Stereo x, const DetectorLanes& k) {
  const Stereo t = x + k.kneeHalf;
  return Where(LessEqual(k.kneeHalf, x), x, Where(Less(k.negKneeHalf, x), t * t * k.kneeHalfInv, 0.0));
}
inline double KneeDb(double x, const ControlSet& c) {
  if (x >= c.kneeHalf) return x;
  return x > -c.kneeHalf ? (x + c.kneeHalf) * (x + c.kneeHalf) * c.kneeHalfInv : 0.0;
}
inline double KneeSlope(double x, const ControlSet& c) {
  if (x >= c.kneeHalf) return 1.0;
  return x > -c.kneeHalf ? (x + c.kneeHalf) * c.kneeInv : 0.0;
}

struct DetectorOutput {
  Stereo reductionDb;       // gain reduction, dB
  Stereo meterReductionDb;  // the reduction with the meter branch in place of branch Y
  Stereo overDb;            // level above threshold
};

class Detector {
 public:
  // `power` is twice the squared detector signal.
  DetectorOutput ProcessFeedForward(Stereo power, Stereo thresholdDb, const DetectorLanes& k) {
    mMeanSquare += Where(Less(mMeanSquare, power), k.kRmsAttack, k.kRms) * (power - mMeanSquare);
    const Stereo levelDb = PowerDb(mMeanSquare);
    mLevelDb += Where(Less(mLevelDb, levelDb), k.kAttack, k.kLevelRelease) * (levelDb - mLevelDb);
    if (k.floorLevel) mLevelDb = dsp::Max(mLevelDb, thresholdDb - k.kneeHalf - k.levelFloorDb);
    const Stereo overDb = mLevelDb - thresholdDb;
    const Stereo targetDb = k.lateKnee <= 0 ? k.slope * Knee(overDb, k) : dsp::Max(overDb + k.kneeHalf, 0.0);

    // Release: the slow branches recover more slowly the deeper the last reduction.
    const Stereo r = 1.0 / (1.0 + k.releaseDepth * dsp::Max(mReductionPrevDb, 0.0));
    mRelFast *= k.keepFast;
    mRelX *= 1.0 - k.kRelX * r;
    mRelY *= 1.0 - k.kRelY * r;
    mRelMeter *= 1.0 - k.kRelMeter * r;
    mReductionPrevDb = k.wX * mRelX + k.wFast * mRelFast + k.wY * mRelY;

    // Attack: every branch below the target moves towards it.
    const LaneMask attack = LessEqual(mReductionPrevDb, targetDb);
    mRelFast = Where(attack, mRelFast + k.kAttackFast * (targetDb - mRelFast), mRelFast);
    mRelX = Where(attack, mRelX + k.kAttackFast * (targetDb - mRelX), mRelX);
    mRelY = Where(attack, mRelY + k.kAttackSlow * (targetDb - mRelY), mRelY);
    mRelMeter = Where(attack, mRelMeter + k.kAttackSlow * (targetDb - mRelMeter), mRelMeter);
    Stereo reductionDb = k.wX * mRelX + k.wFast * mRelFast + k.wY * mRelY;
    const Stereo meterDb = k.wY * mRelMeter + k.wFast * mRelFast + k.wX * mRelX;
    if (k.lateKnee > 0) reductionDb = k.slope * Knee(reductionDb - k.kneeHalf, k);
    return {reductionDb, meterDb, overDb};
  }

  // `makeupDb` is what the gain cell adds and `linkExtraDb` the last frame's extra reduction from
  // the link, so the detector sees the level after the gain cell.
  DetectorOutput ProcessFeedback(Stereo d, Stereo power, Stereo thresholdDb, double makeupDb, Stereo linkExtraDb,
                                 const DetectorLanes& k, const ControlSet& c) {
    mMeanSquare += k.kRms * (power - mMeanSquare);
    const Stereo levelDb = k.meanSquareOld ? PowerDb(mMeanSquare) : PeakDb(d);
    const Stereo inDb = levelDb - linkExtraDb + makeupDb - k.oldOffsetDb;
    if (k.solvedOld) {
      SolveFeedback(inDb, thresholdDb, c);
      const Stereo reductionDb = k.wXF * mRelX + k.wY * mRelY;
      return {reductionDb, reductionDb, inDb - reductionDb - thresholdDb};
    }
    Stereo currentDb = k.wXF * mRelX + k.wY * mRelY;
    if (k.lateKneeOld > 0) currentDb = k.slope * Knee(currentDb - k.kneeHalf, k);
    const Stereo driveDb = inDb - currentDb;
    mLevelDb += Where(Less(mLevelDb, driveDb), k.kOldAttack, k.kOldRelease) * (driveDb - mLevelDb);
    mLevelDb = dsp::Max(mLevelDb, thresholdDb - k.kneeHalf - k.levelFloorDb);
    const Stereo overDb = mLevelDb - thresholdDb;
    const Stereo targetDb = k.lateKneeOld <= 0 ? k.slope * Knee(overDb, k) : dsp::Max(overDb + k.kneeHalf, 0.0);
    mRelX *= k.keepX;
    mRelY *= k.keepY;
    Stereo reductionDb = k.wXF * mRelX + k.wY * mRelY;
    const LaneMask attack = LessEqual(reductionDb, targetDb);
    mRelX = Where(attack, targetDb, mRelX);
    mRelY = Where(attack, targetDb, mRelY);
    reductionDb = Where(attack, targetDb, reductionDb);
    if (k.lateKneeOld > 0) reductionDb = k.slope * Knee(reductionDb - k.kneeHalf, k);
    return {reductionDb, reductionDb, inDb - reductionDb - thresholdDb};
  }

  void Reset() { *this = Detector{}; }
  void Flush(double floor) {
    mMeanSquare = FlushBelow(mMeanSquare, floor);
    mRelFast = FlushBelow(mRelFast, floor);
    mRelX = FlushBelow(mRelX, floor);
    mRelY = FlushBelow(mRelY, floor);
    mRelMeter = FlushBelow(mRelMeter, floor);
  }

 private:
  // 10 log10 of a mean square, with a fixed floor where the logarithm has none.
  static Stereo PowerDb(Stereo meanSquare) {
    const auto db = [](double x) { return x > 0 ? 10.0 * dsp::Log10(x) : -6000.0; };
    const Stereo x = meanSquare + 1e-10;
    return Stereo(db(x[0]), db(x[1]));
  }
  static Stereo PeakDb(Stereo d) {
    const Stereo x = dsp::Abs(d) + 1e-9;
    return Stereo(20.0 * dsp::Log10(x[0]), 20.0 * dsp::Log10(x[1]));
  }

  // The feedback loop solved for this frame's reduction by six Newton steps, lane by lane.
  void SolveFeedback(Stereo inDb, Stereo thresholdDb, const ControlSet& c) {
    double relX[2], relY[2];
    for (int lane = 0; lane < 2; ++lane) {
      const double in = inDb[lane], thr = thresholdDb[lane];
      const double current = (c.wFast + c.wX) * mRelX[lane] + c.wY * mRelY[lane];
      const double over0 = in - current - thr;
      if (current < c.slope * KneeDb(over0, c)) {
        const double k = c.kOldAttack / (1 + c.slope * KneeSlope(over0, c));
        double w = current;
        for (int step = 0; step < 6; ++step) {
          const double over = in - w - thr;
          w = w - (w - current - (c.slope * KneeDb(over, c) - current) * k) / (c.slope * KneeSlope(over, c) * k + 1);
        }
        relX[lane] = relY[lane] = w > 0 ? w : 0.0;
      } else {
        relX[lane] = mRelX[lane] * (1 - c.kRelX);
        relY[lane] = mRelY[lane] * (1 - c.kRelY);
      }
    }
    mRelX = Stereo(relX[0], relX[1]);
    mRelY = Stereo(relY[0], relY[1]);
  }

  Stereo mMeanSquare;
  Stereo mLevelDb{-100.0};
  Stereo mRelFast, mRelX, mRelY, mRelMeter;  // release branches, dB of reduction
  Stereo mReductionPrevDb;                    // release-only reduction of the last frame
};

}  // namespace qm::doriel
