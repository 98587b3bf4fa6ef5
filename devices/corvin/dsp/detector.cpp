#include "devices/corvin/dsp/detector.h"

#include <algorithm>
#include <cmath>

namespace qm::corvin {
namespace {

constexpr double kLn10 = 2.302585092994046;

// The geometric mean of the peak follower and the RMS value.
double CombinedLevel(double peak, double meanSquare) {
  const double rms = meanSquare * 2.0 > 0.0 ? std::sqrt(2.0 * meanSquare) : 0.0;
  const auto log10Or = [](double x) { return x > 0.0 ? dsp::Log10(x) : -15.0; };
  return dsp::Exp(kLn10 * (0.5 * log10Or(peak + 1e-9) + 0.5 * log10Or(rms + 1e-9)));
}

}  // namespace

void Detector::Process(Stereo audio, const DetectorSwitches& sw, const RateConstants& c, StripLevels* levels) {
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
