#pragma once
// The dual-section bus compressor. Per sample: control smoothing and the switch fade, the input
// stage (input gain, mid/side encoding), then per section the pre-compressor saturator and the
// side chain, the detectors (linked in ST), the gain computers and ballistics, the gain stages,
// the post-compressor saturators and tone shelves, and last the output stage (decoding, width,
// listen, output gain, bypass, meter needles) and the periodic flush of decayed state.
//
// Nothing before the compressors depends on them, and nothing in them on what follows, so a block
// runs in passes over its frames, one per stage: the input stage, the saturators before the
// compressors, the side chains, the detectors, the gain computers with their ballistics, the gain
// stages with the meter needles, the saturators after the compressors, and the tone shelves with
// the output stage. Each pass steps the controls it reads and flushes the state it owns on the
// same frames as a single pass would; the passes only let the processor overlap the work of
// neighbouring frames.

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
    double section[2][kChunk];    // the section signals: from the input stage, then saturated
    double amplified[2][kChunk];  // after the gain stages, then saturated
    // Per frame, section a in the left lane and section b in the right.
    Stereo listen[kChunk], magnitude[kChunk], power[kChunk], envelope[kChunk], levelDb[kChunk],
        slowLevelDb[kChunk], target[kChunk], reductionEnvelopeDb[kChunk];
    BallisticsLanes::Shares shares[kChunk];
    double thresholdB[kChunk];
    bool thresholdsAlike[kChunk];
    bool detectorsAlike[kChunk];  // both detectors held the same envelope and slow level before the frame
    double saturationAmount[2][kChunk], clipLevel[2][kChunk], evenCoefficient[2][kChunk], fade[kChunk];
    bool saturates[2][kChunk];  // the amount wakes the saturators
    bool saturatesAtAll[2];     // on any frame of the chunk
    bool flushes[2][kChunk];    // the section's states are flushed after the frame
    // Between the stages of a saturator.
    Stereo subSamples[kChunk], inner1[kChunk], inner2[kChunk];
    double saturated[kChunk], wet[kChunk];
    int commitFrame;
    SwitchSettings before, after;

    const SwitchSettings& Committed(int n) const { return n < commitFrame ? before : after; }
    Saturator::Workspace Workspace() { return {subSamples, inner1, inner2, saturated}; }
  };

  // The headroom of the saturators: cuts count for less (-12 dB becomes -5.4 dB).
  double TaperedHeadroom() const {
    const double h = mGlobals.headroomDb.value;
    return h < 0.0 ? -0.0375 * h * h : h;
  }
  // The passes over a chunk, in order.
  void InputStagePass(const double* left, const double* right, int frames, int firstFlush, const CallSettings& call);
  void PreSaturationPass(int frames);
  void SideChainPass(int frames, int firstFlush);
  void DetectorPass(int frames, int firstFlush);
  void CompressorPass(int frames, int firstFlush, const CallSettings& call);
  void AmplifierPass(double* const* outputs, int frames, int firstFlush, const CallSettings& call);
  void PostSaturationPass(int frames);
  void OutputPass(const double* left, const double* right, double* const* outputs, int frames, int firstFlush,
                  const CallSettings& call);
  // Runs `saturate(block, settings)` on the chunk's frames before the switches' commit and then on
  // those after it.
  template <typename Saturate>
  void ForEachSwitchSegment(int frames, int section, Saturate saturate);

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
