#pragma once
// The two-strip optical levelling amplifier. Each strip (left or mid, right or side) runs twice
// oversampled through a detector, an optical gain cell and an output amplifier; the strips can be
// linked, and while linked with equal states they share one detector pair and one cell.
//
// Outputs: 0, 1 audio; 2, 3 the selected strip's gain reduction (dB) and output level (dBFS);
// 4, 5 running counts of clipped output and input samples; 6, 7 strip A's gain reduction and
// level; 8, 9 strip B's.

#include "devices/lumisk/dsp/curves.h"
#include "devices/lumisk/dsp/detector.h"
#include "devices/lumisk/dsp/meters.h"
#include "devices/lumisk/dsp/optical_cell.h"
#include "devices/lumisk/dsp/output_amp.h"
#include "devices/lumisk/dsp/oversampler.h"
#include "devices/lumisk/dsp/params.h"
#include "devices/lumisk/dsp/rate_setup.h"
#include "framework/dsp/stereo.h"

namespace qm::lumisk {

// One strip's controls: law lookups, the detector's drive gain, emphasis and trims, each redone
// only when its input changes, and the 20 ms glides of gain, peak drive and trims.
struct StripControl {
  double gainSmoothed = 0.0;
  double peakSmoothed = 0.0;
  double inTrimSmoothed = 1.0;
  double outTrimSmoothed = 1.0;
  double peakSmoothedCache = 1e30;
  double limitCache = 1e30;
  double driveGain = 0.0;  // detector drive from the peak law and the slope
  double emphasisCache = 1e30;
  double emphasisGain = 0.0;  // 10^(dB/20) - 1
  double inTrimCache = 1e30;
  double inTrimTarget = 1.0;
  double outTrimCache = 1e30;
  double outTrimTarget = 1.0;
  double gainPositionCache = 1e30;
  double gainLaw = 0.0;
  double peakPositionCache = 1e30;
  double peakLaw = 0.0;
  double limit = 0.0;  // 1 in limit, 0 in compress

  void Update(double gainPosition, double peakPosition, double mode, double emphasisDb, double inTrimDb,
              double outTrimDb, double kSmooth);
  // After an Update: whether another with the same controls would leave every value as it is.
  bool Rests(double kSmooth) const;
};

class Core {
 public:
  static constexpr int kNumOutputs = 10;
  static constexpr int kSleepStateLength = 279;

  Params params;

  Core() { Init(); }
  void Init();
  void Reset();
  void Perform(const double* const* inputs, double* const* outputs, int frames, double sampleRate);
  void CopyState(double* destination) const;

 private:
  struct Fresh {};
  explicit Core(Fresh) {}  // every value at its start value, nothing else

  // What the levelling loop needs of one frame's controls.
  struct FrameControls {
    Stereo makeUpGain, driveGain, limitShare, emphasisGain, sideGain;
  };
  struct FrameData {
    Stereo up1, up2;  // the up-sampled strip inputs
    FrameControls controls;
    Stereo outTrim;
    Stereo cellGain1, cellGain2;  // the cell gains each sub-sample's audio takes
    Stereo conductance;           // of both cells after the frame
    Stereo wet1;                  // the output amplifier's first sub-sample
    Stereo wet;                   // down-sampled
  };
  static constexpr int kChunk = 64;

  void FillTables();
  void SetRate(double sampleRate);
  void PerformChunk(const double* in0, const double* in1, double* const* outputs, int frames);
  void UpdateStripControls();
  bool StripControlsRest() const;
  void UpdateSideChainFilter();
  void UpdateSideChainHighPass();
  void UpdateMerge(double sideGain);
  Stereo LevelSubSample(Stereo input, bool refreshMemory, const FrameControls& controls);
  void UpdateMeters(Stereo strips, double left, double right, Stereo conductance);

  const SaturationCurves* mCurves = nullptr;
  const CellLaws* mCellLaws = nullptr;
  const dsp::TanhTable* mTanh = nullptr;
  bool mTablesReady = false;
  RateSetup mRate;
  DetectorCoefficients mDetector;
  OutputAmpCoefficients mAmp;

  StripControl mStripA, mStripB;
  double mSideGainSmoothed = 1.0;
  double mSideGainTarget = 1.0;
  double mSideThresholdCache = 1e30;
  double mStereoModeCache = 1e30;
  double mHighPassHzSmoothed = 20.0;
  double mHighPassHzCache = 1e30;
  double mMix = 1.0;
  bool mLinked = true;
  bool mMerged = false;
  // Within one call the controls stand still, so once a step would change nothing, nor would
  // any later one: the strip controls and the side-chain filter then skip their steps.
  bool mStripControlsRest = false;
  bool mSideChainFilterRests = false;
  int mMemoryPhase = 7;

  HalfbandLanes mHalfband;
  Upsampler mUpsampler;
  HeldDecimator mWetDecimator, mDryDecimator;
  // Lanes (chain AA, chain BB) and (chain BA, chain AB), named by the strip heard and the cell
  // heard through: a lane-wise maximum of the two envelopes gives each linked cell its drive.
  // While merged, the first pair's second lane carries chain BA.
  DetectorPair mDirect, mCross;
  OpticalCell mCellA, mCellB;
  OutputAmp mAmpStage;

  int mMeterPhase = 1000;
  // Lanes (gain reduction, output level) of the selected strip, and (strip A, strip B) of each kind.
  MeterNeedlePair mSelected, mReduction, mLevel;
  MeterCoefficients mMeterCoefficients;
  double mSelectedReductionDb = 0.0, mSelectedLevelDb = 0.0;
  Stereo mReductionDb, mLevelDb;
  double mOutClipCount = 0.0;
  double mInClipCount = 0.0;
};

}  // namespace qm::lumisk
