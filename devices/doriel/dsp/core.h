#pragma once
// The bus compressor's audio engine: calibration and the mid/side matrix, the input clipper, the
// "Thrust" detector filters, the detector with its multi-branch release, the stereo link, the
// gain cell with blend and mix, the output stage with its transformer colour and noise, and the
// meter needles. Both processing channels run in the two lanes of one Stereo value.

#include <array>

#include "devices/doriel/dsp/controls.h"
#include "devices/doriel/dsp/detector.h"
#include "devices/doriel/dsp/gain_stage.h"
#include "devices/doriel/dsp/link.h"
#include "devices/doriel/dsp/meters.h"
#include "devices/doriel/dsp/output_stage.h"
#include "devices/doriel/dsp/params.h"
#include "devices/doriel/dsp/stereo_matrix.h"
#include "devices/doriel/dsp/thrust_filter.h"
#include "framework/dsp/glide.h"
#include "framework/dsp/iir.h"
#include "framework/dsp/soft_clip.h"

namespace qm::doriel {

class Core {
 public:
  static constexpr int kNumOutputs = 5;  // left, right, left needle, right needle, lamp

  Params params;  // written by the host side between calls

  void Init();
  void Reset();
  // Frames up to 1024; outputs[0..4] as kNumOutputs says.
  void Perform(const double* const* inputs, double* const* outputs, int frames, double sampleRate);

 private:
  // What the sample rate alone fixes.
  struct RateConstants {
    double share50 = 0, share125 = 0;  // glides of 20 ms and 8 ms
    double dt = 0;
    LinkShapeShares linkShape{};
    ColourShares colour{};
    ThrustCoefficients loud{}, medium{};
    dsp::BiquadCoefficients dcBlocker{};
    double omegaDrive = 0, omegaReturn = 0;  // needle frequencies, rad/s
  };
  // The parameters the control set is read from (the threshold aside), as last seen.
  using ControlSources = std::array<double, 13>;

  // Each stage runs over a chunk of frames before the next one starts, the chunk's values passing
  // between them in these buffers: the stages' own recursions are short, so many frames are in
  // flight at once.
  static constexpr int kChunk = 64;
  struct FrameControls {
    Stereo thresholdDb;  // of the two processing channels
    double link, tilt, makeupDb, compIn, msAmount;
    MatrixRotation rotation;
  };
  struct FrameSignals {
    Stereo input;              // calibrated and clipped processing channels
    Stereo detector;           // the side chain's filtered signal
    Stereo reductionDb;        // linked reduction, scaled by compression-in
    Stereo needleReductionDb;  // what the gain-reduction needles show
    Stereo processed;          // after blend and the output clipper
  };

  void SetUpRate(double sampleRate);
  void BeginBlock();
  void UpdateControls(double thresholdDb);
  // `flushAt` is the frame of the chunk after which the recursive memories are flushed (or -1).
  void RunControls(int frames);
  void RunInput(const double* left, const double* right, int frames, int flushAt);
  void RunDetector(double* lamp, int frames, int flushAt);
  void RunGainCell(int frames);
  void RunOutput(const double* left, const double* right, double* outLeft, double* outRight, int frames, int flushAt);
  void RunMeters(const double* left, const double* right, const double* const* outputs, double* needleLeft,
                 double* needleRight, int frames);
  ControlSources Sources() const;

  // Glides, in dB or as shares.
  dsp::Glide<double> mThreshold, mSideThreshold, mLink, mTilt, mMix, mMakeup, mCompIn, mBypass;
  dsp::Glide<double> mMsAmount, mMidGain, mSideGain;

  double mSampleRate = -1;
  RateConstants mRate;

  // The control set, redone when a source or the threshold moves.
  ControlSources mSourcesSeen{};
  bool mSourcesMoved = true;
  double mThresholdSeen = -999;
  bool mDesignStale = true;  // a parameter changed since the last design
  Params mDesignedFor;
  ControlSet mControls;
  double mThresholdEffDb = 0, mAutoMakeupDb = 0;

  // Lazily converted parameters.
  double mCalSeen = -1, mCalGain = 0;
  double mOutputStageSeen = -1;
  dsp::TanhKnee mOutputClip{0, 0};
  double mMidLevelSeen = -999, mSideLevelSeen = -999, mMidGainTarget = 1, mSideGainTarget = 1;
  NeedleBallistics mBallistics{};

  std::array<FrameControls, kChunk> mFrameControls{};
  bool mLeftRight = false;  // the chunk is in left/right throughout
  int mControlsStride = 1;  // 0 while the controls rest: every frame reads the first record
  const FrameControls& Controls(int frame) const { return mFrameControls[frame * mControlsStride]; }
  std::array<FrameSignals, kChunk> mSignals{};
  StereoMatrix mMatrix;
  ThrustFilter mLoud, mMedium;
  Detector mDetector;
  StereoLink mLinkStage;
  TransformerColour mColour;
  NoiseSource mNoise;
  DcBlocker mDcBlocker;
  MeterNeedle mNeedleLeft, mNeedleRight;
  int mFlushCounter = 0;
};

}  // namespace qm::doriel
