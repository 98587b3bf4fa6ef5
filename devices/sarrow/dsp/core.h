#pragma once
// The preamplifier and equaliser: per channel, a +18 dB working level, 2x oversampling, an input
// transformer, the stepped preamplifier with its drive-dependent curve, modelled noise, the
// equaliser and high-pass, the output level, the output amplifier and transformer, the way back
// down, two DC blockers and the polarity switch. Left and right run as the two lanes of one value.

#include <cstdint>

#include "devices/sarrow/dsp/equaliser.h"
#include "devices/sarrow/dsp/params.h"
#include "framework/dsp/allpass.h"
#include "framework/dsp/dc_blocker.h"
#include "framework/dsp/iir.h"
#include "framework/dsp/stereo.h"

namespace qm::sarrow {

using dsp::Stereo;

// The five values a gain step selects.
struct GainStepTargets {
  double gain = 1.0, pad = 1.0, drive = 1.0, noise = 3.5481338923357534e-05, range = 0.0;
};
// The targets of `step`; the off steps keep `previous` apart from the gain.
GainStepTargets TargetsForStep(int step, const GainStepTargets& previous);

// A soft clipper with its own knee, span and slope on each side: linear between the knees,
// bending with tanh beyond them.
struct AsymmetricClip {
  double upperKnee, upperSpan, upperSlope;
  double lowerKnee, lowerSpan, lowerSlope;
  Stereo operator()(Stereo x) const;
};

// The random numbers of one frame: dither, two sub-sample noises and an output noise per channel.
struct FrameNoise {
  Stereo dither, subSample1, subSample2, output;
};

class NoiseSource {
 public:
  FrameNoise Next();
  void Reset() { mSeed = 1; }

 private:
  std::uint32_t mSeed = 1;
};

class Core {
 public:
  static constexpr int kNumOutputs = 2;

  Params params;

  void Init();
  void Reset();
  void Perform(const double* const* inputs, double* const* outputs, int frames, double sampleRate);

 private:
  // Control values that glide towards their targets.
  struct Controls {
    double pad, drive, noise, overallGain, range;
    double hf, mid, low, midOn, lowOn, highPassOn, eqOn, phase, out, noiseOn;
    bool operator==(const Controls&) const = default;
  };
  // The oversampled chain of both channels.
  struct Channels {
    dsp::HalfbandInterpolator<4, Stereo> up;
    dsp::HalfbandDecimator<4, Stereo> down;
    Stereo inputTransformer, outputTransformer;
    dsp::IirTdf2<3, Stereo> low, mid, high, highPass;
    dsp::DcBlocker<Stereo> dcFirst, dcSecond;
  };

  // The targets of the switches, from the parameters.
  struct Switches {
    double midOn, lowOn, highPassOn, eqOn, phase, noiseOn;
  };

  void UpdateRate(double sampleRate);
  void UpdateGainStep();
  void UpdateOutputLevel();
  void UpdateSwitches();
  void UpdateSectionSteps();
  void SmoothControls();
  void UpdateBlends();
  bool ControlsResting();
  Stereo ProcessSubSample(Stereo s, Stereo noise, Stereo dither, double gain);
  Stereo ProcessFrame(Stereo x, const FrameNoise& n);

  NoiseSource mNoise;
  // Rate cache.
  double mLastSampleRate = 0.0, mRate2x = 0.0;
  double mSmoothSlow = 0.0, mSmoothFast = 0.0, mInputLowPass = 0.0, mOutputLowPass = 0.0, mDcPole = 0.0;
  // Gain step.
  GainStepTargets mTargets;
  double mLastGainStep = -1.0;
  Controls mSm{};
  Switches mSwitches{};
  double mLastOut = 1e9, mOutTarget = 1.0;
  // Sections and their change markers.
  GainSection mMid, mLow, mHigh;
  Cubic mHighPass{};
  double mLastMidStep = -1.0, mLastMidRate = 0.0, mLastMidGain = 1e9, mLastMidOn = 1e9;
  double mLastLowStep = -1.0, mLastLowRate = 0.0, mLastLowGain = 1e9, mLastLowOn = 1e9;
  double mHighBaseStale = -1.0, mLastHighRate = 0.0, mLastHighGain = 1e9, mHighBlendDone = 1e9;
  double mLastHighPassStep = -1.0, mLastHighPassRate = 0.0;
  int mMidRow = -1, mLowRow = -1, mHighPassRow = -1;
  Channels mCh{};
};

}  // namespace qm::sarrow
