/*
 * Turns a block of stereo input into preamplified, equalised output. Perform first brings the
 * cached designs and glide targets up to date with the parameters and sample rate, then tests
 * whether the glides have settled, and then cuts the call into blocks. A block runs through a
 * fixed series of passes that hand audio on in shared buffers: mFrames at the base rate,
 * mSubSamples at twice that rate. The passes also share one table of control records and one of
 * noise, which must be filled before the audio passes read them.
 */
#include "devices/sarrow/dsp/core.h"

#include <algorithm>
#include <cmath>

#include "framework/dsp/fast_math.h"
#include "framework/dsp/glide.h"

namespace qm::sarrow {

namespace {

constexpr double kWorkingLevel = 7.943282347242816;  // +18 dB; the output takes it back
constexpr double kReturnLevel = 0.12589254117941673;  // -18 dB
constexpr double kMicPad = 0.0031622776601683794;     // -50 dB
constexpr double kLineNoise = 3.5481338923357534e-05;
constexpr double kFlushFloor = 1e-30;
// The mended input limits of the two cubic curves, inside their folding points.
constexpr double kPreampCurveLimit = 72.0;
// With q = w / 10, the output curve w + 0.003 q² - 0.008 q³ turns back near w = -203 and w = +205,
// so 200 stays on its rising part. Changing those coefficients means working this limit out again.
constexpr double kOutputCurveLimit = 200.0;
// Uniform noise in [-1, 1) has a mean square of 1/3, hence a factor close to the square root of 3.
constexpr double kNoiseScale = 1.732051615138131;     // uniform noise of unit power
constexpr double kOutputNoise = 6.887183702123422e-05;

// Each slope is the reciprocal of its span, so the curve leaves the knee with slope 1 and has no
// corner there. The ceiling is knee plus span: about 17.78 + 7.34 = 25.12 above and 23.71 below.
constexpr AsymmetricClip kPreampClip{17.78279410038923,  7.336070214706567, 0.13631276292793754,
                                     16.788040181225607, 6.925696875390944, 0.14438980192062645};
constexpr AsymmetricClip kOutputClip{16.788040181225607, 8.330824133870188, 0.12003614335517579,
                                     15.848931924611133, 6.538279461072268, 0.15294543556203416};

// Halves go up: 2.5 gives 3 and -0.5 gives 0.
double Round(double x) { return std::floor(x + 0.5); }
double Flag(bool on) { return on ? 1.0 : 0.0; }
void Flush(double& x) { x = dsp::FlushBelow(x, kFlushFloor); }
Stereo Clamp(Stereo x, double limit) { return dsp::Max(dsp::Min(x, Stereo(limit)), Stereo(-limit)); }

}  // namespace

// Steps 7, 15 and anything outside 0 to 21 fall through to the off case. Drive follows the gain at
// 0.0135 decades per dB in all three ranges, with an extra factor of 1.25 in the upper microphone
// range.
GainStepTargets TargetsForStep(int step, const GainStepTargets& previous) {
  GainStepTargets t = previous;
  if (step >= 0 && step <= 6) {  // line
    const double n = step;
    // Runs from +20 dB at step 0 to -10 dB at step 6. Step 2 gives 10^(10/20) = 3.16 with a drive
    // of 10^0.135 = 1.36; below 0 dB the drive stays at 1.
    t.gain = std::pow(10.0, (20.0 - 5.0 * n) / 20.0);
    t.pad = 1.0;
    t.drive = std::pow(10.0, 0.0135 * std::max(20.0 - 5.0 * n, 0.0));
    t.noise = kLineNoise;
    t.range = 0.0;
  } else if (step >= 8 && step <= 14) {  // microphone, lower range
    const double m = step - 8;
    // Step 8 is 20 dB of gain behind the -50 dB pad, so -30 dB overall; step 14 reaches 0 dB
    // overall.
    t.gain = std::pow(10.0, 1.0 + 0.25 * m);
    t.pad = kMicPad;
    t.drive = std::pow(10.0, 0.27 + 0.0675 * m);
    t.noise = std::pow(10.0, 0.25 * m - 5.25);
    t.range = 0.0;
  } else if (step >= 16 && step <= 21) {  // microphone, upper range
    const double m = step - 16;
    // Gain and noise carry on 5 dB above step 14, as if the off step 15 were not there: step 16 is
    // 55 dB and step 21 is 80 dB.
    t.gain = std::pow(10.0, 2.75 + 0.25 * m);
    t.pad = kMicPad;
    t.drive = 1.25 * std::pow(10.0, 0.7425000000000002 + 0.0675 * m);
    t.noise = std::pow(10.0, 0.25 * m - 3.5);
    t.range = 1.0;
  } else {  // off: only the gain goes
    // Keeping the old pad matters because ReadControls divides by the smoothed pad, which must not
    // reach zero.
    t.gain = 0.0;
  }
  return t;
}

void Core::Init() {
  params = Params{};
  Reset();
}

// Clears the audio memories and caches but leaves params alone. The zeroed rates make the next
// Perform with a positive sample rate redesign the sections, whatever the step markers hold.
void Core::Reset() {
  mNoise.Reset();
  mLastSampleRate = 0.0;
  mRate2x = mSmoothSlow = mSmoothFast = mInputLowPass = mOutputLowPass = mDcPole = 0.0;
  mTargets = GainStepTargets{};
  mLastGainStep = -1.0;
  // The start values are those of the default setting, so a reset there makes no glide.
  mSm = Controls{.pad = 1.0, .drive = 1.0, .noise = kLineNoise, .overallGain = 1.0, .range = 0.0,
                 .hf = 0.0, .mid = 0.0, .low = 0.0, .midOn = 0.0, .lowOn = 0.0, .highPassOn = 0.0,
                 .eqOn = 1.0, .phase = 0.0, .out = 1.0, .noiseOn = 1.0};
  // 1e9 marks a cached value as not yet computed, so that the next comparison fails and the work
  // is done.
  mLastOut = 1e9;
  mOutTarget = 1.0;
  mMid = mLow = mHigh = GainSection{};
  mHighPass = dsp::IirLaneCoefficients<3>{};
  mLastMidStep = mLastLowStep = mHighBaseStale = mLastHighPassStep = -1.0;
  mLastMidRate = mLastLowRate = mLastHighRate = mLastHighPassRate = 0.0;
  mLastMidGain = mLastMidOn = mLastLowGain = mLastLowOn = mLastHighGain = mHighBlendDone = 1e9;
  mCh = Channels{};
}

void Core::UpdateRate(double sampleRate) {
  if (sampleRate == mLastSampleRate) return;
  mRate2x = 2.0 * sampleRate;
  // The glides advance once per frame, so they use the base rate. The shares correspond to 1/50 s
  // = 20 ms and 1/166.67 s = 6 ms; at 48 kHz the slow share is about 0.00104.
  mSmoothSlow = 1.0 - std::exp(-50.0 / sampleRate);
  mSmoothFast = 1.0 - std::exp(-166.66666666666666 / sampleRate);
  // The transformer low-passes run per sub-sample, hence the doubled rate. The constants are 2π
  // times 30 Hz and 2π times 40 Hz.
  mInputLowPass = 1.0 - std::exp(-188.49555921538757 / mRate2x);
  mOutputLowPass = 1.0 - std::exp(-251.32741228718345 / mRate2x);
  // 2π times 4.6 Hz, at the base rate because the DC blockers run after down-sampling.
  mDcPole = std::exp(-28.902652413026093 / sampleRate);
  mLastSampleRate = sampleRate;
}

void Core::UpdateGainStep() {
  const double step = Round(params.p_gain);
  if (step == mLastGainStep) return;
  // The clamp bounds the value before the cast to int, and both of its ends are off steps. The
  // current targets go in as the previous ones, so an off step changes the gain alone.
  mTargets = TargetsForStep(static_cast<int>(std::clamp(step, -1.0, 22.0)), mTargets);
  mLastGainStep = step;
}

void Core::UpdateOutputLevel() {
  if (params.p_out == mLastOut) return;
  // At -39.9 dB and below the target is true zero rather than a small gain; -20 dB gives 0.1.
  mOutTarget = params.p_out > -39.9 ? std::pow(10.0, params.p_out / 20.0) : 0.0;
  mLastOut = params.p_out;
}

namespace {
// The remaining distance shrinks by the factor 1 - share at each call. In floating point the value
// finally stops changing, which is what Resting looks for.
void Glide(double& value, double target, double share) { value = value + share * (target - value); }
}  // namespace

void Core::SmoothFastControls() {
  const double fast = mSmoothFast;
  Glide(mSm.pad, mTargets.pad, fast);
  Glide(mSm.drive, mTargets.drive, fast);
  Glide(mSm.noise, mTargets.noise, fast);
  // Pad and gain glide as one product, so that a step never bursts between the two.
  Glide(mSm.overallGain, mTargets.gain * mTargets.pad, fast);
  Glide(mSm.range, mTargets.range, fast);
  Glide(mSm.midOn, mSwitches.midOn, fast);
  Glide(mSm.lowOn, mSwitches.lowOn, fast);
  Glide(mSm.highPassOn, mSwitches.highPassOn, fast);
  Glide(mSm.eqOn, mSwitches.eqOn, fast);
  Glide(mSm.phase, mSwitches.phase, fast);
  Glide(mSm.noiseOn, mSwitches.noiseOn, fast);
  // These are the values whose targets can be zero. Pad, drive and noise have nonzero targets at
  // every step, so they need no flush.
  for (double* v : {&mSm.overallGain, &mSm.range, &mSm.midOn, &mSm.lowOn, &mSm.highPassOn, &mSm.eqOn, &mSm.phase,
                    &mSm.noiseOn})
    Flush(*v);
}

void Core::SmoothSlowControls() {
  const Params& p = params;
  const double slow = mSmoothSlow;
  // Scales the section gains so that 16 becomes 1 for high and low, and 18 becomes 1 for mid.
  Glide(mSm.hf, p.p_hf * 0.0625, slow);
  Glide(mSm.mid, p.p_midg * 0.05555555555555555, slow);
  Glide(mSm.low, p.p_lfg * 0.0625, slow);
  Glide(mSm.out, mOutTarget, slow);
  for (double* v : {&mSm.hf, &mSm.mid, &mSm.low, &mSm.out}) Flush(*v);
}

void Core::UpdateSwitches() {
  const Params& p = params;
  // A selector at exactly 0.5 rounds up to 1 and counts as on, while a two-way switch at exactly
  // 0.5 is off.
  mSwitches = {.midOn = Flag(Round(p.p_midf) > 0.0), .lowOn = Flag(Round(p.p_lff) > 0.0),
               .highPassOn = Flag(Round(p.p_hpf) > 0.0), .eqOn = Flag(p.p_eq > 0.5),
               .phase = Flag(p.p_phase > 0.5), .noiseOn = Flag(p.p_noise > 0.5)};
}

// Redesigns a section when its selector step or the rate has changed. A new base makes the blend
// computed from the old one stale, so the blend's marker is reset along with it.
void Core::UpdateSectionSteps() {
  const double midStep = Round(params.p_midf);
  if (midStep != mLastMidStep || mRate2x != mLastMidRate) {
    const int row = SelectorRow(static_cast<int>(std::clamp(midStep, -1.0, 7.0)), 6);
    mMid.Design(kMidSteps[row], mRate2x);
    mLastMidStep = midStep;
    mLastMidRate = mRate2x;
    mLastMidGain = 1e9;  // the blend follows the new base
  }
  const double lowStep = Round(params.p_lff);
  if (lowStep != mLastLowStep || mRate2x != mLastLowRate) {
    const int row = SelectorRow(static_cast<int>(std::clamp(lowStep, -1.0, 5.0)), 4);
    mLow.Design(kLowSteps[row], mRate2x);
    mLastLowStep = lowStep;
    mLastLowRate = mRate2x;
    mLastLowGain = 1e9;
  }
  // The high shelf has no selector, so only a reset or a new rate brings a redesign.
  if (mHighBaseStale != 0.0 || mRate2x != mLastHighRate) {
    mHigh.Design(kHighShelf, mRate2x);
    mHighBaseStale = 0.0;
    mLastHighRate = mRate2x;
    mHighBlendDone = 1e9;
  }
  const double highPassStep = Round(params.p_hpf);
  if (highPassStep != mLastHighPassStep || mRate2x != mLastHighPassRate) {
    const int row = SelectorRow(static_cast<int>(std::clamp(highPassStep, -1.0, 5.0)), 4);
    // The high-pass has no gain to blend; OutputPass fades it in and out by mixing its output with
    // its input.
    mHighPass = dsp::IirLaneCoefficients<3>(DesignHighPass(kHighPassSteps[row], mRate2x));
    mLastHighPassStep = highPassStep;
    mLastHighPassRate = mRate2x;
  }
}

// A glide whose next step leaves it where it is stays there for as long as its target holds, so
// a group whose every glide is in that state needs no work for the rest of the call.
bool Core::Resting(void (Core::*smooth)()) {
  const Controls before = mSm;
  (this->*smooth)();
  const bool still = mSm == before;
  // The step was a trial. Undoing it leaves the first real step to ControlPass, so a moving glide
  // does not advance twice.
  mSm = before;
  return still;
}

// The blends follow the smoothed gains and switches.
bool Core::BlendsCurrent() const {
  // Exact comparison is intended: the markers hold the very values last blended, and the 1e9 left
  // by a redesign makes this false.
  return mSm.mid == mLastMidGain && mSm.midOn == mLastMidOn && mSm.low == mLastLowGain && mSm.lowOn == mLastLowOn &&
         mSm.hf == mLastHighGain && mHighBlendDone == 1.0;
}

void Core::UpdateBlends(const SectionGains& g) {
  if (g.mid != mLastMidGain || g.midOn != mLastMidOn) {
    mMid.Blend(g.mid, g.midOn);
    mLastMidGain = g.mid;
    mLastMidOn = g.midOn;
  }
  if (g.low != mLastLowGain || g.lowOn != mLastLowOn) {
    mLow.Blend(g.low, g.lowOn);
    mLastLowGain = g.low;
    mLastLowOn = g.lowOn;
  }
  if (g.high != mLastHighGain || mHighBlendDone != 1.0) {
    // The high shelf has no on switch, so its blend is fully on.
    mHigh.Blend(g.high, 1.0);
    mLastHighGain = g.high;
    mHighBlendDone = 1.0;
  }
}

// Splits the smoothed overall gain back into pad and gain, because the pad acts before the input
// transformer and the gain after it. Settled at step 8, 0.0316 / 0.00316 gives 10. As the phase
// glides from 0 to 1 the return level moves from +0.126 through 0 to -0.126, so a polarity change
// passes through silence instead of jumping.
Core::FrameControls Core::ReadControls() const {
  return {.gain = mSm.overallGain / mSm.pad,
          .pad = mSm.pad,
          .evenDrive = (0.0002 + 0.0001 * mSm.range) * mSm.drive,
          .oddDrive = 0.0004 * mSm.drive,
          .noiseLevel = mSm.noiseOn * mSm.noise * kNoiseScale,
          .eqOn = mSm.eqOn,
          .highPassOn = mSm.highPassOn,
          .out = mSm.out,
          .outputNoise = mSm.noiseOn * kOutputNoise,
          .returnLevel = kReturnLevel - 2.0 * kReturnLevel * mSm.phase,
          .sections = {mSm.mid, mSm.midOn, mSm.low, mSm.lowOn, mSm.hf}};
}

void Core::ControlPass(int frames, bool fastResting, bool slowResting) {
  if (fastResting && slowResting) {
    mFrameControls[0] = ReadControls();
    // With a stride of 0, ControlsAt returns record 0 for any frame, so the passes need no
    // separate case for settled controls.
    mControlsStride = 0;
    return;
  }
  mControlsStride = 1;
  for (int i = 0; i < frames; ++i) {
    if (!fastResting) SmoothFastControls();
    if (!slowResting) SmoothSlowControls();
    mFrameControls[i] = ReadControls();
  }
}

// Runs even with the noise switched off, since the dither comes from the same numbers and the
// generator then advances equally for every frame.
void Core::NoisePass(int frames) {
  for (int i = 0; i < frames; ++i) mFrameNoise[i] = mNoise.Next();
}

void Core::InputPass(const double* left, const double* right, int frames) {
  for (int i = 0; i < frames; ++i)
    mFrames[i] = Stereo(left[i], right[i]) * kWorkingLevel * ControlsAt(i).pad + mFrameNoise[i].dither;
  // Writes two sub-samples per frame, so sub-samples 2i and 2i + 1 belong to frame i; the later
  // passes find it as k >> 1.
  mCh.up.ProcessBlock(mFrames.data(), mSubSamples.data(), frames, dsp::kHalfband4);
}

void Core::PreampPass(int frames) {
  const double inputLowPass = mInputLowPass;
  Stereo lpIn = mCh.inputTransformer;
  for (int k = 0; k < 2 * frames; ++k) {
    const FrameControls& c = ControlsAt(k >> 1);
    const FrameNoise& n = mFrameNoise[k >> 1];
    const Stereo s = mSubSamples[k];
    // Input transformer: its distortion follows the low-frequency content.
    lpIn = lpIn + inputLowPass * (s - lpIn);
    const Stereo a = 0.1 * lpIn;
    Stereo y = (s - 0.06 * a * a * a / (1.0 + 0.05 * a * a)) * c.gain;
    // A zero gain wipes out the dither added at the input, so it is added again to keep exact
    // zeros out of the following filters.
    if (c.gain == 0.0) y = y + n.dither;
    // Preamplifier: second- and third-order terms that grow with the drive, then the clip.
    y = Clamp(y, kPreampCurveLimit);
    // At the largest drive, about 15.03 at step 21, the slope of this curve at y = -72 is still
    // barely above zero. More drive or larger coefficients would let it fold back inside the
    // clamp.
    const Stereo h = 0.1 * y;
    Stereo z = y + 10.0 * (c.evenDrive * h * h - c.oddDrive * h * h * h);
    z = kPreampClip(z);
    // The noise joins after the clip, so the clip does not shape it but the equaliser does.
    mSubSamples[k] = z + c.noiseLevel * (k & 1 ? n.subSample2 : n.subSample1);
  }
  mCh.inputTransformer = lpIn;
}

// Low, mid and high in series, blended in and out; the sections always run, so switching back in
// is clean. While a gain or switch glides, the blends follow it frame by frame.
void Core::EqualiserPass(int frames, bool blendsMove) {
  // Works on copies of the filter memories, which must be written back at the end or the next
  // block would start from old state.
  auto low = mCh.low, mid = mCh.mid, high = mCh.high;
  const auto filterFrame = [&](int i, const auto& lowC, const auto& midC, const auto& highC) {
    const Stereo eqOn = ControlsAt(i).eqOn;
    for (int k = 2 * i; k < 2 * i + 2; ++k) {
      const Stereo z = mSubSamples[k];
      const Stereo e = high.Process(mid.Process(low.Process(z, lowC), midC), highC);
      mSubSamples[k] = z + eqOn * (e - z);
    }
  };
  if (blendsMove) {
    for (int i = 0; i < frames; ++i) {
      // The blends must be updated before the coefficients are fetched, or the frame would be
      // filtered with those of the frame before.
      UpdateBlends(ControlsAt(i).sections);
      filterFrame(i, mLow.laneCoefficients(), mMid.laneCoefficients(), mHigh.laneCoefficients());
    }
  } else {
    const auto lowC = mLow.laneCoefficients(), midC = mMid.laneCoefficients(), highC = mHigh.laneCoefficients();
    for (int i = 0; i < frames; ++i) filterFrame(i, lowC, midC, highC);
  }
  mCh.low = low, mCh.mid = mid, mCh.high = high;
}

void Core::OutputPass(int frames) {
  auto highPass = mCh.highPass;
  const auto highPassC = mHighPass;
  const double outputLowPass = mOutputLowPass;
  Stereo lpOut = mCh.outputTransformer;
  for (int k = 0; k < 2 * frames; ++k) {
    const FrameControls& c = ControlsAt(k >> 1);
    const Stereo eq = mSubSamples[k];
    // The high-pass runs even when switched out, so its memory is current when it fades in.
    const Stereo hp = highPass.Process(eq, highPassC);
    Stereo w = c.out * (eq + c.highPassOn * (hp - eq));
    if (c.out == 0.0) w = w + mFrameNoise[k >> 1].dither;
    // Output amplifier and its clip.
    w = Clamp(w, kOutputCurveLimit);
    // For w = 10, q is 1 and the curve gives 10 + 0.003 - 0.008 = 9.995.
    const Stereo q = 0.1 * w;
    Stereo o = w + 0.003 * q * q - 0.008 * q * q * q;
    o = kOutputClip(o);
    // Output transformer.
    lpOut = lpOut + outputLowPass * (o - lpOut);
    const Stereo b = 0.1 * lpOut;
    mSubSamples[k] = o + 10.0 * (0.0002 * b * b - 0.01 * b * b * b / (1.0 + 0.05 * b * b));
  }
  mCh.highPass = highPass;
  mCh.outputTransformer = lpOut;
}

// Reuses mFrames for the down-sampled signal; InputPass is finished with it by then. The return
// level undoes the working level and carries the polarity.
void Core::ReturnPass(double* outLeft, double* outRight, int frames) {
  mCh.down.ProcessBlock(mSubSamples.data(), mFrames.data(), frames, dsp::kHalfband4);
  auto dcFirst = mCh.dcFirst, dcSecond = mCh.dcSecond;
  const double pole = mDcPole;
  for (int i = 0; i < frames; ++i) {
    const FrameControls& c = ControlsAt(i);
    const Stereo m = mFrames[i] + c.outputNoise * mFrameNoise[i].output;
    const Stereo y = dcSecond.Process(dcFirst.Process(m, pole), pole) * c.returnLevel;
    outLeft[i] = y.Left();
    outRight[i] = y.Right();
  }
  mCh.dcFirst = dcFirst, mCh.dcSecond = dcSecond;
}

// Handles at most kBlockFrames frames, the size of the buffers. The block's input is read in full
// by InputPass before ReturnPass writes any output.
void Core::ProcessBlock(const double* left, const double* right, double* outLeft, double* outRight, int frames,
                        bool fastResting, bool slowResting, bool blendsMove) {
  ControlPass(frames, fastResting, slowResting);
  NoisePass(frames);
  InputPass(left, right, frames);
  PreampPass(frames);
  EqualiserPass(frames, blendsMove);
  OutputPass(frames);
  ReturnPass(outLeft, outRight, frames);
}

void Core::Perform(const double* const* inputs, double* const* outputs, int frames, double sampleRate) {
  if (frames < 1) return;
  // The parameters and the rate hold for the whole call, so their designs run once per call; the
  // glides and the blends that follow them move every frame.
  UpdateRate(sampleRate);
  // The targets must be current before Resting runs, since it judges the glides against them, and
  // UpdateRate comes first because the section designs use its doubled rate.
  UpdateGainStep();
  UpdateOutputLevel();
  UpdateSwitches();
  UpdateSectionSteps();
  const bool fastResting = Resting(&Core::SmoothFastControls);
  const bool slowResting = Resting(&Core::SmoothSlowControls);
  const bool blendsMove = !(fastResting && slowResting && BlendsCurrent());
  for (int offset = 0; offset < frames; offset += kBlockFrames) {
    // A call of 600 frames runs as blocks of 256, 256 and 88. The resting flags hold for all of
    // them because the targets do not move within a call.
    const int n = frames - offset < kBlockFrames ? frames - offset : kBlockFrames;
    ProcessBlock(inputs[0] + offset, inputs[1] + offset, outputs[0] + offset, outputs[1] + offset, n, fastResting,
                 slowResting, blendsMove);
  }
}

}  // namespace qm::sarrow
