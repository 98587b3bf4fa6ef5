#pragma once
// The level detector and its release model, both channels in the two lanes. The feed-forward
// form ("New") follows the filtered input; the feedback form ("Old") follows the level after the
// gain cell, as the unit's original side chain did, by subtracting its own reduction. The release
// is three branches of different speed whose weighted sum is the gain reduction.

#include "devices/doriel/dsp/controls.h"
#include "framework/dsp/fast_math.h"
#include "devices/doriel/dsp/lanes.h"

namespace qm::doriel {

// The static curve's knee: linear above half the knee width, a parabola across it, 0 below.
inline Stereo Knee(Stereo x, const ControlSet& c) {
  const Stereo t = x + c.kneeHalf;
  return Where(LessEqual(c.kneeHalf, x), x, Where(Less(-c.kneeHalf, x), t * t * c.kneeHalfInv, 0.0));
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
  DetectorOutput ProcessFeedForward(Stereo power, Stereo thresholdDb, const ControlSet& c, const Params& p) {
    mMeanSquare += Where(Less(mMeanSquare, power), c.kRmsAttack, c.kRms) * (power - mMeanSquare);
    const Stereo levelDb = PowerDb(mMeanSquare);
    mLevelDb += Where(Less(mLevelDb, levelDb), c.kAttack, c.kLevelRelease) * (levelDb - mLevelDb);
    if (p.p_dfl >= 0) mLevelDb = dsp::Max(mLevelDb, thresholdDb - c.kneeHalf - p.p_dfl);
    const Stereo overDb = mLevelDb - thresholdDb;
    const Stereo targetDb = c.lateKnee <= 0 ? c.slope * Knee(overDb, c) : dsp::Max(overDb + c.kneeHalf, 0.0);

    // Release: the slow branches recover more slowly the deeper the last reduction.
    const Stereo r = 1.0 / (1.0 + p.p_rgc * (1 - c.lateKnee) * dsp::Max(mReductionPrevDb, 0.0));
    mRelFast *= 1 - c.kFast;
    mRelX *= 1.0 - c.kRelX * r;
    mRelY *= 1.0 - c.kRelY * r;
    mRelMeter *= 1.0 - c.kRelMeter * r;
    mReductionPrevDb = c.wX * mRelX + c.wFast * mRelFast + c.wY * mRelY;

    // Attack: every branch below the target moves towards it.
    const LaneMask attack = LessEqual(mReductionPrevDb, targetDb);
    mRelFast = Where(attack, mRelFast + c.kAttackFast * (targetDb - mRelFast), mRelFast);
    mRelX = Where(attack, mRelX + c.kAttackFast * (targetDb - mRelX), mRelX);
    mRelY = Where(attack, mRelY + c.kAttackSlow * (targetDb - mRelY), mRelY);
    mRelMeter = Where(attack, mRelMeter + c.kAttackSlow * (targetDb - mRelMeter), mRelMeter);
    Stereo reductionDb = c.wX * mRelX + c.wFast * mRelFast + c.wY * mRelY;
    const Stereo meterDb = c.wY * mRelMeter + c.wFast * mRelFast + c.wX * mRelX;
    if (c.lateKnee > 0) reductionDb = c.slope * Knee(reductionDb - c.kneeHalf, c);
    return {reductionDb, meterDb, overDb};
  }

  // `makeupDb` is what the gain cell adds and `linkExtraDb` the last frame's extra reduction from
  // the link, so the detector sees the level after the gain cell.
  DetectorOutput ProcessFeedback(Stereo d, Stereo power, Stereo thresholdDb, double makeupDb, Stereo linkExtraDb,
                                 const ControlSet& c, const Params& p) {
    mMeanSquare += c.kRms * (power - mMeanSquare);
    const Stereo levelDb = p.p_oldrms > 0 ? PowerDb(mMeanSquare) : PeakDb(d);
    const Stereo inDb = levelDb - linkExtraDb + makeupDb - c.oldOffsetDb;
    const double wXF = c.wFast + c.wX;
    if (p.p_oldlev > 0) {
      Stereo currentDb = wXF * mRelX + c.wY * mRelY;
      if (c.lateKneeOld > 0) currentDb = c.slope * Knee(currentDb - c.kneeHalf, c);
      const Stereo driveDb = inDb - currentDb;
      mLevelDb += Where(Less(mLevelDb, driveDb), c.kOldAttack, c.kOldRelease) * (driveDb - mLevelDb);
      mLevelDb = dsp::Max(mLevelDb, thresholdDb - c.kneeHalf - p.p_dfl);
      const Stereo overDb = mLevelDb - thresholdDb;
      const Stereo targetDb =
          c.lateKneeOld <= 0 ? c.slope * Knee(overDb, c) : dsp::Max(overDb + c.kneeHalf, 0.0);
      mRelX *= 1.0 - c.kRelX;
      mRelY *= 1.0 - c.kRelY;
      Stereo reductionDb = wXF * mRelX + c.wY * mRelY;
      const LaneMask attack = LessEqual(reductionDb, targetDb);
      mRelX = Where(attack, targetDb, mRelX);
      mRelY = Where(attack, targetDb, mRelY);
      reductionDb = Where(attack, targetDb, reductionDb);
      if (c.lateKneeOld > 0) reductionDb = c.slope * Knee(reductionDb - c.kneeHalf, c);
      return {reductionDb, reductionDb, inDb - reductionDb - thresholdDb};
    }
    SolveFeedback(inDb, thresholdDb, c);
    const Stereo reductionDb = wXF * mRelX + c.wY * mRelY;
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
