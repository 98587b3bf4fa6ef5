#include "devices/corvin/dsp/core.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace qm::corvin {
namespace {

// The half-band pair, to the twelve decimals the model was tuned with.
constexpr dsp::HalfbandCoefficients<4> kHalfband{{0.053662356131, 0.372559234556, 0.693291544753, 0.894143716584},
                                                 {0.193588001098, 0.546969637228, 0.806908825733, 0.965920222665}};

constexpr double kDenormalGuard = 1e-25;
constexpr double kMaxDistortionPercent = 100.0;
constexpr double kFlushFloor = 1e-12;

// Uniform noise on the raised level: within +/-1.26e-5 at the input, +/-2.51e-5 at the output.
double InputNoise(std::uint32_t u) { return static_cast<double>(u >> 8) * 1.5020370483398437e-12 - 1.26e-5; }
double OutputNoise(std::uint32_t u) { return static_cast<double>(u >> 8) * 2.9921531677246094e-12 - 2.51e-5; }

StripKnobs Knobs(double input, double attack, double release, double output, double ratio, double detector,
                 double audio, double bypass, double british, const Params& p, double sampleRate) {
  return {attack, audio, british, bypass, detector, input, p.p_j11, output, p.p_power, ratio, release, sampleRate};
}

template <typename F>
Stereo Lanes(const StripSettings* const* s, F field) {
  return Stereo(field(*s[0]), field(*s[1]));
}
Stereo Lanes(const StripGlides& a, const StripGlides& b, dsp::Glide<double> StripGlides::*glide) {
  return Stereo((a.*glide).value, (b.*glide).value);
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
  for (Strip& strip : mStrips) strip.settings.Invalidate(kNoStripKnobs);
}

void Core::UpdateControls(double sampleRate) {
  // With the same parameters and rate and every glide at rest, a frame would change nothing.
  if (mControlsAtRest) return;
  mParamsSeen = params;
  const Params& p = params;
  if (sampleRate != mRate.sampleRate) mRate = RateConstants::For(sampleRate);
  if (p.p_hr != mHeadroomParam) {
    mHeadroomTarget = std::pow(10.0, 0.05 * std::clamp(p.p_hr, 4.0, 28.0) + 0.3);
    mHeadroomParam = p.p_hr;
  }
  if (!mHeadroom.Settled(mHeadroomTarget)) {
    mHeadroom.StepSnapped(mHeadroomTarget, mRate.paramShare);
    mControlsMoved = true;
  }

  // Strip 2 takes strip 1's settings while linked; the link is a hard switch.
  const StripKnobs first = Knobs(p.p_in, p.p_atk, p.p_rel, p.p_out, p.p_ratio, p.p_det, p.p_audio, p.p_byp,
                                 p.p_brit, p, sampleRate);
  const bool linked = p.p_lnk > 0.5;
  const StripKnobs second = linked ? first
                                   : Knobs(p.p_in_r, p.p_atk_r, p.p_rel_r, p.p_out_r, p.p_ratio_r, p.p_det_r,
                                           p.p_audio_r, p.p_byp_r, p.p_brit_r, p, sampleRate);
  const double mix[2] = {p.p_mix, linked ? p.p_mix : p.p_mix_r};
  const StripKnobs* knobs[2] = {&first, &second};
  for (int i = 0; i < 2; ++i) {
    Strip& strip = mStrips[i];
    const StripSettings* settings = &strip.settings.Get(*knobs[i], [this](const StripKnobs& k) {
      mControlsMoved = true;
      return DeriveStripSettings(k);
    });
    mSettings[i] = settings;
    mControlsMoved |= strip.glides.Step(*settings, mix[i], mRate);
  }
  mImageLink = p.p_ilink > 0.5;
  if (mControlsMoved) UpdateLaneControls();
  mControlsAtRest = !mControlsMoved;
  mControlsMoved = false;
}

void Core::UpdateLaneControls() {
  const StripGlides& g1 = mStrips[0].glides;
  const StripGlides& g2 = mStrips[1].glides;
  const StripSettings* const* s = mSettings;
  LaneControls& l = mLanes;
  l.inputGain = Lanes(g1, g2, &StripGlides::inputGain);
  l.audioHighPass = Lanes(g1, g2, &StripGlides::audioHighPass);
  l.mix = Lanes(g1, g2, &StripGlides::mix);
  l.off = Lanes(g1, g2, &StripGlides::off);
  l.ceilings[0] = InputStage::Ceiling(g1.Ceiling());
  l.ceilings[1] = InputStage::Ceiling(g2.Ceiling());
  l.detector = {Lanes(g1, g2, &StripGlides::detectorLink), Lanes(g1, g2, &StripGlides::detectorHighPass),
                Lanes(g1, g2, &StripGlides::bandEmphasis), {s[0]->opto, s[1]->opto}};

  GainStageControls& k = l.gainStage;
  k.british = Lanes(g1, g2, &StripGlides::british);
  k.britishThresholdDb = Lanes(s, [](const StripSettings& x) { return x.curve.britishThresholdDb(); });
  k.levelReductionFactor = Lanes(s, [](const StripSettings& x) { return x.levelReductionFactor; });
  k.rippleDepth = Lanes(s, [](const StripSettings& x) { return x.rippleDepth; });
  k.evenOrder = Stereo(g1.EvenOrder(), g2.EvenOrder());
  k.harmonicWeight = Lanes(s, [](const StripSettings& x) { return x.harmonicWeight; });
  k.distortion2 = Lanes(g1, g2, &StripGlides::distortion2);
  k.distortion3 = Lanes(g1, g2, &StripGlides::distortion3);
  const Stereo base = Lanes(s, [](const StripSettings& x) { return x.distortionBase; });
  const Stereo amount2 = Lanes(s, [](const StripSettings& x) { return x.distortion2Amount; });
  const Stereo amount3 = Lanes(s, [](const StripSettings& x) { return x.distortion3Amount; });
  k.reductionAmount = base + k.distortion2 * (amount2 - base) + k.distortion3 * (amount3 - base);
  const Stereo knee = Lanes(s, [](const StripSettings& x) { return x.distortionKnee; });
  const Stereo knee3 = Lanes(s, [](const StripSettings& x) { return x.distortionKnee3; });
  k.reductionKneeDb = knee + k.distortion3 * (knee3 - knee);
  k.reductionFadeDb = 9.0 - 3.0 * k.distortion3;
  k.outputGain = Lanes(g1, g2, &StripGlides::outputGain);
}

inline void Core::RunInput(Front& f, Stereo inputNoise) {
  f.input = mInput.Process(f.dry, mHeadroom.value, mLanes.inputGain, inputNoise, mLanes.ceilings, mLanes.audioHighPass,
                           mRate);
}

inline void Core::RunDetector(Front& f) {
  mDetector.Process(f.input.audio, mLanes.detector, mRate, f.levels);
  f.ripple = mDetector.ripple();
  f.meanSquare = mDetector.meanSquare();
}

inline Core::Reduction Core::RunGainComputers(const Front& f, double sideOffsetDb2) {
  // Initialised in place: a copy of a step would read it back before its stores have landed.
  const GainComputer::Step steps[2] = {mStrips[0].gainComputer.Plan(f.levels[0], 0.0, *mSettings[0], mRate),
                                       mStrips[1].gainComputer.Plan(f.levels[1], sideOffsetDb2, *mSettings[1], mRate)};
  double fastDb[2];
  for (int i = 0; i < 2; ++i) fastDb[i] = mStrips[i].gainComputer.Settle(steps[i], *mSettings[i], mRate);
  // Image link: both strips take the larger reduction (the peak records and T stay their own).
  if (mImageLink) {
    const double joined = std::max(fastDb[0], fastDb[1]);
    for (int i = 0; i < 2; ++i) mStrips[i].gainComputer.JoinReduction(fastDb[i] = joined);
  }
  return {Stereo(fastDb[0], fastDb[1]),
          Stereo(mStrips[0].gainComputer.slowReductionDb(), mStrips[1].gainComputer.slowReductionDb())};
}

inline Stereo Core::RunReductionSum(const Front& f, const Reduction& r) {
  const Stereo levelDb(f.levels[0].levelDb, f.levels[1].levelDb);
  Stereo totalDb = mReductionSum.Process(r.fastDb, r.slowDb, levelDb, f.meanSquare, mLanes.gainStage, mRate);
  if (mImageLink) totalDb = Stereo(std::max(totalDb[0], totalDb[1]));
  mMeterHoldDb = dsp::Max(mRate.meterDecay * mMeterHoldDb, totalDb);
  return totalDb;
}

inline Stereo Core::RunAmplifier(const Front& f, Stereo totalDb, Stereo outputNoise, bool first) {
  const Stereo out = mAmplifier.Process(f.input.audio, f.input.ceilingResidual, totalDb, f.ripple, outputNoise,
                                        mLanes.gainStage, mRate, first);
  return f.dry + mLanes.mix * (out / mHeadroom.value - f.dry);
}

double Core::DistortionMeter() const {
  const Stereo strips = mAmplifier.DistortionPercent() * (1.0 - mLanes.off);
  return std::min(std::max(std::max(0.0, strips[0]), strips[1]), kMaxDistortionPercent);
}

// Each chunk runs in seven passes, each over every frame of the chunk before the next begins, so
// that neighbouring frames overlap instead of each waiting on one long chain. Every stage keeps
// its own state and sees its frames in order, so every value takes the same steps as frame by
// frame; decayed state is flushed at the end of each frame in the pass that owns it.

// Pass 1: M/S encoding, the noise of the frame and the half-band split.
void Core::RunSplits(const double* const* inputs, int offset, int n) {
  for (int f = 0; f < n; ++f) {
    mStereoMode.Step(params.p_ms, params.p_sth, mRate.rampStep);
    mChunk.mode[f] = mStereoMode;
    const Stereo dry = mChunk.dry[f] = mStereoMode.Encode(inputs[0][offset + f], inputs[1][offset + f]);

    // Noise in its fixed order: per sub-sample both strips' input noise, then their output noise.
    double noise[8];
    for (int i = 0; i < 8; ++i) {
      const std::uint32_t u = mNoise.Next(dsp::kLcgNumericalRecipes);
      noise[i] = (i & 2) ? OutputNoise(u) : InputNoise(u);
    }
    for (int s = 0; s < 2; ++s) {
      mChunk.inputNoise[f][s] = Stereo(noise[4 * s], noise[4 * s + 1]);
      mChunk.outputNoise[f][s] = Stereo(noise[4 * s + 2], noise[4 * s + 3]);
    }
    mInterpolator.Process(dry + kDenormalGuard, kHalfband, mChunk.front[f][0].dry, mChunk.front[f][1].dry);
  }
}

// Pass 2: the input stages.
void Core::RunInputs(int n) {
  for (int f = 0; f < n; ++f) {
    for (int s = 0; s < 2; ++s) RunInput(mChunk.front[f][s], mChunk.inputNoise[f][s]);
  }
}

// Pass 3: the detectors.
void Core::RunDetectors(int n) {
  for (int f = 0; f < n; ++f) {
    for (Front& front : mChunk.front[f]) RunDetector(front);
  }
}

// Pass 4: both strips' gain computers.
void Core::RunGainComputers(int n) {
  for (int f = 0; f < n; ++f) {
    const double sideOffsetDb = mChunk.mode[f].sideOffsetDb();
    for (int s = 0; s < 2; ++s) mChunk.reduction[f][s] = RunGainComputers(mChunk.front[f][s], sideOffsetDb);
    for (Strip& strip : mStrips) strip.gainComputer.FlushDecayed();
  }
}

// Pass 5: the total reductions and their meters.
void Core::RunReductionSums(double* const* outputs, int offset, int n) {
  const double power = params.p_power > 0.5 ? 1.0 : 0.0;
  for (int f = 0; f < n; ++f) {
    for (int s = 0; s < 2; ++s) mChunk.totalReductionDb[f][s] = RunReductionSum(mChunk.front[f][s], mChunk.reduction[f][s]);
    outputs[2][offset + f] = power * mMeterHoldDb[0];
    outputs[3][offset + f] = power * mMeterHoldDb[1];
    mReductionSum.FlushDecayed();
    mMeterHoldDb = FlushBelow(mMeterHoldDb, kFlushFloor);
  }
}

// Pass 6: the amplifiers and the distortion meter.
void Core::RunAmplifiers(double* const* outputs, int offset, int n) {
  const double power = params.p_power > 0.5 ? 1.0 : 0.0;
  for (int f = 0; f < n; ++f) {
    const Front* front = mChunk.front[f];
    const Stereo* totalDb = mChunk.totalReductionDb[f];
    for (int s = 0; s < 2; ++s) mChunk.wet[f][s] = RunAmplifier(front[s], totalDb[s], mChunk.outputNoise[f][s], s == 0);
    outputs[4][offset + f] = power * DistortionMeter();
    mAmplifier.FlushDecayed();
  }
}

// Pass 7: the join of the sub-samples, DC blocker, bypass and M/S decoding.
void Core::RunJoins(double* const* outputs, int offset, int n) {
  for (int f = 0; f < n; ++f) {
    const Stereo joined = mDcBlocker.Process(mDecimator.Process(mChunk.wet[f][0], mChunk.wet[f][1], kHalfband),
                                             mRate.dcBlockerPole);
    const StereoModeSwitch& mode = mChunk.mode[f];
    double wetLeft, wetRight, dryLeft, dryRight;
    mode.Decode(joined * (1.0 - mLanes.off), wetLeft, wetRight);
    mode.Decode(mChunk.dry[f] * mLanes.off, dryLeft, dryRight);
    const int at = offset + f;
    outputs[0][at] = mode.ramp() * wetLeft + dryLeft;
    outputs[1][at] = mode.ramp() * wetRight + dryRight;
  }
}

void Core::Perform(const double* const* inputs, double* const* outputs, int frames, double sampleRate) {
  // Parameters change only between calls.
  if (!(params == mParamsSeen) || sampleRate != mRate.sampleRate) mControlsAtRest = false;
  for (int offset = 0; offset < frames;) {
    // Once the controls rest they stay so for the rest of the call, and a whole chunk shares them;
    // while they move, each frame is a chunk of its own.
    UpdateControls(sampleRate);
    const int n = mControlsAtRest ? std::min(kChunk, frames - offset) : 1;
    RunSplits(inputs, offset, n);
    RunInputs(n);
    RunDetectors(n);
    RunGainComputers(n);
    RunReductionSums(outputs, offset, n);
    RunAmplifiers(outputs, offset, n);
    RunJoins(outputs, offset, n);
    offset += n;
  }
}

}  // namespace qm::corvin
