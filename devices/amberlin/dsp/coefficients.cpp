/*
 * Turns the model, knob and button settings into the constants that the per-sample code reads, so
 * that the table lookups, powers and tangents stay out of the audio loop. DesignCoefficients picks
 * the model, converts the input and output knobs to gains, runs DesignStrip once per strip and
 * then designs the filters for the host or the doubled rate. No state is kept between calls.
 * WriteCoefficients flattens a finished set into an array with a fixed order.
 */
#include "devices/amberlin/dsp/coefficients.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qm::amberlin {

// Rounds to the nearest integer: 0.5 up to but not including 1.5 selects kLN, from there to below
// 2.5 kAE. Other values, negative or too large, fall back to kRevA.
Model ModelFromParam(double value) {
  const double index = std::floor(value + 0.5);
  if (index == 1.0) return Model::kLN;
  if (index == 2.0) return Model::kAE;
  return Model::kRevA;
}

double KnobLawGain(const std::array<double, 41>& lawDb, double position) {
  const double x = std::clamp(position, 0.0, 1.0) * 40.0;
  const int k = static_cast<int>(std::floor(x));
  // At position 1 x is 40 and the fraction is 0, so the 0.0 has no weight and only prevents a read
  // past the table.
  const double next = k + 1 < 41 ? lawDb[k + 1] : 0.0;
  const double db = lawDb[k] + (x - k) * (next - lawDb[k]);
  return std::pow(10.0, db / 20.0);
}

namespace {

constexpr double kPi = std::numbers::pi;

// Piecewise-linear threshold shifts of the attack and release knobs.
double AttackShift(double a) {
  // Each segment starts where the one before it ends, so the curve has no jumps: at a = 3 the
  // second gives -0.03534 - 2 * 0.003115 = -0.04157, the third one's start. Changing a slope moves
  // the later starts.
  if (a <= 1.0) return -0.0353439926804945;
  if (a <= 3.0) return -0.0353439926804945 - 0.0031148740398110365 * (a - 1.0);
  if (a <= 4.0) return -0.04157374076011657 + 0.0107870839314428 * (a - 3.0);
  if (a <= 5.0) return -0.03078665682867377 + 0.01609323310381971 * (a - 4.0);
  if (a <= 6.0) return -0.01469342372485406 + 0.057356565060011314 * (a - 5.0);
  return 0.04266314133515725 + 0.02729821699675515 * (a - 6.0);
}

double ReleaseShift(double r) {
  if (r <= 1.0) return 0.01291743408793484;
  if (r <= 2.5) return 0.01291743408793484 + 0.001658749913112361 * (r - 1.0);
  if (r <= 4.0) return 0.015405558957603382 - 0.010270372638402265 * (r - 2.5);
  if (r <= 5.0) return -1.5477672286894848e-17 - 0.017581453890882715 * (r - 4.0);
  if (r <= 6.0) return -0.01758145389088273 - 0.020752401757526035 * (r - 5.0);
  return -0.038333855648408764 - 0.026950532696946784 * (r - 6.0);
}

// Reads a table between its entries, with `beyond` serving as the entry after the last. x is not
// clamped here: callers must keep it from 0 to below N.
template <std::size_t N>
double LawAt(const std::array<double, N>& law, double beyond, double x) {
  const int k = static_cast<int>(std::floor(x));
  const double next = k + 1 < static_cast<int>(N) ? law[k + 1] : beyond;
  return law[k] + (x - k) * (next - law[k]);
}

StripCoefficients DesignStrip(const StripControls& controls, Model model) {
  const ModelConstants& m = ConstantsOf(model);
  bool pressed[4];
  int count = 0;
  for (int i = 0; i < 4; ++i) {
    pressed[i] = controls.buttons[i] > 0.5;
    count += pressed[i] ? 1 : 0;
  }
  // Several buttons: the lowest-ratio one sets the top of the network, the highest-ratio one the
  // bottom; the ones between do not count.
  int hi = 1, lo = 4;
  // With buttons 1 and 3 down, hi is 3 and lo is 1. With none down they stay 1 and 4, which keeps
  // the indices valid while s.off marks the strip inactive.
  for (int k = 4; k >= 1; --k)
    if (pressed[k - 1]) { hi = k; break; }
  for (int k = 1; k <= 4; ++k)
    if (pressed[k - 1]) { lo = k; break; }
  const double raHi = m.ra[hi - 1], raLo = m.ra[lo - 1], rbHi = m.rb[hi - 1], rbLo = m.rb[lo - 1];

  StripCoefficients s{};
  const double p = m.networkTop - rbHi;
  const double q = p / (p + rbLo);
  // q is the unloaded divider ratio, and rbLo * q equals p and rbLo in parallel, the source
  // resistance that kNetworkLoad then loads.
  s.ratioGain = q * kNetworkLoad / (rbLo * q + kNetworkLoad) * kNetworkScale;
  if (model == Model::kLN) {
    double trimDb = 0.05;
    // Tested first because four buttons down also make hi 4, which would otherwise get the 0.05 dB
    // default.
    if (count >= 4) trimDb = 1.2;
    else if (hi == 3) trimDb = 0.57;
    else if (hi == 2) trimDb = 0.83;
    else if (hi == 1) trimDb = -0.4;
    s.ratioGain *= std::pow(10.0, -trimDb / 20.0);
  }

  const double conductance = 8.98 / (m.biasResistor + 1362.0 - (raHi - raLo));
  s.gateOffset = (conductance - m.refConductance) * -882.3529411764705;
  // Zero at or below the reference conductance and full at 1.84 times it; a full boost makes the
  // release rate 2.5 times as high.
  const double releaseBoost = std::clamp((conductance / m.refConductance - 1.0) * 1.1904761904761905, 0.0, 1.0);

  const double attack = std::clamp(controls.attack, 1.0, 7.0);
  const double release = std::clamp(controls.release, 1.0, 7.0);
  s.threshold = 1.090171874999998 * (m.biasResistor - raHi) * conductance + AttackShift(attack) +
                0.12119726562500004 + ReleaseShift(release);

  const bool attackOff = controls.attack < 0.5;
  // Two table entries per knob step here, four for the release: attack 3.25 reads index 4.5,
  // release 2.5 reads index 6.
  double attackSeconds = 1.5 * LawAt(kAttackLaw, kAttackLawBeyond, 2.0 * (attack - 1.0));
  if (attackOff && model == Model::kAE) attackSeconds = 0.0174;
  s.attackRate = 1.0 / attackSeconds;

  const double releasePosition = LawAt(kReleaseLaw, kReleaseLaw.back(), 4.0 * (release - 1.0));
  const double releaseSeconds = 0.0594 + 0.18333333333333332 * (7.0 - releasePosition);
  s.releaseRate = (1.0 + 1.5 * releaseBoost) / releaseSeconds;

  // kAE with the attack off still limits, using the fixed 17.4 ms above; on the other models the
  // strip is off.
  s.off = (count == 0 || (attackOff && model != Model::kAE)) ? 1.0 : 0.0;
  // Button 4 on kAE, alone or with others, cuts the gate gain to a quarter.
  s.gateGain = (model == Model::kAE && pressed[3]) ? 1.285694539120271 : 5.142778156481084;
  s.drainShare = m.drainShare;
  s.outputShare = m.outputShare;
  return s;
}

}  // namespace

CoefficientSet DesignCoefficients(const StripControls& strip1, const StripControls& strip2Own, double modelParam,
                                  double stripLinkParam, double sampleRate) {
  const Model model = ModelFromParam(modelParam);
  const ModelConstants& m = ConstantsOf(model);
  const bool linked = stripLinkParam > 0.5;
  const StripControls& strip2 = linked ? strip1 : strip2Own;

  CoefficientSet c{};
  c.model = model;
  c.doubledRate = 2.0 * sampleRate;
  c.subPeriod = 1.0 / c.doubledRate;
  const double t = c.subPeriod;
  c.transformerScale = kTransformerScale;
  c.inputDrive = m.inputDrive;
  c.c2Rate = m.c2Rate;
  c.c3Leak = m.c3Leak;
  c.ampSquare = m.ampSquare;
  c.ampCube = m.ampCube;
  c.dcCorner2Hz = m.dcCorner2Hz;
  c.stripLink = linked ? 1.0 : 0.0;
  c.inputGain1 = KnobLawGain(kInputLawDb, strip1.input);
  c.outputGain1 = KnobLawGain(kOutputLawDb, strip1.output);
  c.inputGain2 = KnobLawGain(kInputLawDb, strip2.input);
  c.outputGain2 = KnobLawGain(kOutputLawDb, strip2.output);
  c.smoothing = 1.0 - std::exp(-50.0 / sampleRate);
  c.fadeSmoothing = 1.0 - std::exp(-100.0 / sampleRate);
  c.c3Charge = m.c3Charge;
  c.couplingRate = kCouplingRate;
  c.lowpassShare = 1.0 - std::exp(-77283.1792783089 * t);
  c.strip1 = DesignStrip(strip1, model);
  c.strip2 = DesignStrip(strip2, model);

  {
    const double k = std::tan(kPi * m.highPassHz * t);
    const double n = 1.0 / (k * k + k / m.highPassQ + 1.0);
    // Divided through by the leading denominator term, so a[0] is 1 and WriteCoefficients can
    // leave it out.
    c.outputHighPass.b = {n, -2.0 * n, n};
    c.outputHighPass.a = {1.0, (2.0 * k * k - 2.0) * n, (1.0 - k / m.highPassQ + k * k) * n};
  }
  {
    // The cap keeps the tangent's argument below pi / 2; it takes effect at host rates below about
    // 42.2 kHz.
    const double cornerHz = std::min(0.45 * c.doubledRate, 38000.0);
    const double k = std::tan(kPi * cornerHz * t);
    const double kq = k * 1.4285714285714286;  // 1 / Q, Q = 0.7
    const double d = kq + k * k + 1.0;
    c.antiAlias.b = {k * k / d, 2.0 * k * k / d, k * k / d};
    c.antiAlias.a = {1.0, (2.0 * k * k - 2.0) / d, (1.0 - kq + k * k) / d};
  }
  c.dcPole1 = 1.0 - 6.283185307179586 * m.dcCorner1Hz * t;
  c.dcPole2 = 1.0 - 6.283185307179586 * m.dcCorner2Hz * t;
  c.fluxLeak = 1.0 - 12.566370614359172 * t;
  const double shelfHz = std::min(0.4 * sampleRate, 7000.0);
  const double tw = std::tan(kPi * shelfHz / sampleRate);
  c.shelfAllpass = (tw - 1.0) / (tw + 1.0);
  c.shelfGain = std::pow(10.0, m.shelfDb / 20.0) - 1.0;
  return c;
}

// Writes 19 shared values, 9 per strip, 5 per filter and 5 more: 19 + 18 + 10 + 5 = 52, which must
// equal kCoefficientCount. The model itself is not written. `d` is a local copy, so the caller has
// to advance its own pointer.
void WriteCoefficients(const CoefficientSet& c, double* d) {
  auto put = [&d](double v) { *d++ = v; };
  for (double v : {c.doubledRate, c.subPeriod, c.transformerScale, c.inputDrive, c.c2Rate, c.c3Leak, c.ampSquare,
                   c.ampCube, c.dcCorner2Hz, c.stripLink, c.inputGain1, c.outputGain1, c.inputGain2, c.outputGain2,
                   c.smoothing, c.fadeSmoothing, c.c3Charge, c.couplingRate, c.lowpassShare})
    put(v);
  for (const StripCoefficients* s : {&c.strip1, &c.strip2})
    for (double v : {s->threshold, s->gateOffset, s->gateGain, s->ratioGain, s->drainShare, s->outputShare, s->off,
                     s->attackRate, s->releaseRate})
      put(v);
  for (const dsp::BiquadCoefficients* f : {&c.outputHighPass, &c.antiAlias})
    for (double v : {f->b[0], f->b[1], f->b[2], f->a[1], f->a[2]}) put(v);
  for (double v : {c.dcPole1, c.dcPole2, c.fluxLeak, c.shelfAllpass, c.shelfGain}) put(v);
}

}  // namespace qm::amberlin
