#pragma once
// Everything that depends on the sample rate alone, recomputed when the rate changes. The audio
// path runs at twice the host rate; g is one sub-sample in seconds.

#include "framework/dsp/iir.h"

namespace qm::corvin {

struct RateConstants {
  double sampleRate = -1.0;
  double subSampleRate = 0.0;  // fs2
  double g = 0.0;              // 1 / fs2

  double paramShare = 0.0;   // knob glides, 20 ms
  double switchShare = 0.0;  // switch glides, 8 ms

  // Detector.
  double meanSquareShare, peakDecay, heldDecay;
  double rippleHighPassPole, rippleLowPassShare;
  double heldHoldSubSamples, quietSubSamples;

  // Gain computer.
  double fastHoldSubSamples;  // the 3 ms release after a held peak
  double growth2ms, growthHold, growth3ms;
  double slowRiseShare, slowFallShare;
  double memoryRiseShare, memoryFallShare;

  // Gain stage and meters.
  double slowFollowerShare, levelRiseShare, levelFallShare;
  double meterDecay, audioPeakDecay, clipDecay;
  double residualMeanShare, statisticsShare;

  // Stereo mode fade and output.
  double rampStep;
  double dcBlockerPole;

  dsp::FirstOrderCoefficients audioHighPass1;  // third-order Bessel at 60 Hz: first-order part
  dsp::BiquadCoefficients audioHighPass2;      // and second-order part
  dsp::FirstOrderCoefficients detectorHighPass;
  dsp::BiquadCoefficients bandEmphasis;

  static RateConstants For(double sampleRate);
};

}  // namespace qm::corvin
