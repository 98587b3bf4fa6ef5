#pragma once
// The dual-section bus compressor. Per sample: control smoothing and the switch fade, the input
// stage (input gain, mid/side encoding), then per section the pre-compressor saturator and the
// side chain, the detectors (linked in ST), the gain computers and ballistics, the gain stages,
// the post-compressor saturators and tone shelves, and last the output stage (decoding, width,
// listen, output gain, bypass, meter needles) and the periodic flush of decayed state.
//
// Nothing before the compressors depends on them, and nothing in them on what follows, so a block
// runs in passes over its frames: the front (input stage, pre-saturation, side chains), the
// detectors, the gain computers with their ballistics, and the back (gain stages to outputs). Each
// pass steps the controls it reads and flushes the state it owns on the same frames as a single
// pass would; the passes only let the processor overlap the work of neighbouring frames.

#include "devices/tessaly/dsp/compressor.h"
#include "devices/tessaly/dsp/controls.h"
#include "devices/tessaly/dsp/gain_stage.h"
#include "devices/tessaly/dsp/params.h"
#include "devices/tessaly/dsp/saturator.h"
#include "devices/tessaly/dsp/side_chain.h"
#include "devices/tessaly/dsp/tone.h"
#include "framework/dsp/needle.h"

namespace qm::tessaly {

// A captured value that counts as settled while at or below `threshold`, whatever its change.
struct SleepException {
  int index;
  double threshold;
};
// The flush counter only ever runs 0..63; the slow levels fall without end in silence.
inline constexpr SleepException kSleepExceptions[] = {{1, 64.0}, {309, -700.0}, {454, -700.0}, {-1, 0.0}};

// Everything one section owns.
struct Section {
  SectionControls controls;
  SideChain sideChain;
  LevelDetector detector;
  GainComputer computer;
  Ballistics ballistics;
  GainStage gainStage;
  SaturationCurve saturation;
  Saturator preSaturator, postSaturator;
  Tone tone;
  dsp::MassSpringNeedle needle;

  void Reset();
};

class Core {
 public:
  static constexpr int kNumOutputs = 4;  // left, right, meter needles of sections a and b (dB)
  static constexpr int kSleepStateLength = 889;

  Params params;

  void Init();
  void Reset();
  void Perform(const double* const* inputs, double* const* outputs, int frames, double sampleRate);
  void CopyState(double* destination) const;

 private:
  static constexpr int kChunk = 256;  // frames per pass

  // What one call reads of the parameters, which do not change during a call.
  struct CallSettings {
    SectionParams section[2];
    SectionTargets targets[2];
    GlobalTargets globals;
    Ballistics::Controls timing[2];
    SwitchSettings requested;
    double sampleRate, invRate;
  };
  // Per-frame values that a pass hands to the next. A switch commits at most once per call, since
  // the request stays the same: before `commitFrame` the `before` settings hold, from it on `after`.
  struct ChunkValues {
    // Per frame, section a in the left lane and section b in the right.
    Stereo signal[kChunk], listen[kChunk], magnitude[kChunk], power[kChunk], envelope[kChunk], levelDb[kChunk], slowLevelDb[kChunk],
        target[kChunk], reductionEnvelopeDb[kChunk];
    BallisticsLanes::Shares shares[kChunk];
    double thresholdB[kChunk];
    bool thresholdsAlike[kChunk];
    bool detectorsAlike[kChunk];  // both detectors held the same envelope and slow level before the frame
    double saturationAmount[2][kChunk], clipLevel[2][kChunk], evenCoefficient[2][kChunk], fade[kChunk];
    bool silent[2][kChunk];
    int commitFrame;
    SwitchSettings before, after;

    const SwitchSettings& Committed(int n) const { return n < commitFrame ? before : after; }
  };

  // The headroom of the saturators: cuts count for less (-12 dB becomes -5.4 dB).
  double TaperedHeadroom() const {
    const double h = mGlobals.headroomDb.value;
    return h < 0.0 ? -0.0375 * h * h : h;
  }
  void FrontPass(const double* left, const double* right, int frames, int firstFlush,
                 const CallSettings& call);
  void DetectorPass(int frames, int firstFlush);
  void CompressorPass(int frames, int firstFlush, const CallSettings& call);
  void BackPass(const double* left, const double* right, double* const* outputs, int frames, int firstFlush,
                const CallSettings& call);

  double mFlushCounter = 0.0;
  RateShares mRates;
  DecibelGain mInputGain, mOutputGain;
  GlobalControls mGlobals;
  SwitchFade mSwitch;
  Section mSections[2];
  ChunkValues mChunk;
  GainComputer mComputerB;  // section b's targets while it may be taking section a's
};

}  // namespace qm::tessaly
