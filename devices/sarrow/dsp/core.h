#pragma once
// The preamplifier and equaliser: per channel, a +18 dB working level, 2x oversampling, an input
// transformer, the stepped preamplifier with its drive-dependent curve, modelled noise, the
// equaliser and high-pass, the output level, the output amplifier and transformer, the way back
// down, two DC blockers and the polarity switch. Left and right run as the two lanes of one value.

#include <array>
#include <cstdint>

#include "devices/sarrow/dsp/equaliser.h"
#include "devices/sarrow/dsp/params.h"
#include "framework/dsp/allpass.h"
#include "framework/dsp/dc_blocker.h"
#include "framework/dsp/fast_math.h"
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
  [[gnu::always_inline]] Stereo operator()(Stereo x) const {
    const auto beyond = (x.v > upperKnee) | (x.v < -lowerKnee);
    if (!(beyond[0] | beyond[1])) return x;  // both lanes between the knees: the curve is the identity
    return dsp::PerLane(x, [this](double z) {
      if (z > upperKnee) return upperKnee + upperSpan * dsp::Tanh((z - upperKnee) * upperSlope);
      if (z < -lowerKnee) return -lowerKnee - lowerSpan * dsp::Tanh((-z - lowerKnee) * lowerSlope);
      return z;
    });
  }
};

// The random numbers of one frame: dither, two sub-sample noises and an output noise per channel.
struct FrameNoise {
  Stereo dither, subSample1, subSample2, output;
};

// The generator's step r' = r 1664525 + 1013904223 (mod 2^32) taken one to eight times at once, so
// that a frame's eight numbers come from its seed side by side rather than one after another.
struct LcgJump {
  std::uint32_t multiplier, increment;
};
inline constexpr std::array<LcgJump, 8> kLcgJumps = [] {
  std::array<LcgJump, 8> jumps{};
  std::uint32_t multiplier = 1, increment = 0;
  for (LcgJump& jump : jumps) {
    multiplier *= 1664525u;
    increment = increment * 1664525u + 1013904223u;
    jump = {multiplier, increment};
  }
  return jumps;
}();

class NoiseSource {
 public:
  [[gnu::always_inline]] FrameNoise Next() {
    double u[8], t[8];
    const std::uint32_t seed = mSeed;
    for (int k = 0; k < 8; ++k) {
      const std::uint32_t r = kLcgJumps[k].multiplier * seed + kLcgJumps[k].increment;
      const double top = static_cast<double>(static_cast<std::int32_t>(r >> 8));
      u[k] = top * 1.1920928955078125e-07 - 1.0;  // 2^-23
      t[k] = top * 1.1920928955078126e-22 - 1e-15;
    }
    mSeed = kLcgJumps[7].multiplier * seed + kLcgJumps[7].increment;
    return {Stereo(t[0], t[4]), Stereo(u[1], u[5]), Stereo(u[2], u[6]), Stereo(u[3], u[7])};
  }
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
  // The glides in two groups by their time constant: the gain step and the switches (6 ms), the
  // section gains and the output level (20 ms). Each group is skipped for a call where it rests.
  void SmoothFastControls();
  void SmoothSlowControls();
  bool Resting(void (Core::*smooth)());
  bool BlendsCurrent() const;

  // The smoothed gains and switches that the sections' blends follow.
  struct SectionGains {
    double mid, midOn, low, lowOn, high;
  };
  void UpdateBlends(const SectionGains& g);

  // The glides as the stages read them: one record per frame, or one for the whole block while
  // every glide rests.
  struct FrameControls {
    double gain, pad, evenDrive, oddDrive, noiseLevel, eqOn, highPassOn, out, outputNoise, returnLevel;
    SectionGains sections;
  };
  FrameControls ReadControls() const;
  const FrameControls& ControlsAt(int frame) const { return mFrameControls[frame * mControlsStride]; }

  // A block runs as passes, one stage over every frame (or sub-sample) before the next, so that
  // each stage keeps its memories and coefficients in registers.
  static constexpr int kBlockFrames = 256;
  void ProcessBlock(const double* left, const double* right, double* outLeft, double* outRight, int frames,
                    bool fastResting, bool slowResting, bool blendsMove);
  void ControlPass(int frames, bool fastResting, bool slowResting);
  void NoisePass(int frames);
  void InputPass(const double* left, const double* right, int frames);  // working level, up-sampling
  void PreampPass(int frames);     // input transformer, preamplifier, clip and noise, at twice the rate
  void EqualiserPass(int frames, bool blendsMove);
  void OutputPass(int frames);     // high-pass, output level, output amplifier and transformer
  void ReturnPass(double* outLeft, double* outRight, int frames);  // down-sampling, DC blockers, polarity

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
  dsp::IirLaneCoefficients<3> mHighPass{};
  double mLastMidStep = -1.0, mLastMidRate = 0.0, mLastMidGain = 1e9, mLastMidOn = 1e9;
  double mLastLowStep = -1.0, mLastLowRate = 0.0, mLastLowGain = 1e9, mLastLowOn = 1e9;
  double mHighBaseStale = -1.0, mLastHighRate = 0.0, mLastHighGain = 1e9, mHighBlendDone = 1e9;
  double mLastHighPassStep = -1.0, mLastHighPassRate = 0.0;
  Channels mCh{};

  // Block buffers.
  std::array<FrameControls, kBlockFrames> mFrameControls{};
  int mControlsStride = 0;
  std::array<FrameNoise, kBlockFrames> mFrameNoise{};
  std::array<Stereo, kBlockFrames> mFrames{};
  std::array<Stereo, 2 * kBlockFrames> mSubSamples{};
};

}  // namespace qm::sarrow
