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

// A glide that its next step would leave where it is.
bool AtRest(const dsp::Glide<double>& glide, double target, double share) {
  return glide.value + share * (target - glide.value) == glide.value;
}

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
  for (int offset = 0; offset < frames; offset += kChunk) {
    const int n = frames - offset < kChunk ? frames - offset : kChunk;
    const int untilFlush = kFlushInterval - 1 - mFlushCounter;
    const int flushAt = untilFlush < n ? untilFlush : -1;
    const double* left = inputs[0] + offset;
    const double* right = inputs[1] + offset;
    double* const out[kNumOutputs] = {outputs[0] + offset, outputs[1] + offset, outputs[2] + offset,
                                      outputs[3] + offset, outputs[4] + offset};
    RunControls(n);
    RunInput(left, right, n, flushAt);
    RunDetector(out[4], n, flushAt);
    RunGainCell(n);
    RunOutput(left, right, out[0], out[1], n, flushAt);
    RunMeters(left, right, out, out[2], out[3], n);
    mFlushCounter = (mFlushCounter + n) % kFlushInterval;
  }
}

// The glides, the control set and the matrix. Once every glide rests on its target (and the
// threshold with it), a chunk's controls are one record.
void Core::RunControls(int frames) {
  const Params p = params;
  const RateConstants r = mRate;
  const double makeupTarget = p.p_man > 0.5 ? p.p_gain : mAutoMakeupDb;
  // Left/right that stays so for the whole chunk: the matrix is the identity.
  mLeftRight = mMsAmount.value == 0 && Nearest(p.p_ms) == 0;
  const bool atRest = !mSourcesMoved && mThreshold.value == mThresholdSeen && AtRest(mThreshold, p.p_thresh, r.share50) &&
                      AtRest(mSideThreshold, p.p_sth, r.share50) && AtRest(mLink, mControls.linkTarget, r.share50) &&
                      AtRest(mTilt, p.p_tilt, r.share50) && AtRest(mMakeup, makeupTarget, r.share50) &&
                      AtRest(mCompIn, p.p_in, r.share125) && AtRest(mMsAmount, mControls.msTarget, r.share125);
  if (atRest) {
    const double ms = mMsAmount.value;
    const FrameControls f{Stereo(mThresholdEffDb, mThresholdEffDb + ms * mSideThreshold.value), mLink.value,
                          mTilt.value, mMakeup.value, mCompIn.value, ms, mMatrix.Update(ms, mCalGain)};
    mFrameControls[0] = f;
    mControlsStride = 0;
    return;
  }
  mControlsStride = 1;
  for (int i = 0; i < frames; ++i) {
    const double thresholdDb = mThreshold.Step(p.p_thresh, r.share50);
    if (mSourcesMoved || !(thresholdDb == mThresholdSeen)) UpdateControls(thresholdDb);
    FrameControls& f = mFrameControls[i];
    const double sideThresholdDb = mSideThreshold.Step(p.p_sth, r.share50);
    f.link = mLink.Step(mControls.linkTarget, r.share50);
    f.tilt = mTilt.Step(p.p_tilt, r.share50);
    f.makeupDb = mMakeup.Step(p.p_man > 0.5 ? p.p_gain : mAutoMakeupDb, r.share50);
    f.compIn = mCompIn.Step(p.p_in, r.share125);
    // The side channel's threshold offset follows the mid/side amount of the last frame.
    f.thresholdDb = Stereo(mThresholdEffDb, mThresholdEffDb + mMsAmount.value * sideThresholdDb);
    f.msAmount = mMsAmount.Step(mControls.msTarget, r.share125);
    f.rotation = mMatrix.Update(f.msAmount, mCalGain);
  }
}

// Calibration and matrix, the input clipper and the detector filters.
void Core::RunInput(const double* left, const double* right, int frames, int flushAt) {
  const RateConstants r = mRate;
  const int thrust = mControls.thrustIndex;
  for (int i = 0; i < frames; ++i) {
    const Stereo x = Clip(mLeftRight ? Stereo(left[i], right[i]) * mCalGain
                                     : Controls(i).rotation.Encode(left[i], right[i], mCalGain),
                          kInputClip);
    const Stereo loud = mLoud.Process(x, r.loud);
    const Stereo medium = mMedium.Process(x, r.medium);
    mSignals[i].input = x;
    mSignals[i].detector = thrust == 2 ? loud * kLoudThrustGain : (thrust == 1 ? medium * kMediumThrustGain : x);
    if (i == flushAt) {
      mLoud.Flush(kFlushFloor);
      mMedium.Flush(kFlushFloor);
    }
  }
}

// Detector and link, and the activity lamp. Flattened so that the logarithms are inlined: a call
// would spill every live lane.
[[gnu::flatten]] void Core::RunDetector(double* __restrict lamp, int frames, int flushAt) {
  const Params p = params;
  const ControlSet c = mControls;
  const bool feedback = c.typeOld >= 0.5;
  const bool needleFollowsMeterBranch = !feedback && c.lateKnee < 0.5;
  const DetectorLanes k(c, p);
  // Local copies keep the recursions in registers over the chunk.
  Detector detector = mDetector;
  StereoLink linkStage = mLinkStage;
  for (int i = 0; i < frames; ++i) {
    const FrameControls& f = Controls(i);
    FrameSignals& s = mSignals[i];
    const Stereo power = 2.0 * (s.detector * s.detector);
    const DetectorOutput detected =
        feedback ? detector.ProcessFeedback(s.detector, power, f.thresholdDb, (kCellOffsetDb + f.makeupDb) * f.compIn,
                                            linkStage.ExtraDb(), k, c)
                 : detector.ProcessFeedForward(power, f.thresholdDb, k);
    Stereo ownDb;
    const Stereo linkedDb = linkStage.Process(detected.reductionDb, f.link, Stereo(1 + 0.1 * f.tilt, 1 - 0.1 * f.tilt),
                                               c.shapeIndex, mRate.linkShape, ownDb);
    const Stereo reductionDb = linkedDb * f.compIn;
    s.reductionDb = reductionDb;
    // The feed-forward needles follow the meter branch in place of branch Y.
    s.needleReductionDb = needleFollowsMeterBranch
                              ? dsp::Max(reductionDb - (ownDb - detected.meterReductionDb) * f.compIn, 0.0)
                              : reductionDb;
    lamp[i] = LampLevel(reductionDb[0] > reductionDb[1] ? reductionDb[0] : reductionDb[1],
                        detected.overDb[0] > 0 || detected.overDb[1] > 0);
    if (i == flushAt) {
      detector.Flush(kFlushFloor);
      linkStage.Flush(kFlushFloor);
    }
  }
  mDetector = detector;
  mLinkStage = linkStage;
}

// The gain cell, blend and mix, and the output clipper.
void Core::RunGainCell(int frames) {
  const ControlSet c = mControls;
  const double mixTarget = 0.01 * params.p_mix;
  for (int i = 0; i < frames; ++i) {
    const FrameControls& f = Controls(i);
    FrameSignals& s = mSignals[i];
    const double mix = mMix.Step(mixTarget, mRate.share50);
    const Stereo wet = GainCell(s.input, s.reductionDb, {f.compIn, f.makeupDb, c.h2Amount, kCubicPerDb * c.analogOn});
    s.processed = Clip(Blend(s.input, wet, c.blendIndex, mix), mOutputClip);
  }
}

// Transformer colour and noise, DC blocker, output matrix and bypass.
void Core::RunOutput(const double* left, const double* right, double* __restrict outLeft, double* __restrict outRight,
                     int frames, int flushAt) {
  const ControlSet c = mControls;
  const RateConstants r = mRate;
  const bool leftRight = mLeftRight;
  const bool inCircuit = mBypass.value == 0 && params.p_byp == 0;
  for (int i = 0; i < frames; ++i) {
    const FrameControls& f = Controls(i);
    const Stereo s = mSignals[i].processed;
    const Stereo colour = mColour.Process(s, r.colour);
    const Stereo u = s + c.analogGate * colour + c.noiseAmp * mNoise.Next();
    const Stereo y = mDcBlocker.Process(u, r.dcBlocker);
    if (i == flushAt) {
      mColour.Flush(kFlushFloor);
      mDcBlocker.Flush(kFlushFloor);
    }
    const double midGain = mMidGain.Step(mMidGainTarget, r.share50);
    const double sideGain = mSideGain.Step(mSideGainTarget, r.share50);
    // Settled in left/right the matrix only removes the calibration, and at rest out of bypass
    // the crossfade passes the processed signal: both give the same numbers as the full forms.
    const Stereo o = leftRight ? y * f.rotation.outScale
                               : f.rotation.Decode(y, Stereo(1 + f.msAmount * (midGain - 1), 1 + f.msAmount * (sideGain - 1)));
    if (inCircuit) {
      outLeft[i] = o[0];
      outRight[i] = o[1];
      continue;
    }
    const double bypass = mBypass.Step(params.p_byp, r.share125);
    outLeft[i] = o[0] + bypass * (left[i] - o[0]);
    outRight[i] = o[1] + bypass * (right[i] - o[1]);
  }
}

// The two needles on the scale the meter switch selects.
void Core::RunMeters(const double* left, const double* right, const double* const* outputs,
                     double* __restrict needleLeft, double* __restrict needleRight, int frames) {
  const int source = mControls.meterIndex;
  const bool reductionScale = source == kMeterReduction;
  const double dt = mRate.dt;
  MeterNeedle needleL = mNeedleLeft, needleR = mNeedleRight;
  for (int i = 0; i < frames; ++i) {
    Stereo target(0.0);
    if (reductionScale) {
      const Stereo db = mSignals[i].needleReductionDb;
      target = Stereo(ReductionTarget(db[0]), ReductionTarget(db[1]));
    } else if (source == kMeterOutput) {
      target = Stereo(std::fabs(outputs[0][i] * mCalGain), std::fabs(outputs[1][i] * mCalGain)) * kRectifiedToVu;
    } else if (source == kMeterInput) {
      target = Stereo(std::fabs(mCalGain * left[i]), std::fabs(mCalGain * right[i])) * kRectifiedToVu;
    }
    needleLeft[i] = needleL.Step(target[0], reductionScale, mBallistics, dt);
    needleRight[i] = needleR.Step(target[1], reductionScale, mBallistics, dt);
  }
  mNeedleLeft = needleL;
  mNeedleRight = needleR;
}

}  // namespace qm::doriel
