#pragma once
// The dual-section bus compressor. Per sample: control smoothing and the switch fade, the input
// stage (input gain, mid/side encoding), then per section the pre-compressor saturator and the
// side chain, the detectors (linked in ST), the gain computers and ballistics, the gain stages,
// the post-compressor saturators and tone shelves, and last the output stage (decoding, width,
// listen, output gain, bypass, meter needles) and the periodic flush of decayed state.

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
  void FlushBelow(double floor);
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
  struct Frame;
  void ProcessFrame(Frame& f);

  double mFlushCounter = 0.0;
  RateShares mRates;
  DecibelGain mInputGain, mOutputGain;
  GlobalControls mGlobals;
  SwitchFade mSwitch;
  Section mSections[2];
};

}  // namespace qm::tessaly
