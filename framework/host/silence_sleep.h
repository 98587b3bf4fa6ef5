#pragma once
// Stops running a DSP core while the input is silent and the core has come to rest: after two
// seconds of silent input, two captures of the core's state one block apart are compared; when
// nothing moves any more and the output is practically silent, silent blocks without a parameter
// change only zero the outputs. Any input, parameter change or reset wakes the core.
// Audio thread only; the capture arrays are allocated once and swapped, never copied.

#include <vector>

#include "framework/host/device_descriptor.h"

namespace qm {

class SilenceSleep {
 public:
  static constexpr double kSilenceSeconds = 2.0;
  static constexpr double kRelativeTolerance = 1e-6;
  static constexpr double kOutputPeakBound = 1e-10;

  // `exceptions` may be null; the table ends with index -1.
  SilenceSleep(int stateLength, const SleepException* exceptions);

  bool Enabled() const { return mStateLength > 0; }
  bool Asleep() const { return mAsleep; }

  // Before the core would run: true when the block is to be skipped (asleep, silent, no change);
  // otherwise the core is awake for this block.
  bool Gate(bool silent, bool changed) {
    if (mAsleep && silent && !changed) return true;
    mAsleep = false;
    return false;
  }
  // After a processed block of at least one frame, on the host outputs as they will be returned.
  // `capture` writes the core's current state into the array it is given; `takingUpChange`,
  // when given, says whether the core is still taking up a change and so must stay awake.
  template <class Capture>
  void AfterBlock(bool silent, bool changed, const double* const* outputs, int frames, double sampleRate,
                  Capture&& capture) {
    AfterBlock(silent, changed, outputs, frames, sampleRate, capture, [] { return false; });
  }
  template <class Capture, class TakingUpChange>
  void AfterBlock(bool silent, bool changed, const double* const* outputs, int frames, double sampleRate,
                  Capture&& capture, TakingUpChange&& takingUpChange) {
    if (!BeginTest(silent, changed, frames, sampleRate)) return;
    capture(mNew.data());
    FinishTest(outputs, frames, takingUpChange());
  }
  void Reset();

 private:
  bool BeginTest(bool silent, bool changed, int frames, double sampleRate);
  void FinishTest(const double* const* outputs, int frames, bool takingUpChange);
  bool Settled(int index) const;

  int mStateLength;
  const SleepException* mExceptions;
  std::vector<double> mNew, mPrev;
  bool mAsleep = false;
  bool mPrevValid = false;
  double mSilentFrames = 0.0;
};

}  // namespace qm
