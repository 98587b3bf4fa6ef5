#include "framework/host/silence_sleep.h"

#include <algorithm>
#include <cmath>

namespace qm {

SilenceSleep::SilenceSleep(int stateLength, const SleepException* exceptions)
    : mStateLength(std::max(0, stateLength)),
      mExceptions(exceptions),
      mNew(static_cast<size_t>(mStateLength), 0.0),
      mPrev(static_cast<size_t>(mStateLength), 0.0) {}

void SilenceSleep::Reset() {
  mAsleep = false;
  mPrevValid = false;
  mSilentFrames = 0.0;
}

bool SilenceSleep::BeginTest(bool silent, bool changed, int frames, double sampleRate) {
  // A block of no frames says nothing about the signal: it would look settled and put a sounding
  // core to sleep, so the caller skips this step for it.
  mSilentFrames = silent ? mSilentFrames + frames : 0.0;
  if (changed || !silent) mPrevValid = false;
  return mSilentFrames >= kSilenceSeconds * sampleRate;
}

bool SilenceSleep::Settled(int i) const {
  if (mExceptions) {
    for (const SleepException* e = mExceptions; e->index != -1; ++e)
      if (e->index == i && mNew[i] <= e->threshold) return true;
  }
  return std::fabs(mNew[i] - mPrev[i]) <= kRelativeTolerance * std::max(std::fabs(mNew[i]), 1.0);
}

void SilenceSleep::FinishTest(const double* const* outputs, int frames, bool takingUpChange) {
  double peak = 0.0;
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < frames; ++i) peak = std::max(peak, std::fabs(outputs[c][i]));
  bool candidate = !takingUpChange && mPrevValid && !(peak >= kOutputPeakBound);
  for (int i = 0; candidate && i < mStateLength; ++i) candidate = Settled(i);
  mNew.swap(mPrev);
  mPrevValid = true;
  mAsleep = candidate;
}

}  // namespace qm
