/*
 * Filters a stereo signal through two equaliser sections while moving their coefficients, gains
 * and mixes towards the current parameters. Perform takes its settings once per call, then sends a
 * single frame through FullFrame, or a whole run through QuietRun while Quiet finds nothing but
 * the clocks in motion. A programme change passes through a staged design, 8 ms glide steps and a
 * 64-frame ramp; a mid-range change is designed in one frame and then smoothed frame by frame.
 * Both routes share the cascades, the valve stage and the clocks, so state added to FullFrame must
 * also be covered by Quiet.
 */
#include "devices/verrow/dsp/core.h"

#include <cmath>

namespace qm::verrow {

namespace {

constexpr double kTickSeconds = 0.008;     // both control clocks
constexpr double kFadeRate = 100.0;        // 1 / 10 ms, the one-pole fades and smoothing
constexpr double kFadeSnap = 1e-9;
constexpr int kRampFrames = 64;
// Upper bound on the design stages run in a single frame; the loop that spends it ends as soon as
// the last stage has set mPeStage back to -1.
constexpr int kWholeDesignBudget = 1000;
constexpr double kMidRangeSettled = 1e-6;

bool On(double v) { return v >= 0.5; }

double GainOfDb(double db, double lo, double hi) { return std::pow(10.0, Clamp(db, lo, hi) * 0.05); }

// A one-pole move that lands on its target once within 1e-9.
double FadeTowards(double value, double target, double share) {
  // Quiet compares mixes and the mid-range gain with their targets by equality, so the fade has to
  // return the target itself; a bare one-pole can stall just short of it.
  if (std::fabs(target - value) <= kFadeSnap) return target;
  return value + (target - value) * share;
}

}  // namespace

void Core::Init() {
  params = Params{};
  Reset();
}

void Core::Reset() {
  // Moved out first because the assignment below overwrites every member and would release the
  // design's memory. After FreeBuffers the pointer is null and a new design is allocated.
  std::unique_ptr<ProgrammeDesign> design = std::move(mPeDesign);
  if (!design) design = std::make_unique<ProgrammeDesign>();
  // The assignment needs the Fresh constructor: the default one calls Init, which would call Reset
  // again without end.
  const Params kept = params;
  *this = Core(Fresh{});
  params = kept;
  mPeDesign = std::move(design);
  mPeDesign->Reset();
  mMeDesign.Reset();
}

void Core::FreeBuffers() { mPeDesign.reset(); }

Core::CallSettings Core::Settings() {
  const Params& p = params;
  CallSettings s;
  // TakingUpChange spells out the same two lists in the same order for ControlsDiffer, so a
  // reordering has to be made in both places.
  s.programme.values = {p.lf_freq, p.lf_boost, p.lf_atten, p.hf_freq, p.hf_boost, p.hf_bw, p.hfa_freq, p.hf_atten};
  s.midRange.values = {p.me_low_freq, p.me_low_peak, p.me_mid_freq, p.me_mid_dip, p.me_high_freq, p.me_high_peak};
  s.armed = p.armed != 0.0;
  s.valveOn = On(p.valve);
  s.programmeIn = On(p.pe_in);
  s.midRangeIn = On(p.me_in);
  // The decibels are clamped first, so these two factors stay within 0.1 and 10; 6 dB gives
  // 10^0.3, about 1.995.
  s.inGainTarget = GainOfDb(p.in_gain, -20.0, 20.0);
  s.outGainTarget = GainOfDb(p.out_gain, -20.0, 20.0);
  s.midRangeGainTarget = GainOfDb(p.me_out_gain, -10.0, 10.0);
  return s;
}

// Clearing mPrimed makes the calling ProgrammeControlFrame run a whole design in the same frame,
// and clearing mPeApplied makes it take effect without a glide from coefficients of the old rate.
// The clock keeps its count.
void Core::SetProgrammeRate(double sampleRate) {
  mPeRate = sampleRate;
  mPrimed = false;
  mPeStage = -1;
  mPeApplied = false;
  mPeGliding = false;
  mValve.SetRate(sampleRate);
  mPeCascade.Clear();
  mValve.memory.Clear();
  mPeDesign->SetRate(sampleRate);
}

void Core::SetMidRangeRate(double sampleRate) {
  mMeRate = sampleRate;
  mMeDesigned = false;
  mMeApplied = false;
  // The share of the remaining distance covered per frame, about 0.0021 at 48 kHz.
  mMeSmooth = 1.0 - std::exp(-kFadeRate / sampleRate);
  mMeMoving = true;
  mMeCascade.Clear();
}

// A finished design becomes the glide's target; while armed it is glided in, else (and for the
// first design) it takes effect at once.
void Core::FinishProgrammeDesign(bool armed, int& glideSteps) {
  mPeTarget = mPeDesign->Result();
  if (mPeApplied && armed) {
    // Counts a glide step for this very frame, so the new target starts to act without waiting for
    // the next tick.
    ++glideSteps;
    mPeGliding = true;
  } else {
    mPeSmoothed = mPeRampFrom = mPeRampTo = mPeTarget;
    mPeApplied = true;
    mPeGliding = false;
    mRampPos = kRampFrames;
    // AdvanceRamp returns early when the ramp stands at its end; this flag makes it copy the new
    // end values into the cascade once.
    mInUseStale = true;
  }
}

// One 8 ms glide step; false once the coefficients and both gains have reached their targets.
bool Core::GlideStep() {
  bool moved = false;
  // The glide call stands to the left of the "or" so that it runs for each section; the other way
  // round, the first section that moved would keep the rest from moving.
  for (int s = 0; s < ProgrammeDesign::kSections; ++s) moved = GlideSection(mPeSmoothed[s], mPeTarget[s]) || moved;
  moved = GlideGain(mInGain, mInGainTarget) || moved;
  moved = GlideGain(mOutGain, mOutGainTarget) || moved;
  return moved;
}

// Each glide step is spread linearly over 64 frames, starting from the coefficients in use.
void Core::RestartRamp() {
  const double position = mRampPos / static_cast<double>(kRampFrames);
  for (int s = 0; s < ProgrammeDesign::kSections; ++s)
    for (int i = 0; i < 5; ++i) {
      // Finds where the old ramp stands before its end is overwritten: at frame 16 a coefficient
      // going from 1.0 to 2.0 is at 1.25, and the new ramp sets out from there without a jump.
      double& from = mPeRampFrom[s][i];
      const double to = mPeRampTo[s][i];
      from = mRampPos < kRampFrames ? from + (to - from) * position : to;
    }
  mPeRampTo = mPeSmoothed;
  mRampPos = 0;
}

void Core::AdvanceRamp() {
  if (mRampPos >= kRampFrames && !mInUseStale) return;
  mRampPos = mRampPos + 1 < kRampFrames ? mRampPos + 1 : kRampFrames;
  mInUseStale = false;
  const double position = mRampPos / static_cast<double>(kRampFrames);
  for (int s = 0; s < ProgrammeDesign::kSections; ++s) {
    SectionCoefficients c = mPeRampTo[s];
    // The last ramp frame takes the end values as they are, free of interpolation rounding.
    if (mRampPos < kRampFrames)
      for (int i = 0; i < 5; ++i) c[i] = mPeRampFrom[s][i] + (mPeRampTo[s][i] - mPeRampFrom[s][i]) * position;
    mPeCascade.coefficients[s] = ToBiquad(c);
  }
}

void Core::ProgrammeControlFrame(const CallSettings& call, double sampleRate) {
  if (sampleRate != mPeRate) SetProgrammeRate(sampleRate);

  bool tick = false;
  mPeTick += 1.0;
  // The remainder is carried over, so a fractional period holds on average: at 44.1 kHz it is
  // 352.8 frames, and a clock starting at 0 ticks on frame 353 with 0.2 left over.
  if (mPeTick >= kTickSeconds * sampleRate) {
    mPeTick -= kTickSeconds * sampleRate;
    tick = true;
  }

  // While armed, changes are noticed only at ticks; a change during a design waits for the next.
  int budget = 0;
  // Unprimed, there are no coefficients for this rate yet, so the entire design runs now;
  // otherwise one stage per frame spreads the work.
  if (!mPrimed) {
    mPeStage = 0;
    budget = kWholeDesignBudget;
  } else if (mPeStage >= 0) {
    budget = 1;
  } else if (mProgrammeControlsDiffer && (tick || !call.armed)) {
    mPeStage = 0;
    budget = 1;
  }
  int glideSteps = 0;
  for (; budget > 0 && mPeStage >= 0; --budget) {
    const int stage = mPeStage;
    mPeDesign->RunStage(stage, call.programme, sampleRate);
    // The flag is otherwise worked out only at the start of a Perform call; left set, it would
    // start another design once this one has finished.
    if (stage == 0) mProgrammeControlsDiffer = mPeDesign->ControlsDiffer(call.programme);
    if (stage >= ProgrammeDesign::kLastStage) {
      FinishProgrammeDesign(call.armed, glideSteps);
      mPeStage = -1;
    } else {
      mPeStage = stage + 1;
    }
  }

  // Sets the gains without a glide on the first frame and whenever unarmed. mPrimed is raised only
  // here because the budget above depends on it.
  if (!mPrimed || !call.armed) {
    mPrimed = true;
    mInGainSeen = params.in_gain;
    mOutGainSeen = params.out_gain;
    mInGain = mInGainTarget = call.inGainTarget;
    mOutGain = mOutGainTarget = call.outGainTarget;
  } else if (tick) {
    if (params.in_gain != mInGainSeen || params.out_gain != mOutGainSeen) {
      mInGainSeen = params.in_gain;
      mOutGainSeen = params.out_gain;
      mInGainTarget = call.inGainTarget;
      mOutGainTarget = call.outGainTarget;
      mPeGliding = true;
      // A gain change counts a step on top of the tick's own, so a gain going from 1.0 to 2.0
      // reaches 1.3 and then 1.51 in this frame.
      ++glideSteps;
    }
    ++glideSteps;
  }

  bool stepped = false;
  for (int s = 0; s < glideSteps; ++s) {
    if (!(mPeGliding && mPeApplied)) continue;
    if (!GlideStep()) mPeGliding = false;
    // The step that lands reports false but has still changed the values, so the ramp must be
    // restarted for it as well.
    stepped = true;
  }
  if (stepped) RestartRamp();
  AdvanceRamp();
}

// The mid-range smoothing stops once a frame leaves every coefficient where it was: from then on
// the one-pole would repeat that frame exactly until its target or share changes.
void Core::SmoothMidRange() {
  if (!mMeMoving) return;
  bool changed = false;
  for (int s = 0; s < MidRangeDesign::kSections; ++s) {
    for (int i = 0; i < 5; ++i) {
      const double c = mMeCoefs[s][i];
      const double next = c + (mMeTarget[s][i] - c) * mMeSmooth;
      // Rounding can swallow the increment while a tiny distance remains, so the resting point
      // need not equal the target; TakingUpChange allows 1e-6 for this.
      if (next != c) changed = true;
      mMeCoefs[s][i] = next;
    }
    mMeCascade.coefficients[s] = ToBiquad(mMeCoefs[s]);
  }
  mMeMoving = changed;
}

void Core::MidRangeControlFrame(const CallSettings& call, double sampleRate) {
  if (sampleRate != mMeRate) SetMidRangeRate(sampleRate);

  bool tick = false;
  mMeTick += 1.0;
  if (mMeTick >= kTickSeconds * mMeRate) {
    mMeTick -= kTickSeconds * mMeRate;
    tick = true;
  }

  // Remembered before mMeDesigned is set, because the gain and mix below start on their targets in
  // the first frame instead of fading there.
  const bool firstDesign = !mMeDesigned;
  if (firstDesign || (tick && mMidRangeControlsDiffer)) {
    if (mMeDesign.Design(call.midRange, sampleRate, mMeApplied, mMeTarget)) {
      // mMeApplied is still false if the first design failed; the next good one then also starts
      // directly instead of being smoothed in.
      if (!mMeDesigned || !mMeApplied) mMeCoefs = mMeTarget;
      mMeApplied = true;
      mMeMoving = true;
    } else {
      // A failed design leaves mMeTarget as it was but has latched the controls, so the same
      // settings are not tried again at the next tick.
      mMeFailures += 1.0;
    }
    mMeDesigned = true;
    mMidRangeControlsDiffer = false;
  }

  SmoothMidRange();

  const double mixTarget = call.midRangeIn ? 1.0 : 0.0;
  if (firstDesign) {
    mMeGain = call.midRangeGainTarget;
    mMeMix = mixTarget;
  }
  mMeGain = FadeTowards(mMeGain, call.midRangeGainTarget, mMeSmooth);
  mMeMix = FadeTowards(mMeMix, mixTarget, mMeSmooth);
}

// Every step of one frame, in order.
void Core::FullFrame(const CallSettings& call, Stereo x, double* left, double* right, double sampleRate) {
  // Control runs before audio so that a new rate or new coefficients are in place when the frame
  // is filtered. Both sections run even while switched out, which keeps their memories current for
  // the fade back in.
  ProgrammeControlFrame(call, sampleRate);
  const Stereo y = mPeCascade.Process(x * Stereo(mInGain));
  const Stereo programme = (y + mValve.Harmonics(y, call.valveOn)) * Stereo(mOutGain);

  if (sampleRate != mPeMixRate) {
    mPeMixRate = sampleRate;
    mPeMixCoef = 1.0 - std::exp(-kFadeRate / sampleRate);
  }
  const double programmeMixTarget = call.programmeIn ? 1.0 : 0.0;
  // The mix starts on the switch position in the first frame after a reset; a later rate change
  // alters only the fade's share, not the mix.
  if (!mPeMixPrimed) {
    mPeMixPrimed = true;
    mPeMix = programmeMixTarget;
  }
  mPeMix = FadeTowards(mPeMix, programmeMixTarget, mPeMixCoef);
  const Stereo programmeOut = CrossFade(x, programme, mPeMix);

  MidRangeControlFrame(call, sampleRate);
  const Stereo limited = SoftLimit(mMeCascade.Process(programmeOut), mMeGain);
  const Stereo out = CrossFade(programmeOut, limited, mMeMix);
  *left = out.Left();
  *right = out.Right();
}

namespace {

// Runs one section over a run of frames with its memory held locally, so that the loop's only
// chain is the section's own recursion.
void RunSection(dsp::BiquadDf1<Stereo>& section, const dsp::BiquadCoefficients& c, Stereo* signal, int frames) {
  dsp::BiquadDf1<Stereo> local = section;
  // Copied as well, since through the reference each write to the signal might count as a change
  // of the coefficients and force a reload.
  const dsp::BiquadCoefficients coefficients = c;
  for (int i = 0; i < frames; ++i) signal[i] = local.Process(signal[i], coefficients);
  section = local;
}

}  // namespace

// A run of quiet frames, stage by stage over short blocks: the same arithmetic as frame by
// frame, but the sections' recursions no longer wait for one another.
void Core::QuietRun(const double* inL, const double* inR, double* outL, double* outR, int frames,
                    const CallSettings& call) {
  constexpr int kBlock = 64;
  Stereo programme[kBlock], midRange[kBlock];
  for (int start = 0; start < frames; start += kBlock) {
    const int n = frames - start < kBlock ? frames - start : kBlock;
    const Stereo inGain(mInGain), outGain(mOutGain);
    for (int i = 0; i < n; ++i) programme[i] = Stereo(inL[start + i], inR[start + i]) * inGain;
    for (int k = 0; k < ProgrammeDesign::kSections; ++k)
      RunSection(mPeCascade.sections[k], mPeCascade.coefficients[k], programme, n);
    for (int i = 0; i < n; ++i) {
      const Stereo y = programme[i];
      const Stereo x(inL[start + i], inR[start + i]);
      programme[i] = CrossFade(x, (y + mValve.Harmonics(y, call.valveOn)) * outGain, mPeMix);
      // The mid-range sections filter in place, so they get a copy; the cross-fade below still
      // needs the block without them.
      midRange[i] = programme[i];
    }
    for (int k = 0; k < MidRangeDesign::kSections; ++k)
      RunSection(mMeCascade.sections[k], mMeCascade.coefficients[k], midRange, n);
    for (int i = 0; i < n; ++i) {
      const Stereo out = CrossFade(programme[i], SoftLimit(midRange[i], mMeGain), mMeMix);
      // The block's input has been read in full by now, so the outputs may share the input
      // buffers.
      outL[start + i] = out.Left();
      outR[start + i] = out.Right();
    }
  }
}

// True when a frame without a tick of either clock would change nothing but the clocks: no
// design, ramp, smoothing or fade is under way, so the coefficients, gains and mixes stand.
bool Core::Quiet(const CallSettings& call, double sampleRate) const {
  if (sampleRate != mPeRate || sampleRate != mMeRate || sampleRate != mPeMixRate) return false;
  if (!mPrimed || mPeStage >= 0 || mRampPos < kRampFrames || mInUseStale) return false;
  // While armed, control changes, gain changes and further glide steps wait for a tick, which no
  // quiet run contains, so they need no test here. Unarmed, the next control frame would act on
  // them at once.
  if (!call.armed) {
    if (mProgrammeControlsDiffer) return false;
    if (mInGainSeen != params.in_gain || mOutGainSeen != params.out_gain) return false;
    if (mInGain != call.inGainTarget || mOutGain != call.outGainTarget) return false;
    if (mInGainTarget != call.inGainTarget || mOutGainTarget != call.outGainTarget) return false;
  }
  if (!mPeMixPrimed || mPeMix != (call.programmeIn ? 1.0 : 0.0)) return false;
  if (!mMeDesigned || mMeMoving) return false;
  return mMeGain == call.midRangeGainTarget && mMeMix == (call.midRangeIn ? 1.0 : 0.0);
}

void Core::Perform(const double* const* inputs, double* const* outputs, int frames, double sampleRate) {
  if (frames < 1) return;
  // The pointer is null after FreeBuffers, and both outputs are then silent.
  if (!mPeDesign) {
    for (int i = 0; i < frames; ++i) outputs[0][i] = outputs[1][i] = 0.0;
    return;
  }
  const CallSettings call = Settings();
  mProgrammeControlsDiffer = mPeDesign->ControlsDiffer(call.programme);
  mMidRangeControlsDiffer = mMeDesign.ControlsDiffer(call.midRange);
  const double programmePeriod = kTickSeconds * sampleRate;

  const double* inL = inputs[0];
  const double* inR = inputs[1];
  double* outL = outputs[0];
  double* outR = outputs[1];
  int i = 0;
  while (i < frames) {
    if (Quiet(call, sampleRate)) {
      // Up to the next tick of either clock only the clocks move.
      const double midRangePeriod = kTickSeconds * mMeRate;
      int end = i;
      // Mirrors the tick tests of the control frames, which add 1 before comparing, so a tick
      // frame always goes through FullFrame. With both clocks at 0 and a period of 384 frames (48
      // kHz), 383 frames are quiet.
      while (end < frames && mPeTick + 1.0 < programmePeriod && mMeTick + 1.0 < midRangePeriod) {
        mPeTick += 1.0;
        mMeTick += 1.0;
        ++end;
      }
      QuietRun(inL + i, inR + i, outL + i, outR + i, end - i, call);
      i = end;
      if (i == frames) break;
    }
    FullFrame(call, Stereo(inL[i], inR[i]), outL + i, outR + i, sampleRate);
    ++i;
  }
}

bool Core::TakingUpChange() const {
  if (!mPeDesign) return false;
  if (mPeStage >= 0 || mPeGliding) return true;
  const Params& p = params;
  if (mPeDesign->ControlsDiffer({{p.lf_freq, p.lf_boost, p.lf_atten, p.hf_freq, p.hf_boost, p.hf_bw, p.hfa_freq, p.hf_atten}}))
    return true;
  if (p.in_gain != mInGainSeen || p.out_gain != mOutGainSeen) return true;
  if (mMeDesign.ControlsDiffer({{p.me_low_freq, p.me_low_peak, p.me_mid_freq, p.me_mid_dip, p.me_high_freq, p.me_high_peak}}))
    return true;
  // The negated comparison makes a NaN count as not settled.
  for (int s = 0; s < MidRangeDesign::kSections; ++s)
    for (int i = 0; i < 5; ++i)
      if (!(std::fabs(mMeCoefs[s][i] - mMeTarget[s][i]) <= kMidRangeSettled)) return true;
  return false;
}

// The destination must hold kSleepStateLength values. Positions 2 and 28 carry the clocks and have
// to agree with the constants in the header.
void Core::CopyState(double* d) const {
  const auto flag = [](bool b) { return b ? 1.0 : 0.0; };
  d[0] = flag(mPrimed);
  d[1] = mPeRate;
  d[2] = mPeTick;
  d[3] = mPeStage;
  d[5] = flag(mPeApplied);
  d[6] = flag(mPeGliding);
  d[7] = mInGain;
  d[8] = mOutGain;
  d[9] = mInGainTarget;
  d[10] = mOutGainTarget;
  d[11] = mInGainSeen;
  d[12] = mOutGainSeen;
  d[13] = mRampPos;
  if (mPeDesign) {
    const ProgrammeDesign& pe = *mPeDesign;
    d[4] = flag(pe.HasPrevious());
    for (int i = 0; i < 8; ++i) d[14 + i] = pe.Latched()[i];
    d[22] = pe.FitOrder();
    d[23] = pe.FitFallback();
    d[24] = pe.FitFallbackSkew();
    d[25] = flag(pe.SolveFailed());
  } else {
    // Fills the same positions as the branch above, 4 and 14 to 25, so that nothing of the
    // caller's old buffer remains.
    d[4] = 0.0;
    for (int i = 14; i < 24; ++i) d[i] = -1.0;
    d[24] = d[25] = 0.0;
  }
  d[26] = mMeRate;
  d[27] = flag(mMeDesigned);
  d[28] = mMeTick;
  d[29] = flag(mMeApplied);
  d[30] = mMeFailures;
  for (int i = 0; i < 6; ++i) d[31 + i] = mMeDesign.Latched()[i];
  d[37] = mMeSmooth;
  d[38] = mMeGain;
  d[39] = mMeMix;
  d[40] = mPeMixRate;
  d[41] = mPeMixCoef;
  d[42] = mPeMix;
  d[43] = flag(mPeMixPrimed);
}

}  // namespace qm::verrow
