/*
 * Runs two lanes of audio through the limiter at twice the host rate and writes audio, needles, a
 * reduction figure and lamps. Perform refreshes the coefficients, then takes each frame through
 * BeginFrame, the front end, detector, gate, divider and back end for both sub-samples, and
 * FinishFrame. The stages are stateful members, so each has to see its sub-samples in time order,
 * although independent stages may run early. Init or Reset must come before the first Perform,
 * because they set the cache keys that force the first computations. CopyState writes the state
 * out in a fixed order.
 */
#include "devices/amberlin/dsp/core.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qm::amberlin {

namespace {

constexpr double kUnsetKey = -999999999.0;

// Drive of the input transformer per volt of dry signal, and its core's flux scale and loss.
constexpr double kInputWindingGain = 8.21434116902772;
constexpr double kInputFluxScale = 11.476137547359976;
constexpr double kInputCoreLoss = 0.219;
constexpr double kOutputFluxScale = 7.222052077217916;
constexpr double kOutputCoreLoss = 0.1392;
constexpr double kWetGain = 0.12173830857799198;  // back to line level after the output transformer

// The gain-reduction figure: divider loss relative to its rest loss of about 1 dB.
constexpr double kRestLoss = 0.8912509381337456;
constexpr double kLossPerChannel = 45.12155707828268;

// Needle scales of the meter modes.
constexpr double kGrNeedlePerVolt = 2.2094;
constexpr double kPlus8Scale = 0.5705762902123555;
constexpr double kPlus4Scale = 0.9043648136756166;

constexpr double kSilenceFloor = 1e-30;
constexpr double kSqrt2 = 1.4142135623730951;

Stereo FlushLanes(Stereo x) {
  return Stereo(dsp::FlushBelow(x[0], kSilenceFloor), dsp::FlushBelow(x[1], kSilenceFloor));
}

}  // namespace

void Core::Init() {
  params = Params{};
  Reset();
}

void Core::Reset() {
  // The assignment below puts every member back to its initial value, parameters included, so they
  // are carried across it.
  const Params kept = params;
  *this = Core{};
  params = kept;
  mMix.glide.value = 1.0;
  mStereoLink.glide.value = 1.0;
  mSideChainHz.glide.value = 20.0;
  // A new GainCache holds db 0 with gain 0, so without the unset key a 0 dB setting would count as
  // cached and mute the signal; for the headroom it would also make headroomRestore divide by
  // zero.
  for (GainCache* cache : {&mSideThreshold, &mInputTrim, &mHeadroom, &mOutputTrim}) cache->db = kUnsetKey;
  mSideChainDesignHz = kUnsetKey;
  mSideChainDesignRate = kUnsetKey;
  std::fill(std::begin(mKeys), std::end(mKeys), kUnsetKey);
}

// Rebuilds the set and the forms derived from it only if one of the 19 keys moved. A parameter
// that feeds DesignCoefficients has to be among the keys, or changing it would leave the old set
// in use. CopyState stores the keys in this same order.
void Core::UpdateCoefficients(double sampleRate) {
  const Params& p = params;
  const double keys[kKeyCount] = {p.p_in,   p.p_out,  p.p_att,  p.p_rel,  p.p_b1,  p.p_b2,  p.p_b3,
                                  p.p_b4,   p.p_model, p.p_inR, p.p_outR, p.p_attR, p.p_relR, p.p_b1R,
                                  p.p_b2R,  p.p_b3R,  p.p_b4R,  p.p_clk,  sampleRate};
  if (std::equal(std::begin(keys), std::end(keys), std::begin(mKeys))) return;
  std::copy(std::begin(keys), std::end(keys), std::begin(mKeys));
  mSet = DesignCoefficients({p.p_in, p.p_out, p.p_att, p.p_rel, {p.p_b1, p.p_b2, p.p_b3, p.p_b4}},
                            {p.p_inR, p.p_outR, p.p_attR, p.p_relR, {p.p_b1R, p.p_b2R, p.p_b3R, p.p_b4R}},
                            p.p_model, p.p_clk, sampleRate);
  const CoefficientSet& c = mSet;
  const StripCoefficients& a = c.strip1;
  const StripCoefficients& b = c.strip2;
  // Filled by position, so the order has to follow the fields of DetectorConstants; two swapped
  // doubles would still compile.
  mDetectorConstants = {Stereo(a.gateGain, b.gateGain), Stereo(a.gateOffset, b.gateOffset),
                        Stereo(a.threshold, b.threshold), Stereo(a.releaseRate, b.releaseRate),
                        c.subPeriod, c.couplingRate, c.c2Rate, c.c3Charge, c.c3Leak};
  // Strip 1 can speak for both lanes: DesignStrip takes these shares from the model, which the
  // strips have in common.
  mDividerConstants = {a.drainShare, a.outputShare, c.lowpassShare};
  mAmplifierConstants = {c.ampSquare, c.ampCube, c.dcPole1, c.dcPole2, c.model == Model::kLN, c.transformerScale};
  mOff[0] = a.off != 0.0;
  mOff[1] = b.off != 0.0;
  mRatioGain = Stereo(a.ratioGain, b.ratioGain);
  mActiveAttackRate = Stereo(mOff[0] ? 0.0 : a.attackRate, mOff[1] ? 0.0 : b.attackRate);
  mGateGain = Stereo(a.gateGain, b.gateGain);
  mGateOffset = Stereo(a.gateOffset, b.gateOffset);
}

// Second-order Butterworth high-pass at the doubled rate; 20 Hz is its lowest corner.
const dsp::BiquadCoefficients& Core::SideChainDesign(double frequencyHz, double doubledRate) {
  // The design is kept while corner and rate stay the same and redone on each frame while the
  // corner glides. RunFrontEnd reads the stored member, not the returned reference, so this has to
  // run before it.
  if (frequencyHz != mSideChainDesignHz || doubledRate != mSideChainDesignRate) {
    const double k = std::tan(std::max(frequencyHz, 20.0) * std::numbers::pi / doubledRate);
    const double n = 1.0 / (k * k + kSqrt2 * k + 1.0);
    mSideChainCoefficients.b = {n, -2.0 * n, n};
    mSideChainCoefficients.a = {1.0, 2.0 * (k * k - 1.0) * n, (k * k - kSqrt2 * k + 1.0) * n};
    mSideChainDesignHz = frequencyHz;
    mSideChainDesignRate = doubledRate;
  }
  return mSideChainCoefficients;
}

// Takes one sub-sample to the transformer output and the detector drive. It advances the
// transformer's flux and the filter's memory, so it must run once per sub-sample, in order.
Core::FrontEnd Core::RunFrontEnd(Stereo dry, const FrameValues& f) {
  const CoefficientSet& k = mSet;
  const Stereo drive = dry * f.inputGain * k.inputDrive * kInputWindingGain;
  const Stereo transformer =
      k.transformerScale *
      mInputTransformer.Process(drive, k.fluxLeak, k.subPeriod, kInputFluxScale, kInputCoreLoss);
  // The side chain taps the transformer; its high-pass runs whether engaged or not.
  const Stereo highPassed = mSideChainFilter.Process(transformer, mSideChainCoefficients);
  const Stereo sense = f.sideChainFiltered ? highPassed : transformer;
  // Full-wave rectification with unequal halves: +1 gives 0.95 and -1 gives 1.05, so the result is
  // not negative for either sign.
  const Stereo rectified = LaneMax(-1.05 * sense, 0.95 * sense);
  return {transformer, rectified * mRatioGain * f.sideGain};
}

// Stereo link: each gate moves toward the larger of the two detectors.
Core::Gate Core::LinkedGate(double link) const {
  const Stereo c1 = mDetector.c1, c2 = mDetector.c2;
  // With link 0.5 and voltages 0.2 and 0.6 the first lane moves to 0.4 and the second stays. Only
  // these local values are linked; the capacitors in the detector keep their own.
  const Stereo c1Linked = c1 + link * (LargerLane(c1) - c1);
  const Stereo c2Linked = c2 + link * (LargerLane(c2) - c2);
  // With no link this is the gate voltage that Detector::Solve loads the diode with, so the
  // weights must match those there.
  const Stereo control = 0.7 * c1Linked + 0.3 * c2Linked + mGateOffset;
  const Stereo drive = mGateGain * control - kRestBias;
  // An off strip gets the drive of zero gate control. Its `control` is left as it is, so
  // FinishFrame has to blank it for the meters.
  return {Stereo(mOff[0] ? -kRestBias : drive[0], mOff[1] ? -kRestBias : drive[1]), control};
}

Core::BackEnd Core::RunBackEnd(Stereo divided, Stereo dry, const FrameValues& f) {
  const CoefficientSet& k = mSet;
  const Stereo clipped = ClipToRails(mAmplifier.Process(divided, f.outputGain, mAmplifierConstants));
  const Stereo wound =
      mOutputTransformer.Process(clipped, k.fluxLeak, k.subPeriod, kOutputFluxScale, kOutputCoreLoss);
  const Stereo aa = mAntiAlias.Process(mOutputHighPass.Process(wound, k.outputHighPass), k.antiAlias);
  // The dry side is the up-sampled input, so both sides then pass the same down-sampler. `aa` goes
  // out before the mix, so the level meters follow the limiter even at mix 0.
  return {dry + f.mix * (kWetGain * aa - dry), aa};
}

Core::BlockSettings Core::SettingsOf(double sampleRate) const {
  const Params& p = params;
  BlockSettings b;
  b.sampleRate = sampleRate;
  b.midSide = p.p_ms > 0.5;
  // Mode 2 keeps the matrix but not the side threshold, which needs exactly 1.
  b.stereoMode = std::floor(p.p_ms + 0.5);
  b.fadeTarget = p.p_meter > 2.5 ? 1.0 : 0.0;
  b.linkTarget = std::clamp(p.p_link, 0.0, 1.0);
  b.sideChainFiltered = p.p_schp > 20.5;
  return b;
}

Core::Frame Core::BeginFrame(double in0, double in1, const BlockSettings& b) {
  const CoefficientSet& k = mSet;
  const Params& p = params;
  const double u = k.smoothing;
  Frame f;
  f.in0 = in0;
  f.in1 = in1;
  // Each smoother here steps once per frame. Trims and thresholds glide in dB and become gains
  // afterwards, and the caches skip the conversion once a value has settled.
  const double inputGain1 = mInputGain1.Step(k.inputGain1, u);
  const double outputGain1 = mOutputGain1.Step(k.outputGain1, u);
  f.values.mix = mMix.Step(p.p_mix, u);
  f.fade = mBypassFade.Step(b.fadeTarget, k.fadeSmoothing);
  const double sideThresholdDb = mSideThresholdDb.Step(p.p_sthr, u);
  f.values.link = mStereoLink.Step(b.linkTarget, u);
  const double headroomDb = mHeadroomDb.Step(p.p_head, u);
  const double inputTrimDb = mInputTrimDb.Step(p.p_itr, u);
  const double outputTrimDb = mOutputTrimDb.Step(p.p_otr, u);
  const double inputGain2 = mInputGain2.Step(k.inputGain2, u);
  const double outputGain2 = mOutputGain2.Step(k.outputGain2, u);
  const double sideChainHz = mSideChainHz.Step(p.p_schp, u);

  // The sign -1 inverts the gain: a side threshold of -6 dB roughly doubles the side strip's
  // detector drive.
  const double sideThresholdGain = mSideThreshold.Get(sideThresholdDb, -1.0);
  SideChainDesign(sideChainHz, k.doubledRate);
  const double inputTrim = mInputTrim.Get(inputTrimDb, 1.0);
  const double headroom = mHeadroom.Get(headroomDb, -1.0);
  // The signal is scaled by the headroom before the strips and back after them, dry part included:
  // 6 dB means about 0.5 in and 2 out, so only the nonlinear stages notice.
  f.headroomRestore = 1.0 / headroom;
  f.outputTrim = mOutputTrim.Get(outputTrimDb, 1.0);
  mSampleRate = b.sampleRate;

  f.values.inputGain = Stereo(inputGain1, inputGain2);
  f.values.outputGain = Stereo(outputGain1, outputGain2);
  f.values.sideGain = Stereo(1.0, b.stereoMode == 1.0 ? sideThresholdGain : 1.0);
  f.values.attackRate = mActiveAttackRate * (1.0 - 0.5 * f.values.link);
  f.values.sideChainFiltered = b.sideChainFiltered;

  const Stereo trimmed = Stereo(in0, in1) * inputTrim;
  f.inputPeak = std::max(std::fabs(trimmed[0]), std::fabs(trimmed[1]));
  // Halving here lets FinishFrame undo the matrix with a plain sum and difference: 1 and 0.5
  // become 0.75 and 0.25, then 1 and 0.5 again.
  Stereo x = b.midSide ? Stereo((trimmed[0] + trimmed[1]) / 2.0, (trimmed[0] - trimmed[1]) / 2.0) : trimmed;
  x = x * headroom;
  mUpsampler.Process(x, dsp::kHalfband4, f.dry1, f.dry2);
  f.front1 = RunFrontEnd(f.dry1, f.values);
  return f;
}

void Core::FinishFrame(const Frame& f, const BackEnd& back1, const BackEnd& back2, const Gate& gate2,
                       const BlockSettings& b, double* const* outputs, int i) {
  const CoefficientSet& k = mSet;
  const Params& p = params;
  Stereo y = mDownsampler.Process(back1.wet, back2.wet, dsp::kHalfband4);
  const Stereo allpassed = mShelfAllpass.Process(y, k.shelfAllpass);
  // Where the all-pass leaves the phase alone the difference is zero and nothing is added; where
  // it inverts, the difference is 2y and the gain becomes 1 + shelfGain.
  y = y + k.shelfGain * (y - allpassed) / 2.0;  // first-order high shelf
  y = y * f.headroomRestore;
  double left = b.midSide ? y[0] + y[1] : y[0];
  double right = b.midSide ? y[0] - y[1] : y[1];
  left *= f.outputTrim;
  right *= f.outputTrim;
  // in0 and in1 are the raw inputs, so at fade 1 the trims, headroom and matrix all drop out.
  const double out0 = left + f.fade * (f.in0 - left);
  const double out1 = right + f.fade * (f.in1 - right);

  // Meters: one combined reading on meter 1 only with both links fully on in left/right.
  const bool separate =
      b.stereoMode == 1.0 || (b.stereoMode == 0.0 && f.values.link < 0.999) || k.stripLink == 0.0;
  const double control1 = mOff[0] ? 0.0 : gate2.control[0];
  const double control2 = mOff[1] ? 0.0 : gate2.control[1];
  double metered = control1, meteredGateGain = k.strip1.gateGain;
  // The larger control brings its own gate gain along, as the strips may differ in it.
  if (!separate && control2 > control1) {
    metered = control2;
    meteredGateGain = k.strip2.gateGain;
  }
  double reductionDb = 0.0;
  if (p.p_meter < 0.5 && !(metered < 0.0)) {
    const SoftPair s = Soft(meteredGateGain * metered - kRestBias);
    reductionDb = 20.0 * dsp::Log10(kRestLoss + kLossPerChannel * s.plus * s.logistic);
  }
  const double level2 = std::fabs(back2.aa[1]);
  const double level1 = separate ? std::fabs(back2.aa[0]) : std::max(std::fabs(back2.aa[0]), level2);
  double target1 = 0.0, target2 = 0.0;
  if (p.p_meter > 2.5) {
  } else if (p.p_meter <= 0.5) {
    // The needle stands at 1 for zero control and reaches 0 at about 0.45 V: a control of 0.2
    // gives 1 - 0.442 = 0.558.
    target1 = std::max(1.0 - kGrNeedlePerVolt * metered, 0.0);
    target2 = std::max(1.0 - kGrNeedlePerVolt * control2, 0.0);
  } else {
    const double scale = p.p_meter <= 1.5 ? kPlus8Scale : kPlus4Scale;
    target1 = level1 * scale;
    target2 = level2 * scale;
  }

  outputs[0][i] = out0;
  outputs[1][i] = out1;
  outputs[2][i] = mNeedle1.Step(target1, b.sampleRate);
  outputs[3][i] = reductionDb;
  outputs[4][i] = mNeedle2.Step(target2, b.sampleRate);
  outputs[5][i] = mInputLamp.Step(f.inputPeak, b.sampleRate);
  outputs[6][i] = mOutputLamp.Step(std::max(std::fabs(out0), std::fabs(out1)), b.sampleRate);

  // Needs exact zeros on both inputs. Perform tests the same condition before it runs ahead, and
  // the two must stay the same.
  if (f.in0 == 0.0 && f.in1 == 0.0) FlushSilentMemories();
}

// Each frame runs sub-sample 1 then sub-sample 2 through the whole strip, in the order the
// circuit implies. The solvers are serial chains of exponentials and logarithms, so where two
// chains do not depend on each other their Newton steps are interleaved to keep the processor
// busy: the divider of sub-sample 1 beside the detector of sub-sample 2, and the divider of
// sub-sample 2 beside the detector of the next frame's sub-sample 1 (whose input stages are run
// early for it). A silent frame ends with the flush, so the next one then waits for it.
void Core::Perform(const double* const* inputs, double* const* outputs, int frames, double sampleRate) {
  static_assert(Detector::kNewtonSteps == TransistorDivider::kNewtonSteps);
  if (frames < 1) return;
  UpdateCoefficients(sampleRate);
  const BlockSettings b = SettingsOf(sampleRate);

  Frame frame = BeginFrame(inputs[0][0], inputs[1][0], b);
  bool firstDetectorDone = false;
  for (int i = 0; i < frames; ++i) {
    const FrameValues& v = frame.values;
    // Already solved beside the previous frame's second divider if that frame overlapped this one.
    if (!firstDetectorDone) mDetector.Process(frame.front1.drive, v.attackRate, mDetectorConstants);
    const Gate gate1 = LinkedGate(v.link);
    const FrontEnd front2 = RunFrontEnd(frame.dry2, v);
    // Solve works on its own copies of the capacitor voltages; mDetector keeps those of sub-sample
    // 1 until Commit.
    Detector::Solve detector2(mDetector, front2.drive, v.attackRate, mDetectorConstants);
    TransistorDivider::Solve divider1(mDivider, gate1.drive, frame.front1.transformer, mDividerConstants);
    for (int step = 0; step < Detector::kNewtonSteps; ++step) {
      detector2.Step();
      divider1.Step();
    }
    const BackEnd back1 = RunBackEnd(mDivider.Commit(divider1), frame.dry1, v);
    mDetector.Commit(detector2);
    // Has to sit between the two commits: it needs sub-sample 2's voltages, which the next frame's
    // detector replaces below.
    const Gate gate2 = LinkedGate(v.link);

    TransistorDivider::Solve divider2(mDivider, gate2.drive, front2.transformer, mDividerConstants);
    // A silent frame's flush in FinishFrame must not touch memories that the next frame has
    // already advanced. The last frame never overlaps, so a call ends with no work begun for the
    // next block.
    const bool overlap = i + 1 < frames && !(frame.in0 == 0.0 && frame.in1 == 0.0);
    Frame next;
    if (overlap) {
      // This can precede FinishFrame because the stages it moves, up to the detector, are not read
      // there, and the current frame's smoothed values are kept in `frame`.
      next = BeginFrame(inputs[0][i + 1], inputs[1][i + 1], b);
      Detector::Solve detector1(mDetector, next.front1.drive, next.values.attackRate, mDetectorConstants);
      for (int step = 0; step < Detector::kNewtonSteps; ++step) {
        detector1.Step();
        divider2.Step();
      }
      mDetector.Commit(detector1);
    } else {
      for (int step = 0; step < TransistorDivider::kNewtonSteps; ++step) divider2.Step();
    }
    const BackEnd back2 = RunBackEnd(mDivider.Commit(divider2), frame.dry2, v);
    FinishFrame(frame, back1, back2, gate2, b, outputs, i);

    if (!overlap && i + 1 < frames) next = BeginFrame(inputs[0][i + 1], inputs[1][i + 1], b);
    frame = next;
    firstDetectorDone = overlap;
  }
}

// Templated on Self so that the const CopyState and the modifying flush walk one list. The
// visiting order is the storage layout: a memory added or moved here shifts what CopyState writes.
template <typename Self, typename Visit>
void Core::VisitStripMemories(Self& self, Visit visit) {
  auto chain = [&visit](auto& allpassChain) {
    for (auto& section : allpassChain.sections) {
      visit(section.x1);
      visit(section.y1);
    }
  };
  auto biquad = [&visit](auto& filter) {
    visit(filter.x[0]);
    visit(filter.x[1]);
    visit(filter.y[0]);
    visit(filter.y[1]);
  };
  chain(self.mUpsampler.path1);
  chain(self.mUpsampler.path2);
  chain(self.mDownsampler.path1);
  chain(self.mDownsampler.path2);
  visit(self.mDetector.c1);
  visit(self.mDetector.c2);
  visit(self.mDetector.c3);
  visit(self.mDivider.lowpassed);
  visit(self.mInputTransformer.flux);
  visit(self.mOutputTransformer.flux);
  visit(self.mAmplifier.firstBlocker.x1);
  visit(self.mAmplifier.firstBlocker.y1);
  visit(self.mAmplifier.secondBlocker.x1);
  visit(self.mAmplifier.secondBlocker.y1);
  biquad(self.mOutputHighPass);
  biquad(self.mAntiAlias);
  visit(self.mShelfAllpass.x1);
  visit(self.mShelfAllpass.y1);
}

// Keeps decaying memories out of subnormal numbers while the input is digital silence.
void Core::FlushSilentMemories() {
  VisitStripMemories(*this, [](Stereo& m) { m = FlushLanes(m); });
  for (double* m : {&mNeedle1.position, &mNeedle1.velocity, &mNeedle2.position, &mNeedle2.velocity,
                    &mInputLamp.holdFrames, &mOutputLamp.holdFrames})
    *m = dsp::FlushBelow(*m, kSilenceFloor);
  // Handled apart from the visitor because these memories are stored after the meters, not with
  // the strip stages.
  for (Stereo* m : {&mSideChainFilter.x[0], &mSideChainFilter.x[1], &mSideChainFilter.y[0], &mSideChainFilter.y[1]})
    *m = FlushLanes(*m);
}

// The destination needs 217 doubles: 52 per lane from the visitor, then 6 for meters and lamps, 8
// filter memories, 12 smoothed values, 16 cached items, the 52 coefficients and the 19 keys.
void Core::CopyState(double* destination) const {
  double* d = destination;
  for (int lane = 0; lane < 2; ++lane) VisitStripMemories(*this, [&d, lane](const Stereo& m) { *d++ = m[lane]; });
  for (double v : {mNeedle1.position, mNeedle1.velocity, mNeedle2.position, mNeedle2.velocity,
                   mInputLamp.holdFrames, mOutputLamp.holdFrames})
    *d++ = v;
  for (int lane = 0; lane < 2; ++lane)
    for (const Stereo& m : {mSideChainFilter.x[0], mSideChainFilter.x[1], mSideChainFilter.y[0], mSideChainFilter.y[1]})
      *d++ = m[lane];
  for (const Smoothed* s : {&mInputGain1, &mOutputGain1, &mMix, &mBypassFade, &mSideThresholdDb, &mStereoLink,
                            &mHeadroomDb, &mInputTrimDb, &mOutputTrimDb, &mInputGain2, &mOutputGain2, &mSideChainHz})
    *d++ = s->glide.value;
  const dsp::BiquadCoefficients& sc = mSideChainCoefficients;
  for (double v : {mSideThreshold.gain, mSideThreshold.db, sc.b[0], sc.b[1], sc.b[2], sc.a[1], sc.a[2],
                   mSideChainDesignHz, mSideChainDesignRate, mInputTrim.gain, mInputTrim.db, mHeadroom.gain,
                   mHeadroom.db, mOutputTrim.gain, mOutputTrim.db, mSampleRate})
    *d++ = v;
  // The pointer is passed by value, so it has to be moved past the set by hand.
  WriteCoefficients(mSet, d);
  d += kCoefficientCount;
  std::copy(std::begin(mKeys), std::end(mKeys), d);
}

}  // namespace qm::amberlin
