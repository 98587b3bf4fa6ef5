#pragma once
// The two-strip transistor limiter, run at twice the host rate. Strip 1 (left or mid) and strip 2
// (right or side) share every stage as the two lanes of one value.
//
// Outputs: 0 and 1 audio; 2 meter-1 needle; 3 gain reduction in dB (GR meter mode only);
// 4 meter-2 needle; 5 input clip lamp; 6 output clip lamp.

#include "devices/amberlin/dsp/coefficients.h"
#include "devices/amberlin/dsp/detector.h"
#include "devices/amberlin/dsp/divider.h"
#include "devices/amberlin/dsp/meters.h"
#include "devices/amberlin/dsp/output_stage.h"
#include "devices/amberlin/dsp/params.h"
#include "framework/dsp/allpass.h"
#include "framework/dsp/glide.h"
#include "framework/dsp/iir.h"
#include "framework/dsp/stereo.h"

namespace qm::amberlin {

class Core {
 public:
  static constexpr int kNumOutputs = 7;
  static constexpr int kSleepStateLength = 217;

  Params params;

  void Init();
  void Reset();
  // frames <= 1024; returns at once for frames < 1.
  void Perform(const double* const* inputs, double* const* outputs, int frames, double sampleRate);
  // The whole non-parameter state in its fixed order: strip 1, strip 2, meters and lamps,
  // side-chain filters, smoothed values, cached conversions, coefficient set, change keys.
  void CopyState(double* destination) const;

 private:
  // The side of a sub-sample before the detector: the input transformer's output, which the
  // divider takes, and the detector drive taken from it.
  struct FrontEnd {
    Stereo transformer;
    Stereo drive;
  };
  // The gate of a sub-sample, after the stereo link.
  struct Gate {
    Stereo drive;    // into the channel law
    Stereo control;  // 0.7 C1e + 0.3 C2e + Vo, for the gain-reduction meter
  };
  // The side after the divider: the mixed result and the anti-aliased output for the meters.
  struct BackEnd {
    Stereo wet;
    Stereo aa;
  };
  // Per-frame values that the sub-samples share.
  struct FrameValues {
    Stereo inputGain, outputGain, sideGain, attackRate;
    double link, mix;
    bool sideChainFiltered;
  };
  // A dB value turned into a gain only when the value moves.
  struct GainCache {
    double gain = 0.0;
    double db = 0.0;
    double Get(double valueDb, double sign) {
      if (valueDb != db) {
        gain = dsp::DbToGain(sign * valueDb);
        db = valueDb;
      }
      return gain;
    }
  };
  // A one-pole smoother that lands on its target below 1e-25 and costs nothing once there.
  struct Smoothed {
    dsp::Glide<double> glide;
    double Step(double target, double share) {
      if (glide.value != target) glide.StepSnapped(target, share, 1e-25);
      return glide.value;
    }
  };

  // Values that hold for a whole call.
  struct BlockSettings {
    double sampleRate;
    bool midSide;       // the input and output matrices
    double stereoMode;  // floor(p_ms + 0.5): 1 engages the side threshold and separate meters
    double fadeTarget;
    double linkTarget;
    bool sideChainFiltered;
  };
  // One host frame from its input to its outputs.
  struct Frame {
    double in0 = 0.0, in1 = 0.0;
    FrameValues values{};
    double headroomRestore = 0.0, outputTrim = 0.0, fade = 0.0, inputPeak = 0.0;
    Stereo dry1, dry2;  // the up-sampled input
    FrontEnd front1;
  };

  void UpdateCoefficients(double sampleRate);
  BlockSettings SettingsOf(double sampleRate) const;
  // Smoothing, cached conversions, the input stages and sub-sample 1's front end.
  Frame BeginFrame(double in0, double in1, const BlockSettings& b);
  // Down-sampling, output stages, meters, lamps and the silence flush.
  void FinishFrame(const Frame& f, const BackEnd& back1, const BackEnd& back2, const Gate& gate2,
                   const BlockSettings& b, double* const* outputs, int i);
  const dsp::BiquadCoefficients& SideChainDesign(double frequencyHz, double doubledRate);
  FrontEnd RunFrontEnd(Stereo dry, const FrameValues& f);
  Gate LinkedGate(double link) const;
  BackEnd RunBackEnd(Stereo divided, Stereo dry, const FrameValues& f);
  void FlushSilentMemories();
  // Every memory of the strip stages as a two-lane value, in storage order.
  template <typename Self, typename Visit>
  static void VisitStripMemories(Self& self, Visit visit);

  // Strip stages, in signal order.
  dsp::HalfbandInterpolator<4, Stereo> mUpsampler;
  TransformerCore mInputTransformer;
  dsp::BiquadDf1<Stereo> mSideChainFilter;
  Detector mDetector;
  TransistorDivider mDivider;
  OutputAmplifier mAmplifier;
  TransformerCore mOutputTransformer;
  dsp::BiquadDf1<Stereo> mOutputHighPass;
  dsp::BiquadDf1<Stereo> mAntiAlias;
  dsp::HalfbandDecimator<4, Stereo> mDownsampler;
  dsp::AllpassSection<Stereo> mShelfAllpass;

  MeterNeedle mNeedle1, mNeedle2;
  ClipLamp mInputLamp, mOutputLamp;

  Smoothed mInputGain1, mOutputGain1, mMix, mBypassFade, mSideThresholdDb, mStereoLink, mHeadroomDb,
      mInputTrimDb, mOutputTrimDb, mInputGain2, mOutputGain2, mSideChainHz;

  GainCache mSideThreshold, mInputTrim, mHeadroom, mOutputTrim;
  dsp::BiquadCoefficients mSideChainCoefficients;
  double mSideChainDesignHz = 0.0;
  double mSideChainDesignRate = 0.0;
  double mSampleRate = 0.0;

  CoefficientSet mSet{};
  static constexpr int kKeyCount = 19;
  double mKeys[kKeyCount] = {};

  // The set in the forms the stages take; derived from mSet, so not part of the state.
  DetectorConstants mDetectorConstants{};
  DividerConstants mDividerConstants{};
  AmplifierConstants mAmplifierConstants{};
  Stereo mRatioGain, mActiveAttackRate, mGateGain, mGateOffset;
  bool mOff[2] = {};
};

}  // namespace qm::amberlin
