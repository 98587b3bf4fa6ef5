#pragma once
// Everything that depends only on the model, the strip controls, the strip link and the sample
// rate: redone when one of those changes, never per sample.

#include "devices/amberlin/dsp/model_tables.h"
#include "framework/dsp/iir.h"

namespace qm::amberlin {

// The eight controls of one strip, as the parameters hold them.
struct StripControls {
  double input, output, attack, release;
  double buttons[4];  // button 1 (highest ratio) first
};

// One strip's detector and gate constants.
struct StripCoefficients {
  double threshold;    // Vt, volts at the diode
  double gateOffset;   // Vo, shift of the gate by the network
  double gateGain;     // kg
  double ratioGain;    // G, side-chain drive per volt of rectified signal
  double drainShare;   // gd
  double outputShare;  // go
  double off;          // 1 when the strip makes no reduction, else 0
  double attackRate;   // ra, 1/s
  double releaseRate;  // rr, 1/s
};

struct CoefficientSet {
  double doubledRate;       // the strips run at twice the host rate
  double subPeriod;         // T = 1 / (2 fs)
  double transformerScale;  // kx
  double inputDrive;        // Din
  double c2Rate;            // r2
  double c3Leak;            // r3
  double ampSquare;         // a2
  double ampCube;           // a3
  double dcCorner2Hz;       // fD2
  double stripLink;         // 1 when strip 2 follows strip 1's controls
  double inputGain1, outputGain1, inputGain2, outputGain2;  // knob-law gains
  double smoothing;         // u, one-pole share per host frame (20 ms)
  double fadeSmoothing;     // u2, the Off bypass fade (10 ms)
  double c3Charge;          // kc
  double couplingRate;      // rc
  double lowpassShare;      // cL, 12.3 kHz one-pole on the transistor output
  StripCoefficients strip1, strip2;
  dsp::BiquadCoefficients outputHighPass;
  dsp::BiquadCoefficients antiAlias;
  double dcPole1, dcPole2;
  double fluxLeak;          // lambda: both transformers' flux leaks away at 2 Hz
  double shelfAllpass;      // cS
  double shelfGain;         // gS = 10^(Sh/20) - 1
  Model model;
};

// Designs the whole set. `strip2` is ignored while `stripLink` is above 0.5.
CoefficientSet DesignCoefficients(const StripControls& strip1, const StripControls& strip2, double modelParam,
                                  double stripLinkParam, double sampleRate);

// The 52 values of the set in their storage order.
inline constexpr int kCoefficientCount = 52;
void WriteCoefficients(const CoefficientSet& set, double* destination);

}  // namespace qm::amberlin
