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

double Clamp(double x, double low, double high) {
  return x < low ? low : (x > high ? high : x);
}
double Nearest(double x, double low, double high) {
  return Clamp(std::floor(x + 0.5), low, high);
}

// Section b takes section a's detector results when it would compute exactly the same: linked
// detectors, the same controls and the same histories.
bool SectionsIdentical(const Params& p, const Section& a, const Section& b) {
  return p.p_thr_a == p.p_thr_b && a.controls.threshold.value == b.controls.threshold.value &&
         p.p_rat_a == p.p_rat_b && p.p_atk_a == p.p_atk_b && p.p_amod_a == p.p_amod_b &&
         p.p_rel_a == p.p_rel_b && p.p_rmod_a == p.p_rmod_b && a.detector.envelope == b.detector.envelope &&
         a.ballistics.envelopeDb == b.ballistics.envelopeDb &&
         a.detector.slowLevelDb == b.detector.slowLevelDb && a.ballistics.memoryDb == b.ballistics.memoryDb;
}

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

void Section::FlushBelow(double floor) {
  detector.envelope = dsp::FlushBelow(detector.envelope, floor);
  ballistics.envelopeDb = dsp::FlushBelow(ballistics.envelopeDb, floor);
  ballistics.memoryDb = dsp::FlushBelow(ballistics.memoryDb, floor);
  sideChain.FlushBelow(floor);
  gainStage.FlushBelow(floor);
  preSaturator.FlushBelow(floor);
  postSaturator.FlushBelow(floor);
  tone.FlushBelow(floor);
  needle.position = dsp::FlushBelow(needle.position, floor);
  needle.velocity = dsp::FlushBelow(needle.velocity, floor);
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
  const double invRate = 1.0 / sampleRate;
  const SectionParams sp[2] = {ReadSection(params, 0), ReadSection(params, 1)};
  SwitchSettings requested;
  requested.mode = Nearest(params.p_mode, 0.0, 2.0);
  requested.position[0] = Nearest(params.p_post_a, 0.0, 1.0);
  requested.position[1] = Nearest(params.p_post_b, 0.0, 1.0);
  requested.oversampling = Nearest(params.p_hq, 0.0, 2.0);
  const Ballistics::Controls timing[2] = {{sp[0].atk, sp[0].amod, sp[0].rel, sp[0].rmod},
                                          {sp[1].atk, sp[1].amod, sp[1].rel, sp[1].rmod}};
  Section& a = mSections[0];
  Section& b = mSections[1];

  for (int n = 0; n < frames; ++n) {
    mRates.Update(sampleRate);
    const RateShares& k = mRates;
    mGlobals.Step(params, k);
    for (int s = 0; s < 2; ++s) mSections[s].controls.Step(sp[s], k);
    mSwitch.Step(requested, k.fade);

    // Input stage.
    const double inL = inputs[0][n], inR = inputs[1][n];
    const double inputGain = mInputGain.Of(mGlobals.inputGainDb.value);
    const double xa = inputGain * inL, xb = inputGain * inR;
    const bool midSide = mSwitch.MidSide();
    double signal[2] = {midSide ? (xa + xb) * 0.5 : xa, midSide ? (xa - xb) * 0.5 : xb};
    const double sectionInput[2] = {signal[0], signal[1]};
    double headroomDb = mGlobals.headroomDb.value;
    if (headroomDb < 0.0) headroomDb = -0.0375 * headroomDb * headroomDb;

    // Pre-compressor saturation and side chains.
    const double oversampling = mSwitch.committed.oversampling;
    double satAmount[2], listen[2], magnitude[2];
    for (int s = 0; s < 2; ++s) {
      Section& sec = mSections[s];
      sec.sideChain.Design(sp[s], sampleRate);
      sec.saturation.Update(sec.controls.odd.value, headroomDb, sec.controls.even.value);
      satAmount[s] = sec.controls.saturation.value * sec.controls.saturationMix.value;
      if (mSwitch.committed.position[s] == 0.0 && satAmount[s] > kSaturatorAwake) {
        const double z = sec.preSaturator.Process(signal[s], sec.saturation, oversampling, k.dcBlock);
        signal[s] = signal[s] + (z - signal[s]) * satAmount[s];
      }
      magnitude[s] = std::fabs(sec.sideChain.Process(signal[s], listen[s]));
    }
    const bool linked = mSwitch.Linked();
    if (linked) magnitude[0] = magnitude[1] = std::max(magnitude[0], magnitude[1]);

    // Detectors, gain curves and ballistics.
    const bool identical = linked && SectionsIdentical(params, a, b);
    const double powerA = dsp::Pow(magnitude[0], kDetectorExponent);
    {
      const double levelDb = a.detector.Process(powerA, k);
      const double target = a.computer.TargetDb(levelDb, a.controls.threshold.value, sp[0].rat);
      a.ballistics.UpdateTiming(timing[0], sampleRate);
      a.ballistics.Process(target, levelDb, a.detector.slowLevelDb, sp[0].rmod, k);
    }
    if (identical) {
      b.detector.envelope = a.detector.envelope;
      b.detector.slowLevelDb = a.detector.slowLevelDb;
      b.ballistics.envelopeDb = a.ballistics.envelopeDb;
      b.ballistics.memoryDb = a.ballistics.memoryDb;
    } else {
      const double powerB = linked ? powerA : dsp::Pow(magnitude[1], kDetectorExponent);
      const double levelDb = b.detector.Process(powerB, k);
      const double target = b.computer.TargetDb(levelDb, b.controls.threshold.value, sp[1].rat);
      b.ballistics.UpdateTiming(timing[1], sampleRate);
      b.ballistics.Process(target, levelDb, b.detector.slowLevelDb, sp[1].rmod, k);
    }

    // Gain stages, post-compressor saturation and tone. In MS the balance takes compression
    // away from the mid (positive) or the side (negative).
    const double balance = mGlobals.balance.value;
    const double weight[2] = {midSide ? Clamp(1.0 - balance, 0.0, 1.0) : 1.0,
                              midSide ? Clamp(1.0 + balance, 0.0, 1.0) : 1.0};
    double reductionDb[2], makeupDb[2], gain[2];
    for (int s = 0; s < 2; ++s) {
      reductionDb[s] = weight[s] * mSections[s].ballistics.envelopeDb;
      makeupDb[s] = weight[s] > 0.0 ? mSections[s].controls.makeupDb.value : 0.0;
    }
    gain[0] = AmplifierGain(makeupDb[0] + reductionDb[0]);
    gain[1] = reductionDb[1] == reductionDb[0] && makeupDb[1] == makeupDb[0]
                  ? gain[0]
                  : AmplifierGain(makeupDb[1] + reductionDb[1]);
    for (int s = 0; s < 2; ++s) {
      Section& sec = mSections[s];
      double v = sec.gainStage.Process(signal[s], gain[s], reductionDb[s], sec.controls.compIn.value,
                                       sec.controls.mix.value, sampleRate);
      if (satAmount[s] > kSaturatorAwake) {
        const double z = sec.postSaturator.Process(v, sec.saturation, oversampling, k.dcBlock);
        if (mSwitch.committed.position[s] != 0.0) v = v + (z - v) * satAmount[s];
      }
      signal[s] = sec.tone.Process(v, sec.controls.tone.value, sampleRate);
    }

    // Output stage: decoding and width, side-chain listen, output gain and fade, bypass.
    const double width = mGlobals.width.value;
    double left, right;
    if (midSide) {
      left = signal[0] + width * signal[1];
      right = signal[0] - width * signal[1];
    } else {
      const double mid = (signal[0] + signal[1]) / 2.0, side = (signal[0] - signal[1]) / 2.0;
      left = mid + width * side;
      right = mid - width * side;
    }
    const double la = a.controls.listen.value, lb = b.controls.listen.value;
    const double listened = la + lb;
    const double share = 1.0 / std::max(listened, 1.0);
    const bool both = listened > 1.5;
    const double listenL = share * la * listen[0] + share * lb * (both ? 0.0 : listen[1]);
    const double listenR = share * lb * listen[1] + share * la * (both ? 0.0 : listen[0]);
    const double lambda = std::min(listened, 1.0);
    left = left + lambda * (listenL - left);
    right = right + lambda * (listenR - right);
    const double outputGain = mOutputGain.Of(mGlobals.outputGainDb.value);
    left = left * mSwitch.gain * outputGain;
    right = right * mSwitch.gain * outputGain;
    const double bypass = mGlobals.bypass.value;
    outputs[0][n] = left + bypass * (inL - left);
    outputs[1][n] = right + bypass * (inR - right);
    for (int s = 0; s < 2; ++s) {
      Section& sec = mSections[s];
      sec.needle.Step(std::min(reductionDb[s], 0.0) * sec.controls.compIn.value, kNeedle, invRate);
      outputs[2 + s][n] = sec.needle.position;
    }

    // Decayed histories of a silent section become exact zeros every 64th sample.
    mFlushCounter = mFlushCounter + 1.0;
    if (mFlushCounter >= kFlushPeriod) {
      mFlushCounter = 0.0;
      for (int s = 0; s < 2; ++s)
        if (std::fabs(sectionInput[s]) < kSilentInput) mSections[s].FlushBelow(kFlushFloor);
    }
  }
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
  template <std::size_t N>
  void Chain(const dsp::AllpassChain<N>& chain) {
    for (const auto& section : chain.sections) {
      Put(section.x1);
      Put(section.y1);
    }
  }
  template <typename Up, typename Down>
  void Halfband(const Up& up, const Down& down) {
    Chain(up.path1);
    Chain(up.path2);
    Chain(down.path1);
    Chain(down.path2);
  }
  void TwoTimes(const Saturator& s) { Halfband(s.up2x, s.down2x); }
  void FourTimes(const Saturator& s) {
    Halfband(s.up4x, s.down4x);
    for (const auto& inner : s.inner4x) {
      Chain(inner.up1);
      Chain(inner.down1);
    }
    for (const auto& inner : s.inner4x) {
      Chain(inner.up2);
      Chain(inner.down2);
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
  interleave([](const Section& s) { return s.ballistics.attackSeconds; });
  interleave([](const Section& s) { return s.ballistics.releaseSeconds; });
  interleave([](const Section& s) { return s.ballistics.releaseScale; });
  interleave([](const Section& s) { return s.ballistics.attackShare; });
  interleave([](const Section& s) { return s.ballistics.memoryAttackShare; });
  interleave([](const Section& s) { return s.ballistics.autoRelease; });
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
