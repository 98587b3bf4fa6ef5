#include "devices/lumisk/dsp/core.h"

#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/dsp/fast_math.h"

namespace qm::lumisk {

namespace {

constexpr double kLimitShare = 0.03862428664995821;  // in limit, part of the uncelled signal reaches the detector
constexpr double kCompressDrive = 1.9815120872423562;
constexpr double kLimitDriveCut = 0.036392764398340764;
constexpr double kDbPerNeper = 0.11512925464970229;  // ln 10 / 20
constexpr double kPi = 3.141592653589793;
constexpr double kSqrt2 = 1.4142135623730951;
constexpr double kHighPassSwitchHz = 20.5;
constexpr double kClipCountWrap = 1000000.0;

double Clamp(double x, double low, double high) { return x > low ? (x < high ? x : high) : low; }

Stereo Swap(Stereo x) { return Stereo(x[1], x[0]); }

// Recursive states run with flush-to-zero and denormals-are-zero: values below the smallest
// normal number are stored as 0.
class FlushDenormals {
 public:
  FlushDenormals() : mSaved(_mm_getcsr()) { _mm_setcsr(mSaved | 0x8040); }
  ~FlushDenormals() { _mm_setcsr(mSaved); }
  FlushDenormals(const FlushDenormals&) = delete;
  FlushDenormals& operator=(const FlushDenormals&) = delete;

 private:
  unsigned mSaved;
};

}  // namespace

void StripControl::Update(double gainPosition, double peakPosition, double mode, double emphasisDb,
                          double inTrimDb, double outTrimDb, double kSmooth) {
  if (gainPosition != gainPositionCache) {
    gainPositionCache = gainPosition;
    gainLaw = Law(kGainLaw, gainPosition);
  }
  if (peakPosition != peakPositionCache) {
    peakPositionCache = peakPosition;
    peakLaw = Law(kPeakLaw, peakPosition);
  }
  gainSmoothed = gainSmoothed + kSmooth * (gainLaw - gainSmoothed);
  peakSmoothed = peakSmoothed + kSmooth * (peakLaw - peakSmoothed);
  limit = mode > 1.5 ? 1.0 : 0.0;
  // The drive follows the gliding peak value, so it is redone until the glide comes to rest.
  if (peakSmoothed != peakSmoothedCache || limit != limitCache) {
    peakSmoothedCache = peakSmoothed;
    limitCache = limit;
    driveGain = (kCompressDrive - limit * kLimitDriveCut) * dsp::Exp(peakSmoothed);
  }
  if (emphasisDb != emphasisCache) {
    emphasisCache = emphasisDb;
    emphasisGain = std::pow(10.0, Clamp(emphasisDb, -10.0, 10.0) * 0.05) - 1.0;
  }
  if (inTrimDb != inTrimCache) {
    inTrimCache = inTrimDb;
    inTrimTarget = std::exp(Clamp(inTrimDb, -18.0, 18.0) * kDbPerNeper);
  }
  if (outTrimDb != outTrimCache) {
    outTrimCache = outTrimDb;
    outTrimTarget = std::exp(Clamp(outTrimDb, -18.0, 18.0) * kDbPerNeper);
  }
  inTrimSmoothed = inTrimSmoothed + kSmooth * (inTrimTarget - inTrimSmoothed);
  outTrimSmoothed = outTrimSmoothed + kSmooth * (outTrimTarget - outTrimSmoothed);
}

namespace {
bool GlideRests(double value, double target, double k) { return value + k * (target - value) == value; }
}  // namespace

bool StripControl::Rests(double kSmooth) const {
  return GlideRests(gainSmoothed, gainLaw, kSmooth) && GlideRests(peakSmoothed, peakLaw, kSmooth) &&
         GlideRests(inTrimSmoothed, inTrimTarget, kSmooth) && GlideRests(outTrimSmoothed, outTrimTarget, kSmooth);
}

bool Core::StripControlsRest() const {
  const double kSmooth = mRate.kSmooth;
  return mStripA.Rests(kSmooth) && mStripB.Rests(kSmooth) && GlideRests(mSideGainSmoothed, mSideGainTarget, kSmooth);
}

const CellLaws& CellLaws::Shared() {
  static const CellLaws laws{
      dsp::PowerLaw(OpticalCell::kPhotoExponent, OpticalCell::kPhotoGain),
      dsp::PowerLaw(-OpticalCell::kSpeedUpExponent,
                    std::pow(OpticalCell::kSpeedUpKnee, OpticalCell::kSpeedUpExponent))};
  return laws;
}

void Core::Init() {
  params = Params{};
  Reset();
}

void Core::Reset() {
  const Params kept = params;
  *this = Core(Fresh{});
  params = kept;
  mCurves = &SaturationCurves::Shared();
  mCellLaws = &CellLaws::Shared();
  mTanh = &dsp::TanhTable::Shared();
}

void Core::FillTables() {
  // The dark cell's conductance, split between its fast and slow components.
  for (OpticalCell* cell : {&mCellA, &mCellB}) {
    cell->fast = kDarkFast;
    cell->slow = kDarkSlow;
  }
  mTablesReady = true;
}

void Core::SetRate(double sampleRate) {
  mRate.Compute(sampleRate);
  const RateSetup& k = mRate;
  mDetector.couplingHighPass =
      dsp::IirLaneCoefficients<1>({{k.couplingGain, -k.couplingGain}, {1.0, k.couplingFeedback}});
  mDetector.shelf = dsp::IirLaneCoefficients<1>({{k.shelfB0, k.shelfB1}, {1.0, k.shelfA1}});
  mDetector.couplingTimesShelf = k.couplingGain * k.shelfB0;
  mDetector.kEmphasis = k.kEmphasis;
  mDetector.envelopeKeep = 1.0 - k.kEnvelope;
  mDetector.envelopeGain = k.kEnvelope * kRectifierOut;
  mAmp.biasChargeShare = Stereo(k.kBiasCharge * kBiasChargeGain);
  mAmp.kBiasLeak = Stereo(k.kBiasLeak);
  mAmp.lowPass =
      dsp::IirLaneCoefficients<2>({{k.lowPassB0, k.lowPassB1, k.lowPassB0}, {1.0, k.lowPassA1, k.lowPassA2}});
  mAmp.dcBlocker = dsp::IirLaneCoefficients<2>({{k.dcB0, -2.0 * k.dcB0, k.dcB0}, {1.0, k.dcA1, k.dcA2}});
  mMeterCoefficients.kMeter = k.kMeter;
  mMeterCoefficients.period = k.period;
  mHighPassHzCache = -1e30;  // redesign the side-chain high-pass for the new rate
}

void Core::UpdateSideChainHighPass() {
  // Butterworth high-pass at the oversampled rate.
  mHighPassHzCache = mHighPassHzSmoothed;
  const double t = std::tan(mHighPassHzSmoothed * kPi * mRate.halfPeriod);
  const double t2 = t * t;
  const double u = 1.0 / (t2 + kSqrt2 * t + 1.0);
  mDetector.sideChainHighPass =
      dsp::IirLaneCoefficients<2>({{u, -2.0 * u, u}, {1.0, 2.0 * (t2 - 1.0) * u, (t2 - kSqrt2 * t + 1.0) * u}});
}

void Core::UpdateStripControls() {
  const Params& p = params;
  const double kSmooth = mRate.kSmooth;
  mStripA.Update(p.gainc, p.peak, p.mode, p.emph, p.intrim, p.outtrim, kSmooth);
  mLinked = p.link > 0.5;
  if (mLinked) {
    mStripB.Update(p.gainc, p.peak, p.mode, p.emph, p.intrim, p.outtrim, kSmooth);
  } else {
    mStripB.Update(p.gaincb, p.peakb, p.modeb, p.emphb, p.intrimb, p.outtrimb, kSmooth);
  }
  mMix = Clamp(p.dwmix, 0.0, 100.0) * 0.01;

  // The side threshold lowers the drive of strip B's cell, in mid/side only.
  const double midSide = p.stmode > 0.5 ? 1.0 : 0.0;
  if (p.sthr != mSideThresholdCache || midSide != mStereoModeCache) {
    mSideThresholdCache = p.sthr;
    mStereoModeCache = midSide;
    mSideGainTarget = midSide > 0.5 ? std::exp(-Clamp(p.sthr, -10.0, 10.0) * kDbPerNeper) : 1.0;
  }
  mSideGainSmoothed = mSideGainSmoothed + kSmooth * (mSideGainTarget - mSideGainSmoothed);
}

void Core::UpdateSideChainFilter() {
  const double hz = params.schpf;
  mHighPassHzSmoothed = mHighPassHzSmoothed + mRate.kSmooth * (Clamp(hz, 20.0, 500.0) - mHighPassHzSmoothed);
  mDetector.sideChainHighPassOn = hz > kHighPassSwitchHz;
  if (mHighPassHzSmoothed != mHighPassHzCache) UpdateSideChainHighPass();
}

// Linked strips with equal states and no side threshold give chain AB the same values as chain
// AA and chain BB the same as chain BA, so one detector pair and one cell do the work of two.
void Core::UpdateMerge(double sideGain) {
  const bool mayShare = mLinked && sideGain == 1.0;
  if (mayShare && !mMerged) {
    const OpticalCell& a = mCellA;
    const OpticalCell& b = mCellB;
    mMerged = a.light == b.light && a.fast == b.fast && a.slow == b.slow && a.memory == b.memory &&
              a.conductance == b.conductance && a.memoryTarget == b.memoryTarget &&
              mDirect.Chain(0) == mCross.Chain(1) && mCross.Chain(0) == mDirect.Chain(1);
  } else if (!mayShare && mMerged) {
    mMerged = false;
    mCellB.light = mCellA.light;
    mCellB.fast = mCellA.fast;
    mCellB.slow = mCellA.slow;
    mCellB.memory = mCellA.memory;
    mCellB.memoryTarget = mCellA.memoryTarget;
    // While merged the first pair's second lane carried chain BA; it now seeds chain BA and BB.
    mCross.SetChain(1, mDirect.Chain(0));
    mCross.SetChain(0, mDirect.Chain(1));
  }
}

// Detectors and cells of both strips for one sub-sample; returns the cell gains from before this
// sub-sample's steps, which the detectors use here and the output amplifiers use later. Inline,
// as are the output pieces woven in with it: calls would cost more than they save, above all
// where the calling convention keeps half the vector registers across calls.
[[gnu::always_inline]] inline Stereo Core::LevelSubSample(Stereo input, bool refreshMemory,
                                                          const FrameControls& controls) {
  // The rectifier takes the cell gains as quotients, and its division comes first: the gains
  // themselves are needed only later, off the loop's critical path.
  const Stereo divisors(mCellA.divisor, mMerged ? mCellA.divisor : mCellB.divisor);

  const Stereo limitShares = controls.limitShare;
  const Stereo drives = controls.driveGain;
  const Stereo emphasis = controls.emphasisGain;
  const Stereo sideGains = controls.sideGain;

  const DetectorPair::Linear direct = mDirect.Prepare(input * drives, limitShares, emphasis, sideGains, mDetector);
  mDirect.Rectify(direct.slope / divisors + direct.offset, mDetector, *mTanh);
  const Stereo cellGains = mDetector.one / divisors;
  mDirect.Filter(input * (cellGains + limitShares) * drives, emphasis, mDetector);
  if (mMerged) {
    const Stereo envelope = mDirect.Envelope();
    mCellA.Step(std::max(envelope[0], envelope[1]), refreshMemory, mRate, *mCellLaws);
    mCellB.conductance = mCellA.conductance;
    mCellB.divisor = mCellA.divisor;
    return cellGains;
  }

  const Stereo crossInput = Swap(input), crossLimits = Swap(limitShares), crossDrives = Swap(drives);
  const Stereo crossEmphasis = Swap(emphasis);
  Stereo drive = mDirect.Envelope();
  if (mLinked) {
    // Linked, each cell hears the louder of both strips.
    const DetectorPair::Linear cross =
        mCross.Prepare(crossInput * crossDrives, crossLimits, crossEmphasis, sideGains, mDetector);
    mCross.Rectify(cross.slope / divisors + cross.offset, mDetector, *mTanh);
    drive = dsp::Max(drive, mCross.Envelope());
  }
  mCross.Filter(crossInput * (cellGains + crossLimits) * crossDrives, crossEmphasis, mDetector);
  mCellA.Step(drive[0], refreshMemory, mRate, *mCellLaws);
  mCellB.Step(drive[1], refreshMemory, mRate, *mCellLaws);
  return cellGains;
}

namespace {
// 20 log10 x on both lanes, for the meters' positive arguments.
Stereo Decibels(Stereo x) {
  const Stereo kLowest(std::numeric_limits<double>::min()), kHighest(std::numeric_limits<double>::max());
  if (dsp::AnyGreater(kLowest, x) || dsp::AnyGreater(x, kHighest) || x[0] != x[0] || x[1] != x[1])
    return Stereo(20.0 * dsp::Log10(x[0]), 20.0 * dsp::Log10(x[1]));
  return 20.0 * (dsp::LogNormal(x) * dsp::detail::kInvLn10);
}
}  // namespace

[[gnu::always_inline]] inline void Core::UpdateMeters(Stereo strips, double left, double right,
                                                      Stereo conductance) {
  const Stereo levels = dsp::Abs(strips);
  const bool showB = params.vusel > 0.5;
  if (++mMeterPhase >= 8) {
    mMeterPhase = 0;
    mReductionDb = Decibels(1.0 + conductance);
    // The selected strip's reduction is one of the two, converted alike.
    const bool selectB = mLinked ? !(conductance[1] < conductance[0]) : showB;
    mSelectedReductionDb = mReductionDb[selectB ? 1 : 0];
  }
  const double selectedLevel = mLinked ? std::max(std::fabs(right), std::fabs(left)) : levels[showB ? 1 : 0];
  mSelected.Step(Stereo(mSelectedReductionDb, selectedLevel), mMeterCoefficients);
  mReduction.Step(mReductionDb, mMeterCoefficients);
  mLevel.Step(levels, mMeterCoefficients);
  if (mMeterPhase == 0) {
    mLevelDb = Decibels(kAverageToRms * mLevel.needle.position + kLevelFloor);
    mSelectedLevelDb = 20.0 * dsp::Log10(kAverageToRms * mSelected.needle.position[1] + kLevelFloor);
  }
}

void Core::Perform(const double* const* inputs, double* const* outputs, int frames, double sampleRate) {
  if (frames < 1) return;
  const FlushDenormals flush;
  // Only the first frame of a call can find the tables empty or the rate changed.
  if (!mTablesReady) FillTables();
  if (sampleRate != mRate.rate) SetRate(sampleRate);
  mStripControlsRest = mSideChainFilterRests = false;
  for (int at = 0; at < frames; at += kChunk) {
    const int length = frames - at < kChunk ? frames - at : kChunk;
    double* chunkOutputs[kNumOutputs];
    for (int k = 0; k < kNumOutputs; ++k) chunkOutputs[k] = outputs[k] + at;
    PerformChunk(inputs[0] + at, inputs[1] + at, chunkOutputs, length);
  }
}

// Over a few frames: first the controls, input and up-sampling; then the detectors and cells,
// whose feedback is one long chain of dependent steps, with the output amplifiers,
// down-sampling, mix, meters and outputs, which need only what the chain leaves behind, woven in
// behind it.
void Core::PerformChunk(const double* in0, const double* in1, double* const* outputs, int frames) {
  FrameData data[kChunk];
  const bool midSide = params.stmode > 0.5;
  const bool on = !(params.pwr < 0.5);

  for (int i = 0; i < frames; ++i) {
    const double x0 = in0[i], x1 = in1[i];
    if (!mStripControlsRest) {
      UpdateStripControls();
      mStripControlsRest = StripControlsRest();
    }
    FrameData& f = data[i];
    f.controls.makeUpGain = Stereo(mStripA.gainSmoothed, mStripB.gainSmoothed);
    f.controls.driveGain = Stereo(mStripA.driveGain, mStripB.driveGain);
    f.controls.limitShare = Stereo(mStripA.limit, mStripB.limit) * kLimitShare;
    f.controls.emphasisGain = Stereo(mStripA.emphasisGain, mStripB.emphasisGain);
    f.controls.sideGain = Stereo(1.0, mSideGainSmoothed);
    f.outTrim = Stereo(mStripA.outTrimSmoothed, mStripB.outTrimSmoothed);

    const Stereo trims(mStripA.inTrimSmoothed, mStripB.inTrimSmoothed);
    const Stereo strips = midSide ? Stereo(x0 + x1, x0 - x1) * trims * 0.5 : Stereo(x0, x1) * trims;
    mUpsampler.Process(strips, mHalfband, f.up1, f.up2);

    const double inPeak =
        on ? std::max(std::fabs(strips[1]), std::fabs(strips[0])) : std::max(std::fabs(x1), std::fabs(x0));
    if (inPeak >= 1.0) mInClipCount += 1.0;
    if (mInClipCount > kClipCountWrap) mInClipCount = 1.0;
    outputs[5][i] = mInClipCount;
  }

  // The output work is spread over the chain's waits, in three pieces that need only what the
  // chain has left behind: the output amplifier's first sub-sample of a frame right after the
  // chain's second, its second sub-sample and the wet down-sampling between the next frame's two,
  // and the rest of the frame after that.
  const auto amplifyFirst = [&](int i) __attribute__((always_inline)) {
    FrameData& f = data[i];
    f.wet1 = mAmpStage.Process(f.up1, f.cellGain1, f.controls.makeUpGain, mAmp, *mCurves);
  };
  const auto amplifySecond = [&](int i) __attribute__((always_inline)) {
    FrameData& f = data[i];
    const Stereo wet2 = mAmpStage.Process(f.up2, f.cellGain2, f.controls.makeUpGain, mAmp, *mCurves);
    f.wet = mWetDecimator.Process(f.wet1, wet2, mHalfband);
  };
  const auto finish = [&](int i) __attribute__((always_inline)) {
    const FrameData& f = data[i];
    const double x0 = in0[i], x1 = in1[i];
    const Stereo wet = f.wet;
    const Stereo dry = mDryDecimator.Process(f.up1, f.up2, mHalfband);
    const Stereo out = (dry + (wet - dry) * mMix) * f.outTrim;
    const double left = midSide ? out[0] + out[1] : out[0];
    const double right = midSide ? out[0] - out[1] : out[1];
    UpdateMeters(out, left, right, f.conductance);

    if (on) {
      outputs[0][i] = left;
      outputs[1][i] = right;
      outputs[2][i] = mSelected.needle.position[0];
      outputs[3][i] = mSelectedLevelDb;
      outputs[6][i] = mReduction.needle.position[0];
      outputs[7][i] = mLevelDb[0];
      outputs[8][i] = mReduction.needle.position[1];
      outputs[9][i] = mLevelDb[1];
    } else {
      outputs[0][i] = x0;
      outputs[1][i] = x1;
      outputs[2][i] = outputs[6][i] = outputs[8][i] = 0.0;
      outputs[3][i] = outputs[7][i] = outputs[9][i] = -100.0;
    }
    const double outPeak = on ? std::max(std::fabs(right), std::fabs(left)) : std::max(std::fabs(x1), std::fabs(x0));
    if (outPeak >= 1.0) mOutClipCount += 1.0;
    if (mOutClipCount > kClipCountWrap) mOutClipCount = 1.0;
    outputs[4][i] = mOutClipCount;
  };

  for (int i = 0; i < frames; ++i) {
    FrameData& f = data[i];
    if (!mSideChainFilterRests) {
      UpdateSideChainFilter();
      mSideChainFilterRests = GlideRests(mHighPassHzSmoothed, Clamp(params.schpf, 20.0, 500.0), mRate.kSmooth);
    }
    // Only a change of the sharing condition, or a pair still waiting to share, has work to do.
    if ((mLinked && f.controls.sideGain[1] == 1.0) != mMerged) UpdateMerge(f.controls.sideGain[1]);
    if (++mMemoryPhase >= 8) mMemoryPhase = 0;
    f.cellGain1 = LevelSubSample(f.up1, mMemoryPhase == 0, f.controls);
    if (i > 0) amplifySecond(i - 1);
    f.cellGain2 = LevelSubSample(f.up2, false, f.controls);
    amplifyFirst(i);
    if (i > 0) finish(i - 1);
    f.conductance = Stereo(mCellA.conductance, mCellB.conductance);
  }
  amplifySecond(frames - 1);
  finish(frames - 1);
}

void Core::CopyState(double* d) const {
  // Positions follow the engine's record, counted from 0.
  d[0] = mTablesReady ? 1.0 : 0.0;
  d[1] = mStripA.gainSmoothed;
  d[2] = mStripA.peakSmoothed;
  d[3] = mStripB.gainSmoothed;
  d[4] = mStripB.peakSmoothed;
  d[5] = mOutClipCount;
  d[6] = mInClipCount;
  d[7] = mStripA.inTrimSmoothed;
  d[8] = mStripA.outTrimSmoothed;
  d[9] = mStripB.inTrimSmoothed;
  d[10] = mStripB.outTrimSmoothed;
  // A strip's (or the selection's) reduction needle in one lane, its level needle in another.
  const auto needles = [&d](int at, const MeterNeedlePair& reduction, int reductionLane, const MeterNeedlePair& level,
                            int levelLane) {
    d[at] = reduction.needle.position[reductionLane];
    d[at + 1] = reduction.needle.velocity[reductionLane];
    d[at + 2] = level.needle.position[levelLane];
    d[at + 3] = level.needle.velocity[levelLane];
    d[at + 4] = reduction.input.value[reductionLane];
    d[at + 5] = level.input.value[levelLane];
  };
  needles(11, mSelected, 0, mSelected, 1);
  d[17] = mSideGainSmoothed;
  d[18] = mHighPassHzSmoothed;
  needles(19, mReduction, 0, mLevel, 0);
  needles(25, mReduction, 1, mLevel, 1);
  for (int k = 0; k < RateSetup::kLength; ++k) d[31 + k] = mRate.*RateSetup::kRecord[k];
  const auto strip = [&d](int at, const StripControl& s) {
    d[at] = s.peakSmoothedCache;
    d[at + 1] = s.limitCache;
    d[at + 2] = s.driveGain;
  };
  strip(71, mStripA);
  strip(74, mStripB);
  d[77] = mStripA.emphasisCache;
  d[78] = mStripA.emphasisGain;
  d[79] = mStripB.emphasisCache;
  d[80] = mStripB.emphasisGain;
  const auto trims = [&d](int at, const StripControl& s) {
    d[at] = s.inTrimCache;
    d[at + 1] = s.inTrimTarget;
    d[at + 2] = s.outTrimCache;
    d[at + 3] = s.outTrimTarget;
  };
  trims(81, mStripA);
  trims(85, mStripB);
  d[89] = mHighPassHzCache;
  const dsp::IirLaneCoefficients<2>& hp = mDetector.sideChainHighPass;
  d[90] = hp.b[0][0];
  d[91] = hp.b[1][0];
  d[92] = hp.b[2][0];
  d[93] = hp.a[1][0];
  d[94] = hp.a[2][0];
  d[95] = mSideThresholdCache;
  d[96] = mStereoModeCache;
  d[97] = mSideGainTarget;
  d[98] = mMerged ? 1.0 : 0.0;
  d[99] = mMemoryPhase;
  d[100] = mCellA.memoryTarget;
  d[101] = mCellB.memoryTarget;
  d[102] = mRate.slowReleaseExponent;
  d[103] = mRate.slowReleaseDecay;
  const auto laws = [&d](int at, const StripControl& s) {
    d[at] = s.gainPositionCache;
    d[at + 1] = s.gainLaw;
    d[at + 2] = s.peakPositionCache;
    d[at + 3] = s.peakLaw;
  };
  laws(104, mStripA);
  laws(108, mStripB);
  d[112] = mMeterPhase;
  d[113] = mSelectedReductionDb;
  d[114] = mReductionDb[0];
  d[115] = mReductionDb[1];
  d[116] = mSelectedLevelDb;
  d[117] = mLevelDb[0];
  d[118] = mLevelDb[1];
  d[119] = mCellA.conductance;
  d[120] = mCellB.conductance;

  // While merged, chain BA runs in the first pair's second lane and chain BB rests in the
  // second pair's first lane.
  const ChainState chainAA = mDirect.Chain(0), chainAB = mCross.Chain(1);
  const ChainState chainBA = mMerged ? mDirect.Chain(1) : mCross.Chain(0);
  const ChainState chainBB = mMerged ? mCross.Chain(0) : mDirect.Chain(1);
  const auto side = [&](int at, int lane, const OpticalCell& cell, const ChainState& forA, const ChainState& forB) {
    d[at] = cell.light;
    d[at + 1] = cell.memory;
    d[at + 2] = cell.fast;
    d[at + 3] = cell.slow;
    d[at + 4] = mAmpStage.Bias(lane);
    const dsp::BiquadDf1<Stereo>& lp = mAmpStage.LowPass();
    d[at + 5] = lp.x[0][lane];
    d[at + 6] = lp.x[1][lane];
    d[at + 7] = lp.y[0][lane];
    d[at + 8] = lp.y[1][lane];
    const dsp::BiquadDf1<Stereo>& dc = mAmpStage.DcBlocker();
    d[at + 9] = dc.x[0][lane];
    d[at + 10] = dc.y[0][lane];
    d[at + 11] = dc.x[1][lane];
    d[at + 12] = dc.y[1][lane];
    d[at + 13] = mWetDecimator.held[lane];
    d[at + 14] = mDryDecimator.held[lane];
    for (int k = 0; k < 8; ++k) {
      d[at + 15 + k] = forA[k];
      d[at + 23 + k] = forB[k];
    }
    // Half-band memories, stage by stage across the six paths.
    const dsp::AllpassChain<4, Stereo>* paths[6] = {&mUpsampler.path1,    &mUpsampler.path2,
                                                     &mWetDecimator.path1, &mWetDecimator.path2,
                                                     &mDryDecimator.path1, &mDryDecimator.path2};
    int n = at + 31;
    for (int stage = 0; stage < 4; ++stage) {
      for (const auto* path : paths) {
        d[n++] = path->sections[stage].x1[lane];
        d[n++] = path->sections[stage].y1[lane];
      }
    }
  };
  side(121, 0, mCellA, chainAA, chainAB);
  side(200, 1, mCellB, chainBA, chainBB);
}

}  // namespace qm::lumisk
