#pragma once
// The detector of both strips at the oversampled rate: optional link (each strip hears the
// average), high-pass and band emphasis, each crossfaded by its glide so every filter always runs;
// then rectification, a ripple signal, mean square, a peak follower and the held peak level.

#include "devices/corvin/dsp/lanes.h"
#include "devices/corvin/dsp/rate_constants.h"
#include "framework/dsp/dc_blocker.h"
#include "framework/dsp/glide.h"
#include "framework/dsp/iir.h"

namespace qm::corvin {

// One strip's held peak level: takes new peaks at once, holds them for 12 ms, then falls with a
// 4 ms time constant; with the quiet-time counter and the cached decibel value.
class HeldLevel {
 public:
  void Update(double rectified, const RateConstants& c) {
    if (rectified >= mLevel) {
      mLevel = rectified;
      mHoldCount = 0.0;
    } else if (rectified > 0.97 * mLevel) {
      mHoldCount = 0.0;
    } else {
      mHoldCount += 1.0;
      if (mHoldCount > c.heldHoldSubSamples) mLevel *= c.heldDecay;
    }
    mQuietCount = rectified < 0.1 * mLevel ? mQuietCount + 1.0 : 0.0;
  }
  // H changes only on new peaks and while decaying, so its decibel value is cached.
  double Db() {
    if (mLevel != mCachedLevel) {
      mCachedDb = LevelDb(mLevel);
      mCachedLevel = mLevel;
    }
    return mCachedDb;
  }
  double level() const { return mLevel; }
  double holdCount() const { return mHoldCount; }    // sub-samples since the level was last near H
  double quietCount() const { return mQuietCount; }  // sub-samples below 10 % of H

 private:
  double mLevel = 0.0;
  double mHoldCount = 0.0;
  double mQuietCount = 0.0;
  double mCachedLevel = -1.0;
  double mCachedDb = 0.0;
};

struct DetectorSwitches {
  Stereo link, highPass, bandEmphasis;  // smoothed flags
  bool opto[2];                         // combined peak/RMS level
};

// What the gain computer and the gain stage read of one strip.
struct StripLevels {
  double heldDb;    // Hdb
  double levelDb;   // Ldb
  double holdCount, quietCount;
};

class Detector {
 public:
  // Inline, so that the two lanes stay in registers on every target.
  [[gnu::always_inline]] void Process(Stereo audio, const DetectorSwitches& sw, const RateConstants& c,
                                      StripLevels* levels);

  Stereo ripple() const { return mRippleLowPass2.value; }
  Stereo meanSquare() const { return mMeanSquare.value; }
  void Reset() { *this = {}; }

 private:
  static constexpr double kBandEmphasisLevel = 0.6926279294373633;
  static constexpr double kRippleLimit = 100.0;  // an onset out of silence must not spike the ripple

  // The geometric mean of the peak follower and the RMS value ("10:1 Opto").
  static double CombinedLevel(double peak, double meanSquare);

  dsp::IirDf1<1, Stereo> mHighPass;
  dsp::IirDf1<2, Stereo> mBandEmphasis;
  dsp::DcBlocker<Stereo> mRippleHighPass;
  dsp::Glide<Stereo> mRippleLowPass1, mRippleLowPass2;
  dsp::Glide<Stereo> mMeanSquare;
  Stereo mPeak;
  HeldLevel mHeld[2];
};

inline void Detector::Process(Stereo audio, const DetectorSwitches& sw, const RateConstants& c, StripLevels* levels) {
  // A stage whose glide rests at 0 in both strips leaves the signal as it is; its filter still
  // runs, but the signal does not wait for it.
  Stereo d = audio;
  if (AnyNonZero(sw.link)) d = d + sw.link * (Stereo((audio.Left() + audio.Right()) * 0.5) - d);
  const Stereo highPassed = mHighPass.Process(d, c.detectorHighPass);
  if (AnyNonZero(sw.highPass)) d = d + sw.highPass * (highPassed - d);
  const Stereo emphasised = mBandEmphasis.Process(d, c.bandEmphasis);
  if (AnyNonZero(sw.bandEmphasis)) d = d + sw.bandEmphasis * (kBandEmphasisLevel * emphasised - d);
  const Stereo r = dsp::Abs(d);

  // Ripple: the level relative to the held peak, high-passed near 30 Hz and smoothed at 100 Hz.
  const Stereo held(mHeld[0].level(), mHeld[1].level());
  const Stereo q = dsp::Min(r / dsp::Max(held, Stereo(1e-5)), Stereo(kRippleLimit));
  const Stereo rippleHigh = mRippleHighPass.Process(q, c.rippleHighPassPole);
  mRippleLowPass2.Step(mRippleLowPass1.Step(rippleHigh, c.rippleLowPassShare), c.rippleLowPassShare);

  mMeanSquare.Step(d * d, c.meanSquareShare);
  mPeak = dsp::Max(mPeak * c.peakDecay, r);

  Stereo level = r;
  for (int strip = 0; strip < 2; ++strip) {
    mHeld[strip].Update(r[strip], c);
    if (sw.opto[strip]) level.v[strip] = CombinedLevel(mPeak[strip], mMeanSquare.value[strip]);
  }
  // Where the level is the held peak itself, this is that peak's decibel value as well.
  const Stereo levelDb = LevelDb(level);
  for (int strip = 0; strip < 2; ++strip) {
    HeldLevel& h = mHeld[strip];
    levels[strip] = {h.Db(), levelDb[strip], h.holdCount(), h.quietCount()};
  }
}

}  // namespace qm::corvin
