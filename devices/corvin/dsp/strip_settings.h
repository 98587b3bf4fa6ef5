#pragma once
// What one strip's knobs and switches mean to the audio path: gains from the stepped knob laws,
// mode flags, the ratio's curve and model constants, attack and release times and the calibration
// offset. Derived only when one of the inputs changes (the key is compared exactly).

#include "devices/corvin/dsp/reduction_curve.h"

namespace qm::corvin {

// The inputs of a strip's derivation. Strip 2 passes its own or, when linked, strip 1's values.
struct StripKnobs {
  double attack, audio, british, bypass, detector, input, jumper11, output, power, ratio, release;
  double sampleRate;
  bool operator==(const StripKnobs&) const = default;
};

// A key that no input takes: the first frame after a reset derives everything.
inline constexpr StripKnobs kNoStripKnobs{-1e9, -1e9, -1e9, -1e9, -1e9, -1e9, -1e9, -1e9, -1e9, -1e9, -1e9, -1e9};

struct StripSettings {
  // Targets of the strip's glides.
  double inputGain, outputGain;
  double detectorHighPass, bandEmphasis, detectorLink;
  double audioHighPass, distortion2, distortion3;
  double british, off;

  // Gain computer and ballistics.
  ReductionCurve curve;
  bool opto;                      // "10:1 Opto": combined detector level and its own time laws
  bool britishMode;
  double overshootFactor;         // shortens the attack for large overshoots
  double attackSeconds, attackGrowth;    // ta and exp(g / ta)
  double releaseSeconds, releaseGrowth;  // tr and exp(g / tr)
  double memorySeconds;           // opto release base
  double releaseHoldSubSamples;   // the release holds this long after a peak
  double releaseSlopeLimitDb;     // largest fall per sub-sample far below the peak
  double releaseKnob;             // clamped to 0..10.5
  double gridOffsetDb;            // calibration by ratio, attack and release
  double slowBase, slowDepth, slowScale;  // share of R that the slow reduction follows
  double marginScale;             // release margin per dB of peak reduction (up to 6 dB)

  // Gain stage.
  double levelReductionFactor;
  double rippleDepth;
  double harmonicWeight;
  double distortionKnee, distortionKnee3, distortionBase, distortion2Amount, distortion3Amount;
};

StripSettings DeriveStripSettings(const StripKnobs& knobs);

// Input and output knob laws: knob 0..10.5 to a gain factor.
double InputKnobGain(double knob);
double OutputKnobGain(double knob);

}  // namespace qm::corvin
