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
  const Params kept = params;
  *this = Core{};
  params = kept;
  mMix.glide.value = 1.0;
  mStereoLink.glide.value = 1.0;
  mSideChainHz.glide.value = 20.0;
  for (GainCache* cache : {&mSideThreshold, &mInputTrim, &mHeadroom, &mOutputTrim}) cache->db = kUnsetKey;
  mSideChainDesignHz = kUnsetKey;
  mSideChainDesignRate = kUnsetKey;
  std::fill(std::begin(mKeys), std::end(mKeys), kUnsetKey);
}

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
  mDetectorConstants = {Stereo(a.gateGain, b.gateGain), Stereo(a.gateOffset, b.gateOffset),
                        Stereo(a.threshold, b.threshold), Stereo(a.releaseRate, b.releaseRate),
                        c.subPeriod, c.couplingRate, c.c2Rate, c.c3Charge, c.c3Leak};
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

Core::FrontEnd Core::RunFrontEnd(Stereo dry, const FrameValues& f) {
  const CoefficientSet& k = mSet;
  const Stereo drive = dry * f.inputGain * k.inputDrive * kInputWindingGain;
  const Stereo transformer =
      k.transformerScale *
      mInputTransformer.Process(drive, k.fluxLeak, k.subPeriod, kInputFluxScale, kInputCoreLoss);
  // The side chain taps the transformer; its high-pass runs whether engaged or not.
  const Stereo highPassed = mSideChainFilter.Process(transformer, mSideChainCoefficients);
  const Stereo sense = f.sideChainFiltered ? highPassed : transformer;
  const Stereo rectified = LaneMax(-1.05 * sense, 0.95 * sense);
  return {transformer, rectified * mRatioGain * f.sideGain};
}

// Stereo link: each gate moves toward the larger of the two detectors.
Core::Gate Core::LinkedGate(double link) const {
  const Stereo c1 = mDetector.c1, c2 = mDetector.c2;
  const Stereo c1Linked = c1 + link * (LargerLane(c1) - c1);
  const Stereo c2Linked = c2 + link * (LargerLane(c2) - c2);
  const Stereo control = 0.7 * c1Linked + 0.3 * c2Linked + mGateOffset;
  const Stereo drive = mGateGain * control - kRestBias;
  return {Stereo(mOff[0] ? -kRestBias : drive[0], mOff[1] ? -kRestBias : drive[1]), control};
}

Core::BackEnd Core::RunBackEnd(Stereo divided, Stereo dry, const FrameValues& f) {
  const CoefficientSet& k = mSet;
  const Stereo clipped = ClipToRails(mAmplifier.Process(divided, f.outputGain, mAmplifierConstants));
  const Stereo wound =
      mOutputTransformer.Process(clipped, k.fluxLeak, k.subPeriod, kOutputFluxScale, kOutputCoreLoss);
  const Stereo aa = mAntiAlias.Process(mOutputHighPass.Process(wound, k.outputHighPass), k.antiAlias);
  return {dry + f.mix * (kWetGain * aa - dry), aa};
}

void Core::Perform(const double* const* inputs, double* const* outputs, int frames, double sampleRate) {
  if (frames < 1) return;
  UpdateCoefficients(sampleRate);
  const CoefficientSet& k = mSet;
  const Params& p = params;
  const double u = k.smoothing;
  const bool midSide = p.p_ms > 0.5;
  const double stereoMode = std::floor(p.p_ms + 0.5);
  const bool sideThresholdOn = stereoMode == 1.0;
  const double fadeTarget = p.p_meter > 2.5 ? 1.0 : 0.0;
  const double linkTarget = std::clamp(p.p_link, 0.0, 1.0);
  const bool sideChainFiltered = p.p_schp > 20.5;
  const bool grMode = p.p_meter < 0.5;

  for (int i = 0; i < frames; ++i) {
    const double in0 = inputs[0][i], in1 = inputs[1][i];
    const double inputGain1 = mInputGain1.Step(k.inputGain1, u);
    const double outputGain1 = mOutputGain1.Step(k.outputGain1, u);
    const double mix = mMix.Step(p.p_mix, u);
    const double fade = mBypassFade.Step(fadeTarget, k.fadeSmoothing);
    const double sideThresholdDb = mSideThresholdDb.Step(p.p_sthr, u);
    const double link = mStereoLink.Step(linkTarget, u);
    const double headroomDb = mHeadroomDb.Step(p.p_head, u);
    const double inputTrimDb = mInputTrimDb.Step(p.p_itr, u);
    const double outputTrimDb = mOutputTrimDb.Step(p.p_otr, u);
    const double inputGain2 = mInputGain2.Step(k.inputGain2, u);
    const double outputGain2 = mOutputGain2.Step(k.outputGain2, u);
    const double sideChainHz = mSideChainHz.Step(p.p_schp, u);

    const double sideThresholdGain = mSideThreshold.Get(sideThresholdDb, -1.0);
    SideChainDesign(sideChainHz, k.doubledRate);
    const double inputTrim = mInputTrim.Get(inputTrimDb, 1.0);
    const double headroom = mHeadroom.Get(headroomDb, -1.0);
    const double outputTrim = mOutputTrim.Get(outputTrimDb, 1.0);
    mSampleRate = sampleRate;

    const Stereo trimmed = Stereo(in0, in1) * inputTrim;
    const double inputPeak = std::max(std::fabs(trimmed[0]), std::fabs(trimmed[1]));
    Stereo x = midSide ? Stereo((trimmed[0] + trimmed[1]) / 2.0, (trimmed[0] - trimmed[1]) / 2.0) : trimmed;
    x = x * headroom;
    Stereo dry1, dry2;
    mUpsampler.Process(x, dsp::kHalfband4, dry1, dry2);

    const FrameValues f{Stereo(inputGain1, inputGain2), Stereo(outputGain1, outputGain2),
                        Stereo(1.0, sideThresholdOn ? sideThresholdGain : 1.0), mActiveAttackRate * (1.0 - 0.5 * link),
                        link, mix, sideChainFiltered};
    // Sub-sample 1 then sub-sample 2, each through the whole strip. The divider of sub-sample 1
    // and the detector of sub-sample 2 do not depend on each other, so their solver steps are
    // interleaved: two independent chains keep the processor busy.
    const FrontEnd front1 = RunFrontEnd(dry1, f);
    mDetector.Process(front1.drive, f.attackRate, mDetectorConstants);
    const Gate gate1 = LinkedGate(link);
    const FrontEnd front2 = RunFrontEnd(dry2, f);
    Detector::Solve detector2(mDetector, front2.drive, f.attackRate, mDetectorConstants);
    TransistorDivider::Solve divider1(mDivider, gate1.drive, front1.transformer, mDividerConstants);
    for (int step = 0; step < Detector::kNewtonSteps; ++step) {
      detector2.Step();
      divider1.Step();
    }
    static_assert(Detector::kNewtonSteps == TransistorDivider::kNewtonSteps);
    const BackEnd back1 = RunBackEnd(mDivider.Commit(divider1), dry1, f);
    mDetector.Commit(detector2);
    const Gate gate2 = LinkedGate(link);
    const BackEnd back2 = RunBackEnd(mDivider.Process(gate2.drive, front2.transformer, mDividerConstants), dry2, f);

    Stereo y = mDownsampler.Process(back1.wet, back2.wet, dsp::kHalfband4);
    const Stereo allpassed = mShelfAllpass.Process(y, k.shelfAllpass);
    y = y + k.shelfGain * (y - allpassed) / 2.0;  // first-order high shelf
    y = y * (1.0 / headroom);
    double left = midSide ? y[0] + y[1] : y[0];
    double right = midSide ? y[0] - y[1] : y[1];
    left *= outputTrim;
    right *= outputTrim;
    const double out0 = left + fade * (in0 - left);
    const double out1 = right + fade * (in1 - right);

    // Meters: one combined reading on meter 1 only with both links fully on in left/right.
    const bool separate = stereoMode == 1.0 || (stereoMode == 0.0 && link < 0.999) || k.stripLink == 0.0;
    const double control1 = mOff[0] ? 0.0 : gate2.control[0];
    const double control2 = mOff[1] ? 0.0 : gate2.control[1];
    double metered = control1, meteredGateGain = k.strip1.gateGain;
    if (!separate && control2 > control1) {
      metered = control2;
      meteredGateGain = k.strip2.gateGain;
    }
    double reductionDb = 0.0;
    if (grMode && !(metered < 0.0)) {
      const SoftPair s = Soft(meteredGateGain * metered - kRestBias);
      reductionDb = 20.0 * dsp::Log10(kRestLoss + kLossPerChannel * s.plus * s.logistic);
    }
    const double level2 = std::fabs(back2.aa[1]);
    const double level1 = separate ? std::fabs(back2.aa[0]) : std::max(std::fabs(back2.aa[0]), level2);
    double target1 = 0.0, target2 = 0.0;
    if (p.p_meter > 2.5) {
    } else if (p.p_meter <= 0.5) {
      target1 = std::max(1.0 - kGrNeedlePerVolt * metered, 0.0);
      target2 = std::max(1.0 - kGrNeedlePerVolt * control2, 0.0);
    } else {
      const double scale = p.p_meter <= 1.5 ? kPlus8Scale : kPlus4Scale;
      target1 = level1 * scale;
      target2 = level2 * scale;
    }

    outputs[0][i] = out0;
    outputs[1][i] = out1;
    outputs[2][i] = mNeedle1.Step(target1, sampleRate);
    outputs[3][i] = reductionDb;
    outputs[4][i] = mNeedle2.Step(target2, sampleRate);
    outputs[5][i] = mInputLamp.Step(inputPeak, sampleRate);
    outputs[6][i] = mOutputLamp.Step(std::max(std::fabs(out0), std::fabs(out1)), sampleRate);

    if (in0 == 0.0 && in1 == 0.0) FlushSilentMemories();
  }
}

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
  for (Stereo* m : {&mSideChainFilter.x[0], &mSideChainFilter.x[1], &mSideChainFilter.y[0], &mSideChainFilter.y[1]})
    *m = FlushLanes(*m);
}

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
  WriteCoefficients(mSet, d);
  d += kCoefficientCount;
  std::copy(std::begin(mKeys), std::end(mKeys), d);
}

}  // namespace qm::amberlin
