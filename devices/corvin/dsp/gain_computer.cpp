#include "devices/corvin/dsp/gain_computer.h"

#include <algorithm>

#include "framework/dsp/fast_math.h"
#include "framework/dsp/glide.h"

namespace qm::corvin {
namespace {

constexpr int kNewtonSteps = 4;
constexpr double kAttackOvershootDb = 14.0;  // overshoot beyond which the attack shortens
constexpr double kReleaseDropDb = 0.5;       // a held target this far below R means the peak is over
constexpr double kSlopeLimitDistanceDb = 3.0;
constexpr double kSlowFallDbPerSecond = 9.6;

double Ramp01(double x) { return std::clamp(x, 0.0, 1.0); }

// 1 / (1 + slope)^0.8, the loop's stiffness inverted: it scales the one-pole weight down.
const dsp::PowerLaw kLooseness(-0.8);

}  // namespace

// `heldLevelDb` is the held level less T, the side offset and rp; the curve at it (E) tells
// whether the held peak is over.
inline GainComputer::Ballistics GainComputer::TimeConstant(bool attack, double heldLevelDb, double targetDb, double rp,
                                                    double quietCount, double holdCount, const StripSettings& s,
                                                    const RateConstants& c) const {
  const double g = c.g;
  if (attack) {
    if (s.opto) return {dsp::Exp(g / (s.attackSeconds / (1.0 + 0.04 * (targetDb - rp)))), false};
    const double overshootDb = heldLevelDb - s.curve.offsetDb();
    const double excessDb = std::max(overshootDb - kAttackOvershootDb, 0.0) * s.overshootFactor;
    if (excessDb > 0.0) return {dsp::Exp(g / (s.attackSeconds * dsp::DbToGain(-excessDb))), false};
    return {s.attackGrowth, false};
  }
  // Just after a peak (within the margin), the release runs fast once the held target has dropped
  // below R or the level has gone quiet.
  const bool nearPeak = rp > mPeakDb - mMarginDb;
  const bool peakOver = nearPeak && (quietCount > c.quietSubSamples ||
                                     s.curve.At(heldLevelDb).reductionDb < rp - kReleaseDropDb);
  if (s.opto) {
    double tau = (0.88 + 0.5 * mMemory) * s.memorySeconds;
    double growth = dsp::Exp(g / tau);
    if (tau > 0.002 && peakOver) tau = 0.002, growth = c.growth2ms;
    if (s.britishMode) tau *= 0.5, growth = dsp::Exp(g / tau);
    return {growth, false};
  }
  if (!peakOver) {
    if (rp > mPeakDb && holdCount > c.fastHoldSubSamples) return {s.releaseSeconds > 0.003 ? c.growth3ms : s.releaseGrowth, false};
    if (mReleaseCount < s.releaseHoldSubSamples) return {c.growthHold, false};
    return {s.releaseGrowth, false};
  }
  return {s.releaseSeconds > 0.002 ? c.growth2ms : s.releaseGrowth, true};
}

// Solves x = (rp + z f(level - x)) / (1 + z) for the new reduction, starting from rp (where the
// curve is `target`) inside the bracket that the linearised step gives.
inline double GainComputer::Solve(double levelDb, double rp, CurvePoint target, double z, bool attack,
                           const StripSettings& s) const {
  const double onePlusZ = 1.0 + z;
  const double linear = (rp + z * target.reductionDb) / onePlusZ;
  const double lo = attack ? rp : linear, hi = attack ? linear : rp;
  double x = rp;
  for (int step = 0; step < kNewtonSteps; ++step) {
    const CurvePoint p = step == 0 ? target : s.curve.At(levelDb - x);
    double next = x - (x * onePlusZ - rp - z * p.reductionDb) / (onePlusZ + z * p.slope);
    next = std::min(std::max(next, lo), hi);
    if (next == x) break;
    x = next;
  }
  return std::max(x, 0.0);
}

inline void GainComputer::UpdateSlowReduction(double heldDb, double targetDb, double rp, const StripSettings& s,
                                       const RateConstants& c) {
  const double g = c.g, r = s.releaseKnob;
  // The opto's slow component falls more slowly after heavy compression and with long releases.
  const double fallShare =
      s.opto ? 1.0 - dsp::Exp(-g / (0.315 + 0.5625 * mMemory + r * r * (0.01015 + 0.018125 * mMemory)))
             : c.slowFallShare;
  const double share = s.slowBase + s.slowDepth * Ramp01((heldDb - 26.0) / 8.0) * s.slowScale;
  const double followed = std::max(share, 0.0) * mReduction;
  double& t = mSlowReduction;
  if (t >= followed) {
    t = t - std::min((t - followed) * fallShare, kSlowFallDbPerSecond * g);
  } else if (targetDb > 0.5 * rp) {
    const double v = std::max(heldDb - s.curve.offsetDb() - 20.0, 0.0) / 2.0;
    const double rise = v == 0.0 ? c.slowRiseShare : c.slowRiseShare * dsp::DbToGain(v);
    t = t + std::min(rise, 0.5) * (followed - t);
  }
}

GainComputer::Step GainComputer::Plan(const StripLevels& in, double sideOffsetDb, const StripSettings& s,
                                      const RateConstants& c) {
  Step step{};
  const double rp = step.rp = mReduction;
  step.levelDb = in.levelDb - mSlowReduction + s.gridOffsetDb - sideOffsetDb;
  step.heldDb = in.heldDb;
  const double heldLevelDb = in.heldDb - mSlowReduction - sideOffsetDb - rp;
  const CurvePoint target = s.curve.At(step.levelDb - rp);  // F, F'
  step.target = target;
  step.attack = rp < target.reductionDb;
  const Ballistics b =
      TimeConstant(step.attack, heldLevelDb, target.reductionDb, rp, in.quietCount, in.holdCount, s, c);
  step.fastRelease = b.fastRelease;
  // A steeper curve makes the loop react faster, so the time constant is stretched by its slope.
  const double overshootDb = step.levelDb - rp - s.curve.offsetDb();
  const double slope = step.attack ? std::min(target.reductionDb / std::max(overshootDb, 0.25), target.slope) : target.slope;
  const bool idle = rp == 0.0 && target.reductionDb == 0.0;
  if (!idle && slope != mStiffnessSlope) {
    mLooseness = slope != 0.0 ? kLooseness(1.0 + slope) : 1.0;
    mStiffnessSlope = slope;
  }
  step.z = (b.growth - 1.0) * mLooseness;
  return step;
}

double GainComputer::Settle(const Step& step, const StripSettings& s, const RateConstants& c) {
  const double rp = step.rp;
  const bool idle = rp == 0.0 && step.target.reductionDb == 0.0;
  double r = idle ? 0.0 : Solve(step.levelDb, rp, step.target, step.z, step.attack, s);
  if (!step.fastRelease && rp < mPeakDb - kSlopeLimitDistanceDb) r = std::max(r, rp - s.releaseSlopeLimitDb);
  if (rp <= r) {
    mPeakDb = r;
    mReleaseCount = 0.0;
  } else {
    mReleaseCount += 1.0;
  }
  mReduction = r;
  UpdateSlowReduction(step.heldDb, step.target.reductionDb, rp, s, c);
  mMarginDb = s.marginScale * Ramp01(mPeakDb / 6.0);
  const double memoryTarget = Ramp01(r / 15.0);
  mMemory = mMemory + (mMemory < memoryTarget ? c.memoryRiseShare : c.memoryFallShare) * (memoryTarget - mMemory);
  return r;
}

void GainComputer::FlushDecayed() {
  mReduction = dsp::FlushBelow(mReduction, 1e-12);
  mSlowReduction = dsp::FlushBelow(mSlowReduction, 1e-12);
  mMemory = dsp::FlushBelow(mMemory, 1e-12);
}

}  // namespace qm::corvin
