#include "devices/tessaly/dsp/core.h"

#include <algorithm>
#include <cmath>

#include "framework/dsp/fast_math.h"

namespace qm::tessaly {

namespace {

constexpr double kFlushFloor = 1e-30;
constexpr double kSilentInput = 1e-15;
constexpr int kFlushPeriod = 64;
constexpr double kSaturatorAwake = 1e-7;  // below this saturation amount no saturator runs
// The meter needle: 2.1 Hz natural frequency, damping ratio 0.81.
constexpr dsp::NeedleConstants kNeedle{174.09982163521627, 21.375396415024955};

double Nearest(double x, double low, double high) {
  return Clamp(std::floor(x + 0.5), low, high);
}

// The frames of a chunk that end a flush period: every 64th of the running count, the first at
// `first`. Each pass walks them with a schedule of its own.
class FlushSchedule {
 public:
  explicit FlushSchedule(int first) : mNext(first) {}
  bool Due(int n) {
    if (n != mNext) return false;
    mNext += kFlushPeriod;
    return true;
  }

 private:
  int mNext;
};

}  // namespace

void Section::Reset() {
  controls.Reset();
  sideChain.Reset();
  detector = {};
  computer.Reset();
  ballistics.Reset();
  gainStage.Reset();
  saturation = {};
  preSaturator = {};
  postSaturator = {};
  tone.Reset();
  needle.Clear();
}

void Core::Init() {
  params = Params{};
  Reset();
}

void Core::Reset() {
  mFlushCounter = 0.0;
  mRates = {};
  mInputGain = {};
  mOutputGain = {};
  mGlobals.Reset();
  mSwitch = {};
  for (Section& s : mSections) s.Reset();
}

void Core::Perform(const double* const* inputs, double* const* outputs, int frames, double sampleRate) {
  if (frames < 1) return;
  const SectionParams sa = ReadSection(params, 0), sb = ReadSection(params, 1);
  CallSettings call{.section = {sa, sb},
                    .targets = {SectionTargets(sa), SectionTargets(sb)},
                    .globals = GlobalTargets(params),
                    .timing = {{sa.atk, sa.amod, sa.rel, sa.rmod}, {sb.atk, sb.amod, sb.rel, sb.rmod}}};
  call.requested.mode = Nearest(params.p_mode, 0.0, 2.0);
  call.requested.position[0] = Nearest(params.p_post_a, 0.0, 1.0);
  call.requested.position[1] = Nearest(params.p_post_b, 0.0, 1.0);
  call.requested.oversampling = Nearest(params.p_hq, 0.0, 2.0);
  call.sampleRate = sampleRate;
  call.invRate = 1.0 / sampleRate;
  mRates.Update(sampleRate);
  // Designs that depend only on parameters and rate, which stay for the whole call.
  for (int s = 0; s < 2; ++s) {
    mSections[s].sideChain.Design(call.section[s], sampleRate);
    mSections[s].gainStage.DesignOnce(sampleRate);
  }
  for (int offset = 0; offset < frames; offset += kChunk) {
    const int n = std::min(kChunk, frames - offset);
    // The flush runs after every 64th frame of the running count.
    const int firstFlush = kFlushPeriod - 1 - static_cast<int>(mFlushCounter);
    double* chunkOutputs[kNumOutputs];
    for (int o = 0; o < kNumOutputs; ++o) chunkOutputs[o] = outputs[o] + offset;
    const double* left = inputs[0] + offset;
    const double* right = inputs[1] + offset;
    InputStagePass(left, right, n, firstFlush, call);
    PreSaturationPass(n);
    SideChainPass(n, firstFlush);
    DetectorPass(n, firstFlush);
    CompressorPass(n, firstFlush, call);
    AmplifierPass(chunkOutputs, n, firstFlush, call);
    PostSaturationPass(n);
    OutputPass(left, right, chunkOutputs, n, firstFlush, call);
    mFlushCounter = static_cast<double>((static_cast<int>(mFlushCounter) + n) % kFlushPeriod);
  }
}

// Control smoothing of the front's controls, the switch fade and the input stage, with the
// saturation amounts and curves of every frame and the frames whose states are flushed.
void Core::InputStagePass(const double* left, const double* right, int frames, int firstFlush,
                          const CallSettings& call) {
  const RateShares& k = mRates;
  ChunkValues& cv = mChunk;
  cv.commitFrame = frames;
  cv.before = mSwitch.committed;
  cv.saturatesAtAll[0] = cv.saturatesAtAll[1] = false;
  // Settled controls stay settled for the call, and so does the saturation curve made from them.
  const bool settled = mGlobals.FrontSettled(call.globals, k) &&
                       mSections[0].controls.FrontSettled(call.targets[0], k) &&
                       mSections[1].controls.FrontSettled(call.targets[1], k);
  if (settled)
    for (Section& sec : mSections)
      sec.saturation.Update(sec.controls.odd.value, TaperedHeadroom(), sec.controls.even.value);
  // Fully open with nothing requested, the fade stays where it is for the call.
  const bool switchAtRest = call.requested == mSwitch.committed && mSwitch.gain == 1.0;
  FlushSchedule flush(firstFlush);
  for (int n = 0; n < frames; ++n) {
    const bool flushes = flush.Due(n);
    if (!settled) {
      mGlobals.StepFront(call.globals, k);
      for (int s = 0; s < 2; ++s) mSections[s].controls.StepFront(call.targets[s], k);
    }
    if (!switchAtRest) {
      const bool wasPending = !(call.requested == mSwitch.committed);
      mSwitch.Step(call.requested, k.fade);
      if (wasPending && call.requested == mSwitch.committed) cv.commitFrame = n;
    }
    cv.fade[n] = mSwitch.gain;

    const double inputGain = mInputGain.Of(mGlobals.inputGainDb.value);
    const double xa = inputGain * left[n], xb = inputGain * right[n];
    const bool midSide = mSwitch.MidSide();
    const double signal[2] = {midSide ? (xa + xb) * 0.5 : xa, midSide ? (xa - xb) * 0.5 : xb};
    const double headroomDb = TaperedHeadroom();
    for (int s = 0; s < 2; ++s) {
      Section& sec = mSections[s];
      cv.section[s][n] = signal[s];
      // A section's states are flushed where its input is silent.
      cv.flushes[s][n] = flushes && std::fabs(signal[s]) < kSilentInput;
      if (!settled) sec.saturation.Update(sec.controls.odd.value, headroomDb, sec.controls.even.value);
      const double amount = sec.controls.saturation.value * sec.controls.saturationMix.value;
      cv.saturationAmount[s][n] = amount;
      cv.saturates[s][n] = amount > kSaturatorAwake;
      cv.saturatesAtAll[s] = cv.saturatesAtAll[s] || cv.saturates[s][n];
      cv.clipLevel[s][n] = sec.saturation.clipLevel;
      cv.evenCoefficient[s][n] = sec.saturation.evenCoefficient;
    }
  }
  cv.after = mSwitch.committed;
}

template <typename Saturate>
void Core::ForEachSwitchSegment(int frames, int section, Saturate saturate) {
  ChunkValues& cv = mChunk;
  const int ends[2] = {cv.commitFrame, frames};
  for (int segment = 0, begin = 0; segment < 2; begin = ends[segment++]) {
    if (begin == ends[segment]) continue;
    saturate(Saturator::Block{.begin = begin,
                              .end = ends[segment],
                              .clipLevel = cv.clipLevel[section],
                              .evenCoefficient = cv.evenCoefficient[section],
                              .runs = cv.saturates[section],
                              .flushes = cv.flushes[section]},
             segment == 0 ? cv.before : cv.after);
  }
}

// The saturators before the compressors, on the sections placed Pre, a block at a time.
void Core::PreSaturationPass(int frames) {
  ChunkValues& cv = mChunk;
  for (int s = 0; s < 2; ++s) {
    Saturator& saturator = mSections[s].preSaturator;
    double* signal = cv.section[s];
    ForEachSwitchSegment(frames, s, [&](const Saturator::Block& block, const SwitchSettings& committed) {
      if (committed.position[s] != 0.0 || !cv.saturatesAtAll[s]) {
        saturator.FlushIdle(block, kFlushFloor);
        return;
      }
      saturator.Process(signal, cv.wet, block, committed.oversampling, mRates.dcBlock, kFlushFloor,
                        cv.Workspace());
      for (int n = block.begin; n < block.end; ++n)
        if (block.runs[n]) signal[n] = signal[n] + (cv.wet[n] - signal[n]) * cv.saturationAmount[s][n];
    });
  }
}

// The side chains of both sections in lanes, and the magnitudes that the detectors hear.
void Core::SideChainPass(int frames, int firstFlush) {
  ChunkValues& cv = mChunk;
  SideChainLanes chains;
  chains.Load(mSections[0].sideChain, mSections[1].sideChain);
  FlushSchedule flush(firstFlush);
  for (int n = 0; n < frames; ++n) {
    const Stereo magnitude = dsp::Abs(chains.Process(Stereo(cv.section[0][n], cv.section[1][n]), cv.listen[n]));
    // In ST both detectors hear the louder side chain.
    cv.magnitude[n] = cv.Committed(n).mode == 1.0 ? dsp::Max(magnitude, SwapLanes(magnitude)) : magnitude;
    if (flush.Due(n)) chains.FlushBelow(kFlushFloor, cv.flushes[0][n], cv.flushes[1][n]);
  }
  chains.Store(mSections[0].sideChain, mSections[1].sideChain);
}

// The level detectors of both sections in the lanes of one value, one step at a time over the
// chunk so that the costly powers and logarithms of neighbouring frames overlap.
[[gnu::flatten]] void Core::DetectorPass(int frames, int firstFlush) {
  const RateShares& k = mRates;
  ChunkValues& cv = mChunk;
  DetectorLanes detectors;
  detectors.Load(mSections[0].detector, mSections[1].detector);
  FlushSchedule flush(firstFlush);
  EachFrame(cv.magnitude, cv.power, frames, DetectorLanes::Power);
  for (int n = 0; n < frames; ++n) {
    cv.detectorsAlike[n] = detectors.envelope[0] == detectors.envelope[1];  // the slow levels are added below
    detectors.FollowPower(cv.power[n], k);
    cv.envelope[n] = detectors.envelope;
    if (flush.Due(n))
      detectors.envelope = FlushLanes(detectors.envelope, cv.flushes[0][n], cv.flushes[1][n], kFlushFloor);
  }
  EachFrame(cv.envelope, cv.levelDb, frames, DetectorLanes::LevelDb);
  for (int n = 0; n < frames; ++n) {
    cv.detectorsAlike[n] = cv.detectorsAlike[n] && detectors.slowLevelDb[0] == detectors.slowLevelDb[1];
    detectors.FollowLevel(cv.levelDb[n], k);
    cv.slowLevelDb[n] = detectors.slowLevelDb;
  }
  detectors.Store(mSections[0].detector, mSections[1].detector);
}

// The gain curves and ballistics of both sections, in two loops: first everything that depends on
// the levels alone (targets and shares), then the recursion of the envelopes and memories, both
// sections in the lanes of one value.
//
// Section b takes section a's results when it would compute exactly the same: linked detectors,
// the same controls and the same histories. Its lane then computes them from equal inputs, so
// only its caches need care: the first loop works out section b's targets on a copy of its gain
// computer, and section b's own caches are brought to where they stand after the last frame that
// it computed itself.
[[gnu::flatten]] void Core::CompressorPass(int frames, int firstFlush, const CallSettings& call) {
  const RateShares& k = mRates;
  ChunkValues& cv = mChunk;
  Section& a = mSections[0];
  Section& b = mSections[1];
  const SectionParams& pa = call.section[0];
  const SectionParams& pb = call.section[1];
  const bool controlsAlike = pa.thr == pb.thr && pa.rat == pb.rat && pa.atk == pb.atk && pa.amod == pb.amod &&
                             pa.rel == pb.rel && pa.rmod == pb.rmod;
  a.ballistics.UpdateTiming(call.timing[0], call.sampleRate);
  const Ballistics::Timing& timingA = a.ballistics.timing;
  const Ballistics::Timing timingB = Ballistics::TimingFor(call.timing[1], call.sampleRate);
  const BallisticsLanes::Timing timing =
      BallisticsLanes::TimingOf(timingA, Ballistics::AutoFree(timingA, pa.rmod), timingB,
                                Ballistics::AutoFree(timingB, pb.rmod), call.sampleRate);
  const double ratioA = GainComputer::RatioIndex(pa.rat), ratioB = GainComputer::RatioIndex(pb.rat);
  mComputerB = b.computer;

  const bool thresholdsSettled =
      AtRest(a.controls.threshold, pa.thr, k.control) && AtRest(b.controls.threshold, pb.thr, k.control);
  for (int n = 0; n < frames; ++n) {
    if (!thresholdsSettled) {
      Follow(a.controls.threshold, pa.thr, k.control);
      Follow(b.controls.threshold, pb.thr, k.control);
    }
    const Stereo level = cv.levelDb[n];
    const double thresholdA = a.controls.threshold.value, thresholdB = b.controls.threshold.value;
    const double targetA = a.computer.TargetDb(level[0], thresholdA, ratioA);
    // Equal inputs give equal targets; only unequal ones are looked up again.
    const bool targetsAlike = controlsAlike && thresholdB == thresholdA && LanesEqual(level);
    cv.target[n] = Stereo(targetA, targetsAlike ? targetA : mComputerB.TargetDb(level[1], thresholdB, ratioB));
    cv.thresholdB[n] = thresholdB;
    cv.thresholdsAlike[n] = thresholdB == thresholdA;
  }
  // With the same timing in both lanes, two frames whose sections hear the same levels share the
  // work, one in each lane, as EachFrame does.
  const auto pairable = [&cv](int n) { return LanesEqual(cv.levelDb[n]) && LanesEqual(cv.slowLevelDb[n]); };
  int n = 0;
  for (; n + 1 < frames; n += 2) {
    if (controlsAlike && pairable(n) && pairable(n + 1)) {
      const BallisticsLanes::Shares both =
          BallisticsLanes::SharesFor(timing, Stereo(cv.levelDb[n].Left(), cv.levelDb[n + 1].Left()),
                                     Stereo(cv.slowLevelDb[n].Left(), cv.slowLevelDb[n + 1].Left()));
      cv.shares[n] = {Stereo(both.attack.Left()), Stereo(both.releaseA.Left()), Stereo(both.releaseB.Left())};
      cv.shares[n + 1] = {Stereo(both.attack.Right()), Stereo(both.releaseA.Right()), Stereo(both.releaseB.Right())};
    } else {
      cv.shares[n] = BallisticsLanes::SharesFor(timing, cv.levelDb[n], cv.slowLevelDb[n]);
      cv.shares[n + 1] = BallisticsLanes::SharesFor(timing, cv.levelDb[n + 1], cv.slowLevelDb[n + 1]);
    }
  }
  if (n < frames) cv.shares[n] = BallisticsLanes::SharesFor(timing, cv.levelDb[n], cv.slowLevelDb[n]);

  BallisticsLanes ballistics;
  ballistics.Load(a.ballistics, b.ballistics);
  int lastOwnFrameB = controlsAlike ? -1 : frames - 1;
  FlushSchedule flush(firstFlush);
  for (int n = 0; n < frames; ++n) {
    if (controlsAlike) {
      const bool identical = cv.Committed(n).mode == 1.0 && cv.detectorsAlike[n] && cv.thresholdsAlike[n] &&
                             ballistics.envelopeDb[0] == ballistics.envelopeDb[1] &&
                             ballistics.memoryDb[0] == ballistics.memoryDb[1];
      if (!identical) lastOwnFrameB = n;
    }
    cv.reductionEnvelopeDb[n] = ballistics.Step(cv.target[n], cv.shares[n], timing, k);
    if (flush.Due(n)) {
      const bool flushA = cv.flushes[0][n], flushB = cv.flushes[1][n];
      ballistics.envelopeDb = FlushLanes(ballistics.envelopeDb, flushA, flushB, kFlushFloor);
      ballistics.memoryDb = FlushLanes(ballistics.memoryDb, flushA, flushB, kFlushFloor);
    }
  }
  ballistics.Store(a.ballistics, b.ballistics);
  if (lastOwnFrameB >= 0) {
    b.computer.Prepare(cv.thresholdB[lastOwnFrameB], ratioB);
    b.ballistics.UpdateTiming(call.timing[1], call.sampleRate);
  }
}

// The gain stages of both sections in lanes, and the meter needles that follow their reductions.
void Core::AmplifierPass(double* const* outputs, int frames, int firstFlush, const CallSettings& call) {
  const RateShares& k = mRates;
  ChunkValues& cv = mChunk;
  SectionControls& a = mSections[0].controls;
  SectionControls& b = mSections[1].controls;
  const bool settled = mGlobals.AmplifierSettled(call.globals, k) && a.AmplifierSettled(call.targets[0], k) &&
                       b.AmplifierSettled(call.targets[1], k);
  GainStageLanes gainStages;
  gainStages.Load(mSections[0].gainStage, mSections[1].gainStage);
  dsp::MassSpringNeedlePair needles;
  needles.position = Stereo(mSections[0].needle.position, mSections[1].needle.position);
  needles.velocity = Stereo(mSections[0].needle.velocity, mSections[1].needle.velocity);
  FlushSchedule flush(firstFlush);
  for (int n = 0; n < frames; ++n) {
    if (!settled) {
      mGlobals.StepAmplifier(call.globals, k);
      a.StepAmplifier(call.targets[0], k);
      b.StepAmplifier(call.targets[1], k);
    }
    // In MS the balance takes compression away from the mid (positive) or the side (negative).
    const double balance = mGlobals.balance.value;
    const Stereo weight = cv.Committed(n).mode >= 2.0
                              ? Stereo(Clamp(1.0 - balance, 0.0, 1.0), Clamp(1.0 + balance, 0.0, 1.0))
                              : Stereo(1.0);
    const Stereo reductionDb = weight * cv.reductionEnvelopeDb[n];
    const Stereo makeupDb = SelectGreater(weight, 0.0, Stereo(a.makeupDb.value, b.makeupDb.value), 0.0);
    const Stereo compIn(a.compIn.value, b.compIn.value);
    const Stereo amplified =
        gainStages.Process(Stereo(cv.section[0][n], cv.section[1][n]), AmplifierGain(makeupDb + reductionDb),
                           reductionDb, compIn, Stereo(a.mix.value, b.mix.value));
    cv.amplified[0][n] = amplified.Left();
    cv.amplified[1][n] = amplified.Right();
    const Stereo positions = needles.Step(Min(reductionDb, 0.0) * compIn, kNeedle, call.invRate);
    outputs[2][n] = positions.Left();
    outputs[3][n] = positions.Right();
    if (flush.Due(n)) {
      const bool flushA = cv.flushes[0][n], flushB = cv.flushes[1][n];
      gainStages.FlushBelow(kFlushFloor, flushA, flushB);
      for (Stereo* v : {&needles.position, &needles.velocity}) *v = FlushLanes(*v, flushA, flushB, kFlushFloor);
    }
  }
  gainStages.Store(mSections[0].gainStage, mSections[1].gainStage);
  mSections[0].needle = {needles.position.Left(), needles.velocity.Left()};
  mSections[1].needle = {needles.position.Right(), needles.velocity.Right()};
}

// The saturators after the compressors, a block at a time. They run in either position; only
// placed Post does their result replace the section signal.
void Core::PostSaturationPass(int frames) {
  ChunkValues& cv = mChunk;
  for (int s = 0; s < 2; ++s) {
    double* signal = cv.amplified[s];
    ForEachSwitchSegment(frames, s, [&](const Saturator::Block& block, const SwitchSettings& committed) {
      if (!cv.saturatesAtAll[s]) {
        mSections[s].postSaturator.FlushIdle(block, kFlushFloor);
        return;
      }
      mSections[s].postSaturator.Process(signal, cv.wet, block, committed.oversampling, mRates.dcBlock,
                                         kFlushFloor, cv.Workspace());
      if (committed.position[s] != 0.0)
        for (int n = block.begin; n < block.end; ++n)
          if (block.runs[n]) signal[n] = signal[n] + (cv.wet[n] - signal[n]) * cv.saturationAmount[s][n];
    });
  }
}

// The tone shelves and the output stage: decoding, width, listen, output gain, fade and bypass.
void Core::OutputPass(const double* left, const double* right, double* const* outputs, int frames,
                      int firstFlush, const CallSettings& call) {
  const RateShares& k = mRates;
  const ChunkValues& cv = mChunk;
  Section& a = mSections[0];
  Section& b = mSections[1];
  const bool settled = mGlobals.OutputSettled(call.globals, k) && a.controls.OutputSettled(call.targets[0], k) &&
                       b.controls.OutputSettled(call.targets[1], k);
  // Settled, the tone designs hold for the call: both sections' shelves then run in lanes, or not
  // at all while both are centred and at rest. A gliding knob redesigns them frame by frame.
  bool tonesIdle = false;
  ToneLanes tones;
  if (settled) {
    for (Section& s : mSections) s.tone.Prepare(s.controls.tone.value, call.sampleRate);
    tonesIdle = a.tone.AtRest() && b.tone.AtRest();
    tones.Load(a.tone, b.tone);
  }
  // Settled and off, the bypass crossfade leaves the processed signal as it is.
  const bool bypassOff = settled && mGlobals.bypass.value == 0.0;
  FlushSchedule flush(firstFlush);
  for (int n = 0; n < frames; ++n) {
    if (!settled) {
      mGlobals.StepOutput(call.globals, k);
      for (int s = 0; s < 2; ++s) mSections[s].controls.StepOutput(call.targets[s], k);
    }
    Stereo signal(cv.amplified[0][n], cv.amplified[1][n]);
    if (!settled)
      signal = Stereo(a.tone.Process(signal[0], a.controls.tone.value, call.sampleRate),
                      b.tone.Process(signal[1], b.controls.tone.value, call.sampleRate));
    else if (!tonesIdle)
      signal = tones.Process(signal);

    // Decoding and width.
    const double width = mGlobals.width.value;
    double outL, outR;
    if (cv.Committed(n).mode >= 2.0) {
      outL = signal[0] + width * signal[1];
      outR = signal[0] - width * signal[1];
    } else {
      const double mid = (signal[0] + signal[1]) / 2.0, side = (signal[0] - signal[1]) / 2.0;
      outL = mid + width * side;
      outR = mid - width * side;
    }
    // Side-chain listen: one section listened goes to both sides; both, each to its own at half level.
    const double la = a.controls.listen.value, lb = b.controls.listen.value;
    const double listened = la + lb;
    if (listened != 0.0) {
      const double share = 1.0 / std::max(listened, 1.0);
      const bool both = listened > 1.5;
      const double ca = cv.listen[n][0], cb = cv.listen[n][1];
      const double listenL = share * la * ca + share * lb * (both ? 0.0 : cb);
      const double listenR = share * lb * cb + share * la * (both ? 0.0 : ca);
      const double lambda = std::min(listened, 1.0);
      outL = outL + lambda * (listenL - outL);
      outR = outR + lambda * (listenR - outR);
    }
    // Output gain (following the input gain inversely with the link), fade, bypass.
    const double outputGain = mOutputGain.Of(mGlobals.outputGainDb.value);
    outL = outL * cv.fade[n] * outputGain;
    outR = outR * cv.fade[n] * outputGain;
    const double bypass = mGlobals.bypass.value;
    outputs[0][n] = bypassOff ? outL : outL + bypass * (left[n] - outL);
    outputs[1][n] = bypassOff ? outR : outR + bypass * (right[n] - outR);

    if (flush.Due(n)) {
      const bool flushA = cv.flushes[0][n], flushB = cv.flushes[1][n];
      if (settled) {
        tones.FlushBelow(kFlushFloor, flushA, flushB);
      } else {
        if (flushA) a.tone.FlushBelow(kFlushFloor);
        if (flushB) b.tone.FlushBelow(kFlushFloor);
      }
    }
  }
  if (settled) tones.Store(a.tone, b.tone);
}

namespace {

// Appends captured values in order.
struct Capture {
  double* out;
  int count = 0;

  void Put(double v) { out[count++] = v; }
  void Zeros(int n) {
    for (int i = 0; i < n; ++i) Put(0.0);
  }
  void Biquad(const dsp::BiquadCoefficients& c, const dsp::BiquadTdf2<>& f) {
    for (double v : {c.b[0], c.b[1], c.b[2], c.a[1], c.a[2], f.s[0], f.s[1]}) Put(v);
  }
  // One lane of a chain in lanes: the chain of one path or of one sub-sample.
  template <std::size_t N>
  void Chain(const dsp::AllpassChain<N, Stereo>& chain, int lane) {
    for (const auto& section : chain.sections) {
      Put(section.x1[lane]);
      Put(section.y1[lane]);
    }
  }
  // Up-sampling paths 1 and 2, then down-sampling paths 1 and 2.
  template <typename Up, typename Down>
  void Halfband(const Up& up, const Down& down) {
    for (const auto* chain : {&up.paths, &down.paths})
      for (int path = 0; path < 2; ++path) Chain(*chain, path);
  }
  void TwoTimes(const Saturator& s) { Halfband(s.up2x, s.down2x); }
  // The outer factor of two, then the inner one's longer paths, then its shorter ones, each for
  // the first sub-sample and then the second.
  void FourTimes(const Saturator& s) {
    Halfband(s.up4x, s.down4x);
    const InnerOversampler& inner = s.inner4x;
    for (int subSample = 0; subSample < 2; ++subSample) {
      Chain(inner.up1, subSample);
      Chain(inner.down1, subSample);
    }
    for (int subSample = 0; subSample < 2; ++subSample) {
      Chain(inner.up2, subSample);
      Chain(inner.down2, subSample);
    }
  }
  // The per-section block: detector, needle, memory, filter caches and filters, then 63 spare slots.
  void SectionBlock(const Section& s) {
    Put(s.detector.envelope);
    Put(s.ballistics.envelopeDb);
    Put(s.detector.slowLevelDb);
    Put(s.needle.position);
    Put(s.needle.velocity);
    Zeros(1);
    Put(s.ballistics.memoryDb);
    const SideChain& sc = s.sideChain;
    for (double v : {sc.lastHighPassHz, sc.lastPeakHz, sc.lastPeakDb, sc.lastLowPassHz, s.tone.lastTone})
      Put(v);
    Biquad(sc.highPass, sc.highPass1);
    Biquad(sc.highPass, sc.highPass2);
    Biquad(sc.peak, sc.peak1);
    Biquad(sc.peak, sc.peak2);
    Biquad(sc.lowPass, sc.lowPass1);
    Biquad(sc.lowPass, sc.lowPass2);
    Biquad(s.tone.lowShelf, s.tone.lowFilter);
    Biquad(s.tone.highShelf, s.tone.highFilter);
    Biquad(s.gainStage.highPass, s.gainStage.highPassFilter);
    Biquad(s.gainStage.lowShelf, s.gainStage.lowShelfFilter);
    Zeros(63);
  }
};

void PutControls(Capture& c, const SectionControls& s) {
  for (const Follower* f : {&s.threshold, &s.makeupDb, &s.mix, &s.compIn, &s.saturation, &s.saturationMix,
                            &s.odd, &s.even, &s.tone, &s.listen})
    c.Put(f->value);
}

}  // namespace

// The capture that the silence sleep compares between blocks; its positions are fixed (the
// sleep exceptions index them).
void Core::CopyState(double* destination) const {
  Capture c{destination};
  const Section& a = mSections[0];
  const Section& b = mSections[1];
  c.Zeros(1);
  c.Put(mFlushCounter);
  const RateShares& k = mRates;
  for (double v : {k.sampleRate, k.control, k.switched, k.fade, k.detectorRise, k.detectorFall, k.slowFall,
                   k.memoryRecovery, k.autoRelease, k.dcBlock})
    c.Put(v);
  for (double v : {mInputGain.db, mOutputGain.db, mInputGain.factor, mOutputGain.factor}) c.Put(v);
  // Saturation and compressor caches, sections interleaved.
  const auto interleave = [&c, &a, &b](auto member) {
    c.Put(member(a));
    c.Put(member(b));
  };
  interleave([](const Section& s) { return s.saturation.lastOdd; });
  interleave([](const Section& s) { return s.saturation.lastHeadroomDb; });
  interleave([](const Section& s) { return s.saturation.lastEven; });
  interleave([](const Section& s) { return s.saturation.clipLevel; });
  interleave([](const Section& s) { return s.saturation.evenCoefficient; });
  interleave([](const Section& s) { return s.computer.lastThresholdControl; });
  interleave([](const Section& s) { return s.computer.thresholdDb; });
  interleave([](const Section& s) { return s.computer.lastRatio; });
  interleave([](const Section& s) { return s.ballistics.last.attack; });
  interleave([](const Section& s) { return s.ballistics.last.attackMode; });
  interleave([](const Section& s) { return s.ballistics.last.release; });
  interleave([](const Section& s) { return s.ballistics.last.releaseMode; });
  interleave([](const Section& s) { return s.ballistics.lastSampleRate; });
  interleave([](const Section& s) { return s.ballistics.timing.attackSeconds; });
  interleave([](const Section& s) { return s.ballistics.timing.releaseSeconds; });
  interleave([](const Section& s) { return s.ballistics.timing.releaseScale; });
  interleave([](const Section& s) { return s.ballistics.timing.attackShare; });
  interleave([](const Section& s) { return s.ballistics.timing.memoryAttackShare; });
  interleave([](const Section& s) { return s.ballistics.timing.autoRelease; });
  // Gain curves: first knot and slopes of each section, the end slopes, then the knots.
  for (const Section* s : {&a, &b}) {
    c.Put(s->computer.knotGainDb[0]);
    for (double v : s->computer.segmentSlope) c.Put(v);
  }
  c.Put(a.computer.endSlope);
  c.Put(b.computer.endSlope);
  for (const Section* s : {&a, &b})
    for (double v : s->computer.knotGainDb) c.Put(v);
  const GlobalControls& g = mGlobals;
  for (const Follower* f : {&g.inputGainDb, &g.outputGainDb, &g.width, &g.headroomDb, &g.balance, &g.bypass})
    c.Put(f->value);
  const SwitchSettings& sw = mSwitch.committed;
  for (double v : {sw.mode, mSwitch.gain, sw.position[0], sw.position[1], sw.oversampling}) c.Put(v);
  PutControls(c, a.controls);
  PutControls(c, b.controls);
  c.SectionBlock(a);
  c.SectionBlock(b);
  for (const Section* s : {&a, &b}) {
    c.TwoTimes(s->postSaturator);
    c.TwoTimes(s->preSaturator);
  }
  for (const Section* s : {&a, &b}) {
    c.FourTimes(s->postSaturator);
    c.FourTimes(s->preSaturator);
  }
  for (const Section* s : {&a, &b}) {
    c.Put(s->preSaturator.dcLevel.value);
    c.Put(s->postSaturator.dcLevel.value);
  }
}

}  // namespace qm::tessaly
