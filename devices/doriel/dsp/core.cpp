#include "devices/doriel/dsp/core.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "framework/dsp/filter_design.h"

namespace qm::doriel {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kFlushFloor = 1e-30;
constexpr int kFlushInterval = 128;
constexpr double kMatrixGainFloorDb = -59.5;  // at or below, a mid or side level mutes
// The input clipper at +28 dBu, bending from 0.8 of it.
constexpr dsp::TanhKnee kInputClip{20.095091452076637, 25.118864315095795};
constexpr dsp::TanhKnee kOutputClipStandard{20.095091452076637, 25.118864315095795};
constexpr dsp::TanhKnee kOutputClipHigh{31.84857364427979, 39.810717055349734};  // +32 dBu
constexpr double kCubicPerDb = 3.4e-4;

double MatrixGainTarget(double levelDb) { return levelDb > kMatrixGainFloorDb ? std::pow(10.0, levelDb / 20) : 0.0; }

Stereo Clip(Stereo x, const dsp::TanhKnee& clip) { return Stereo(clip(x[0]), clip(x[1])); }

}  // namespace

void Core::Init() {
  params = Params{};
  Reset();
}

void Core::Reset() {
  const Params keep = params;
  *this = Core{};
  params = keep;
  mThreshold.value = 10;
  mMix.value = 1;
  mCompIn.value = 1;
  mLink.value = 0.983;
  mMidGain.value = mSideGain.value = 1;
}

void Core::SetUpRate(double sampleRate) {
  mSampleRate = sampleRate;
  RateConstants& r = mRate;
  r.share50 = dsp::OnePoleShare(50, sampleRate);
  r.share125 = dsp::OnePoleShare(125, sampleRate);
  r.dt = 1 / sampleRate;
  r.linkShape = {dsp::OnePoleShare(kTwoPi * 6.5, sampleRate), dsp::OnePoleShare(kTwoPi * 10.86, sampleRate),
                 dsp::OnePoleShare(kTwoPi * 2.9, sampleRate)};
  r.colour = {dsp::OnePoleShare(kTwoPi * 40, sampleRate), dsp::OnePoleShare(kTwoPi * 120, sampleRate)};
  r.loud = DesignThrust(kLoudThrust, sampleRate);
  r.medium = DesignThrust(kMediumThrust, sampleRate);
  r.dcBlocker = dsp::DesignHighPass(5, 0.75, sampleRate);
  // The needles follow their tuning frequencies only from a change of rate.
  r.omegaDrive = kTwoPi * params.p_vudn;
  r.omegaReturn = kTwoPi * params.p_vuret;
  mSourcesMoved = true;
  mDesignStale = true;
}

Core::ControlSources Core::Sources() const {
  const Params& p = params;
  return {p.p_attack, p.p_ratio, p.p_release, p.p_relvar, p.p_knee,   p.p_link,  p.p_type,
          p.p_thrust, p.p_shape, p.p_blend,   p.p_meter,  p.p_analog, p.p_ms};
}

// Parameters change only between calls, so what depends on them alone is checked here.
void Core::BeginBlock() {
  const ControlSources sources = Sources();
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (!(sources[i] == mSourcesSeen[i])) {
      mSourcesSeen = sources;
      mSourcesMoved = true;
      break;
    }
  }
  if (std::memcmp(&params, &mDesignedFor, sizeof(Params)) != 0) mDesignStale = true;

  if (params.p_cal != mCalSeen) {
    mCalSeen = params.p_cal;
    mCalGain = std::pow(10.0, params.p_cal / 20);
    mMatrix.Invalidate();
  }
  if (params.p_xfmr != mOutputStageSeen) {
    mOutputStageSeen = params.p_xfmr;
    mOutputClip = params.p_xfmr > 0.5 ? kOutputClipHigh : kOutputClipStandard;
  }
  if (params.p_mlev != mMidLevelSeen) {
    mMidLevelSeen = params.p_mlev;
    mMidGainTarget = MatrixGainTarget(params.p_mlev);
  }
  if (params.p_slev != mSideLevelSeen) {
    mSideLevelSeen = params.p_slev;
    mSideGainTarget = MatrixGainTarget(params.p_slev);
  }
  mBallistics = {dsp::NeedleConstants::FromResonance(mRate.omegaDrive, params.p_vuz),
                 dsp::NeedleConstants::FromResonance(mRate.omegaReturn, params.p_vuz)};
}

// Only the threshold's share is redone while the threshold glides and nothing else moved.
void Core::UpdateControls(double thresholdDb) {
  mThresholdSeen = thresholdDb;
  mSourcesMoved = false;
  if (mDesignStale) {
    mControls = DesignControls(params, mSampleRate);
    mDesignedFor = params;
    mDesignStale = false;
  }
  mThresholdEffDb = EffectiveThresholdDb(mControls, thresholdDb, params.p_tofs);
  mAutoMakeupDb = AutoMakeupDb(mControls.ratioIndex, thresholdDb);
}

void Core::Perform(const double* const* inputs, double* const* outputs, int frames, double sampleRate) {
  if (frames < 1) return;
  if (!(sampleRate == mSampleRate)) SetUpRate(sampleRate);
  BeginBlock();
  for (int i = 0; i < frames; ++i) ProcessFrame(inputs[0][i], inputs[1][i], outputs, i);
}

void Core::ProcessFrame(double left, double right, double* const* outputs, int i) {
  const Params& p = params;
  const RateConstants& r = mRate;
  const double thresholdDb = mThreshold.Step(p.p_thresh, r.share50);
  if (mSourcesMoved || !(thresholdDb == mThresholdSeen)) UpdateControls(thresholdDb);
  const ControlSet& c = mControls;

  const double sideThresholdDb = mSideThreshold.Step(p.p_sth, r.share50);
  const double link = mLink.Step(c.linkTarget, r.share50);
  const double tilt = mTilt.Step(p.p_tilt, r.share50);
  const double mix = mMix.Step(0.01 * p.p_mix, r.share50);
  const double makeupDb = mMakeup.Step(p.p_man > 0.5 ? p.p_gain : mAutoMakeupDb, r.share50);
  const double compIn = mCompIn.Step(p.p_in, r.share125);
  const double bypass = mBypass.Step(p.p_byp, r.share125);

  // The side channel's threshold offset follows the mid/side amount of the last frame.
  const Stereo thr(mThresholdEffDb, mThresholdEffDb + mMsAmount.value * sideThresholdDb);
  const double msAmount = mMsAmount.Step(c.msTarget, r.share125);
  mMatrix.Update(msAmount, mCalGain);

  const Stereo x = Clip(mMatrix.Encode(left, right, mCalGain), kInputClip);
  const Stereo loud = mLoud.Process(x, r.loud);
  const Stereo medium = mMedium.Process(x, r.medium);
  const Stereo d = c.thrustIndex == 2 ? loud * kLoudThrustGain : (c.thrustIndex == 1 ? medium * kMediumThrustGain : x);
  const Stereo power = 2.0 * (d * d);

  const DetectorOutput detected =
      c.typeOld >= 0.5
          ? mDetector.ProcessFeedback(d, power, thr, (kCellOffsetDb + makeupDb) * compIn, mLinkStage.ExtraDb(), c, p)
          : mDetector.ProcessFeedForward(power, thr, c, p);
  Stereo ownDb;
  const Stereo linkedDb =
      mLinkStage.Process(detected.reductionDb, link, Stereo(1 + 0.1 * tilt, 1 - 0.1 * tilt), c.shapeIndex, r.linkShape, ownDb);

  const Stereo reductionDb = linkedDb * compIn;
  const Stereo wet = GainCell(x, reductionDb, {compIn, makeupDb, c.h2Amount, kCubicPerDb * c.analogOn});
  const Stereo s = Clip(Blend(x, wet, c.blendIndex, mix), mOutputClip);
  const Stereo colour = mColour.Process(s, r.colour);
  const Stereo u = s + c.analogGate * colour + c.noiseAmp * mNoise.Next();
  const Stereo y = mDcBlocker.Process(u, r.dcBlocker);

  const double midGain = mMidGain.Step(mMidGainTarget, r.share50);
  const double sideGain = mSideGain.Step(mSideGainTarget, r.share50);
  const Stereo o = mMatrix.Decode(y, Stereo(1 + msAmount * (midGain - 1), 1 + msAmount * (sideGain - 1)));

  if (++mFlushCounter == kFlushInterval) Flush();

  const double outLeft = o[0] + bypass * (left - o[0]);
  const double outRight = o[1] + bypass * (right - o[1]);
  outputs[0][i] = outLeft;
  outputs[1][i] = outRight;

  // Meters and lamp.
  Stereo target(0.0);
  const bool reductionScale = c.meterIndex == kMeterReduction;
  if (reductionScale) {
    Stereo m = reductionDb;
    if (c.typeOld < 0.5 && c.lateKnee < 0.5) m = dsp::Max(reductionDb - (ownDb - detected.meterReductionDb) * compIn, 0.0);
    target = Stereo(ReductionTarget(m[0]), ReductionTarget(m[1]));
  } else if (c.meterIndex == kMeterOutput) {
    target = Stereo(std::fabs(outLeft * mCalGain), std::fabs(outRight * mCalGain)) * kRectifiedToVu;
  } else if (c.meterIndex == kMeterInput) {
    target = Stereo(std::fabs(mCalGain * left), std::fabs(mCalGain * right)) * kRectifiedToVu;
  }
  outputs[2][i] = mNeedleLeft.Step(target[0], reductionScale, mBallistics, r.dt);
  outputs[3][i] = mNeedleRight.Step(target[1], reductionScale, mBallistics, r.dt);
  outputs[4][i] = LampLevel(reductionDb[0] > reductionDb[1] ? reductionDb[0] : reductionDb[1], detected.overDb[0] > 0 || detected.overDb[1] > 0);
}

// Keeps the recursive memories out of the subnormal range; levels, reductions, glides and
// needles are left alone.
void Core::Flush() {
  mFlushCounter = 0;
  mLoud.Flush(kFlushFloor);
  mMedium.Flush(kFlushFloor);
  mDetector.Flush(kFlushFloor);
  mLinkStage.Flush(kFlushFloor);
  mColour.Flush(kFlushFloor);
  mDcBlocker.Flush(kFlushFloor);
}

}  // namespace qm::doriel
