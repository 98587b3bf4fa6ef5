/*
 * Computes one frame at a time, from the control values to two audio outputs, six meter readings
 * and two clip counts. Frame refreshes the control targets and glides, decides whether both strips
 * share one cell, and takes the input through half-band filters to twice the rate. In each of the
 * two half-steps the detector chains and the output stages use the conductance left by the
 * half-step before, and the cells move on afterwards, so detection is a feedback loop. The results
 * are then brought back to the host rate, mixed with the dry path and metered.
 */
#pragma once
// A plain, step-by-step model of the levelling amplifier over one flat array of state values,
// written for the tests only: no lanes, no shortcuts, the standard library's maths. The engine
// must stay within rounding of it.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "devices/lumisk/dsp/curves.h"
#include "devices/lumisk/dsp/params.h"

namespace qm::lumisk::reference {

// Positions in the state array, counted from 0.
enum : int {
  // Positions are part of the contract: the tests compare them one by one with the core's state
  // copy. Explicit numbers restart the count at each group, so a name added inside a group can
  // land on the next group's first position; the rate group, for example, ends at 70 and the
  // caches start at 71.
  kTablesReady = 0, kGainSmA, kPeakSmA, kGainSmB, kPeakSmB, kOutClip, kInClip,
  kInTrimSmA, kOutTrimSmA, kInTrimSmB, kOutTrimSmB,
  kSelNeedles = 11,  // grPos, grVel, outPos, outVel, grIn, outIn
  kSideGainSm = 17, kScHpfFreqSm = 18,
  kNeedlesA = 19, kNeedlesB = 25,
  kSr = 31, kMemScale, kHalfPeriod, kPanel, kFastRelease, kMemRise, kMemFall, kBiasCharge, kBiasLeak,
  kFastAttack, kSlowAttack, kSmooth, kPeriod, kMeter, kDhpGain, kDhpFeedback, kShelfScale, kShelfZero,
  kShelfPole, kShelfNorm, kShelfB0, kShelfB1, kShelfA1, kEnv, kEmph, kSpare1, kSpare2, kLpfW, kLpfW2,
  kLpfNorm, kLpfB0, kLpfB1, kLpfA1, kLpfA2, kDcW, kDcW2, kDcNorm, kDcB0, kDcA1, kDcA2,
  kPeakSmCacheA = 71, kLimitCacheA, kScGainA, kPeakSmCacheB, kLimitCacheB, kScGainB,
  kEmphCacheA, kEmphGainA, kEmphCacheB, kEmphGainB,
  kInTrimCacheA, kInTrimTargetA, kOutTrimCacheA, kOutTrimTargetA,
  kInTrimCacheB, kInTrimTargetB, kOutTrimCacheB, kOutTrimTargetB,
  kScHpfFreqCache = 89, kScB0, kScB1, kScB2, kScA1, kScA2,
  kSideThrCache = 95, kStereoModeCache, kSideGainTarget, kMerged, kMemPhase, kMemTargetA, kMemTargetB,
  kSlowRelExp, kSlowRelDecay,
  kGainParamCacheA = 104, kGainLawA, kPeakParamCacheA, kPeakLawA,
  kGainParamCacheB, kGainLawB, kPeakParamCacheB, kPeakLawB,
  kMeterPhase = 112, kGrSelDb, kGrDbA, kGrDbB, kOutSelDb, kOutDbA, kOutDbB,
  kCondA = 119, kCondB,
  // A strip takes 79 values, 31 up to the half-bands and 48 for them. That places side B at 121 +
  // 79 = 200 and the end at 279.
  kSideA = 121, kSideB = 200,  // per strip: light, memory, fast, slow, bias, lpf 4, dc 4, holds 2,
                               // chain for cell A (8), chain for cell B (8), half-bands (48)
  kStateLength = 279,
  // Offsets inside a strip's block.
  kLight = 0, kMemory, kFast, kSlow, kBias, kLpf = 5, kDc = 9, kWetHold = 13, kDryHold = 14,
  // The two chains differ by the cell whose gain they apply, not by the signal: both chains in a
  // strip's block listen to that strip.
  kChainToA = 15, kChainToB = 23, kHalfbands = 31,
  // Offsets inside a chain.
  kHpX1 = 0, kHpY1, kShelfX1, kShelfY1, kEmphLp, kEnvelope, kBqS1, kBqS2,
};

// Holds the whole processor. Apart from the controls and the four curve tables, what lasts from
// frame to frame is in `s`.
class Model {
 public:
  // Read afresh at each frame; the caller may change it between calls to Perform.
  Params params;
  std::array<double, kStateLength> s{};

  Model() { Reset(); }

  // Leaves the rate at 0 and the tables unfilled, so the first frame does both jobs.
  void Reset() {
    s.fill(0.0);
    s[kInTrimSmA] = s[kOutTrimSmA] = s[kInTrimSmB] = s[kOutTrimSmB] = 1.0;
    s[kSideGainSm] = 1.0;
    s[kScHpfFreqSm] = 20.0;
    // An impossible control value in each cache makes the first comparison fail, so the targets
    // are worked out on the first frame.
    for (int i : {kPeakSmCacheA, kLimitCacheA, kPeakSmCacheB, kLimitCacheB, kEmphCacheA, kEmphCacheB,
                  kInTrimCacheA, kOutTrimCacheA, kInTrimCacheB, kOutTrimCacheB, kScHpfFreqCache, kSideThrCache,
                  kStereoModeCache, kGainParamCacheA, kPeakParamCacheA, kGainParamCacheB, kPeakParamCacheB})
      s[i] = 1e30;
    s[kInTrimTargetA] = s[kOutTrimTargetA] = s[kInTrimTargetB] = s[kOutTrimTargetB] = 1.0;
    s[kSideGainTarget] = 1.0;
    // The counter steps before it is tested, so 7 wraps to 0 on the first frame and the memory
    // target is set at once.
    s[kMemPhase] = 7;
    // Any value of 7 or more would do: the first frame steps it past the limit, and the dB
    // readings are taken immediately.
    s[kMeterPhase] = 1000;
    // The conductance of a cell without light, matching the constant added in CellStep.
    s[kCondA] = s[kCondB] = 0.020253681358046366;
    for (auto* t : {&clipPosCurve, &clipPosSlope, &clipNegCurve, &clipNegSlope}) t->assign(2050, 0.0);
  }

  void Perform(const double* const* in, double* const* out, int frames, double rate) {
    // With zero or negative frames the loop does not run, and neither the pointers nor the rate
    // are used.
    for (int i = 0; i < frames; ++i) Frame(in[0][i], in[1][i], rate, out, i);
  }

 private:
  std::vector<double> clipPosCurve, clipPosSlope, clipNegCurve, clipNegSlope;

  static double Clamp(double x, double lo, double hi) { return std::min(std::max(x, lo), hi); }
  static double Law(const std::array<double, kLawLength>& t, double p) {
    // Limits the control to the table, then interpolates: 50.5 gives the midpoint of entries 50
    // and 51. At 100 both indices are 100, so nothing beyond the last entry is read.
    const double x = Clamp(p, 0.0, 100.0);
    const int i = static_cast<int>(std::floor(x));
    const int j = std::min(i + 1, 100);
    return t[i] + (x - i) * (t[j] - t[i]);
  }
  // One step of a glide from x towards y, taken once per frame; kSmooth gives it a time constant
  // of 20 ms.
  double Smooth(double x, double y) const { return x + s[kSmooth] * (y - x); }
  // Replaces subnormal numbers by 0, so decaying filter memories reach true zero.
  static double Flush(double x) { return std::fabs(x) < 2.2250738585072014e-308 ? 0.0 : x; }

  void FillTables() {
    for (int i = 0; i < 2050; ++i) {
      // The step is 1/256, so the 2050 entries reach just past t = 8. Interpolation reads entry i
      // + 1 with i up to 2047.
      const double t = i * 0.00390625;
      clipPosCurve[i] = std::pow(1.0 + std::pow(t, 10.295338023514175), -0.09713134213913488);
      // The derivative of the curve times the step of 1/256, that is, the slope per table
      // interval, as the cubic in Curve needs it.
      clipPosSlope[i] = -0.00390625 * std::pow(t, 9.295338023514175) *
                        std::pow(1.0 + std::pow(t, 10.295338023514175), -1.0971313421391349);
      clipNegCurve[i] = std::pow(1.0 + std::pow(t, 4.6846363320672335), -0.21346374171134871);
      clipNegSlope[i] = -0.00390625 * std::pow(t, 3.6846363320672335) *
                        std::pow(1.0 + std::pow(t, 4.6846363320672335), -1.2134637417113487);
    }
    // The dark cell's conductance split into its fast and slow parts; the two add up to the
    // 0.02025 that Reset stores. Both cells start alike, which lets them merge on the first frame.
    s[kSideA + kFast] = s[kSideB + kFast] = 0.01837788190064178;
    s[kSideA + kSlow] = s[kSideB + kSlow] = 0.001875799457404588;
    s[kTablesReady] = 1;
  }

  // Recomputes coefficients and leaves the signal memories alone, so a change of rate does not
  // restart the sound. T2 is half a frame, the step of everything that runs at twice the rate.
  void RateSetup(double r) {
    const double T = 1.0 / r, T2 = T * 0.5, pi = 3.141592653589793;
    s[kSr] = r;
    s[kMemScale] = 0.21667906533553166;
    s[kHalfPeriod] = T2;
    // The usual form for a one-pole step: 1 - exp(-rate * time) is the share of the remaining
    // distance covered in one half-step.
    s[kPanel] = 1 - std::exp(-29874.47848813784 * T2);
    s[kFastRelease] = 1 - std::exp(-42.721807135018615 * T2);
    s[kMemRise] = 1 - std::exp(-0.0033333333609476923 * T2);
    s[kMemFall] = 1 - std::exp(-0.0036329912473324695 * T2);
    s[kBiasCharge] = 1 - std::exp(-137.70222215956778 * T2);
    s[kBiasLeak] = 1 - std::exp(-13.194412114448784 * T2);
    s[kFastAttack] = 1 - std::exp(-7.212572739530514 * T2);
    s[kSlowAttack] = 1 - std::exp(-13.605516953335671 * T2);
    // Uses the full period T because the glides move once per frame, not once per half-step.
    s[kSmooth] = 1 - std::exp(-50 * T);
    s[kPeriod] = T;
    s[kMeter] = 1 - std::exp(-50 * T);
    const double k = std::tan(154.44495921363304 * T2);
    s[kDhpGain] = 1 / (k + 1);
    s[kDhpFeedback] = (k - 1) / (k + 1);
    s[kShelfScale] = 4 * r;
    s[kShelfZero] = 4 * r * std::tan(1391.3576067339006 * T2);
    s[kShelfPole] = 4 * r * std::tan(702.1696287859816 * T2);
    s[kShelfNorm] = 4 * r / s[kShelfPole] + 1;
    s[kShelfB0] = (4 * r / s[kShelfZero] + 1) / s[kShelfNorm];
    s[kShelfB1] = (1 - 4 * r / s[kShelfZero]) / s[kShelfNorm];
    s[kShelfA1] = (1 - 4 * r / s[kShelfPole]) / s[kShelfNorm];
    // Close to 1 at common rates: at 48 kHz the exponent is about -10.4, so the envelope follows
    // the rectified signal almost at once.
    s[kEnv] = 1 - std::exp(-1000000 * T2);
    // The constant is 2 * pi * 2000, a corner at 2 kHz for the emphasis low-pass.
    s[kEmph] = 1 - std::exp(-12566.370614359172 * T2);
    const double sp = std::tan(std::min(0.9 * r, 4000.0) * pi * T2);
    s[kSpare1] = 1 / (sp + 1);
    s[kSpare2] = (sp - 1) / (sp + 1);
    // The cap keeps the tangent's argument at or below 0.45 * pi, short of the pole at pi / 2. It
    // takes effect at rates under about 38.6 kHz.
    const double w = std::tan(std::min(109218.23031544608, 0.9 * pi * r) * T2);
    s[kLpfW] = w;
    s[kLpfW2] = w * w;
    s[kLpfNorm] = 1.0840126053880728 * w + w * w + 1;
    s[kLpfB0] = w * w / s[kLpfNorm];
    s[kLpfB1] = 2 * w * w / s[kLpfNorm];
    s[kLpfA1] = (2 * w * w - 2) / s[kLpfNorm];
    s[kLpfA2] = (1 - 1.0840126053880728 * w + w * w) / s[kLpfNorm];
    const double c = std::tan(5.848154206189456 * T2);
    s[kDcW] = c;
    s[kDcW2] = c * c;
    s[kDcNorm] = 1.250605578028635 * c + c * c + 1;
    s[kDcB0] = 1 / s[kDcNorm];
    s[kDcA1] = (2 * c * c - 2) / s[kDcNorm];
    s[kDcA2] = (1 - 1.250605578028635 * c + c * c) / s[kDcNorm];
    s[kSlowRelExp] = 4.225505565995538 * T2;
    s[kSlowRelDecay] = std::exp(-s[kSlowRelExp]);
    // The side-chain filter depends on the half period as well as on its frequency. Without this a
    // resting frequency glide would keep the coefficients of the old rate.
    s[kScHpfFreqCache] = -1e30;
  }

  struct StripSources { double gain, peak, mode, emph, intrim, outtrim; };
  // Positions in `s`, so that one ControlStrip serves both strips.
  struct StripSlots { int gainCache, gainLaw, gainSm, peakCache, peakLaw, peakSm, peakSmCache, limitCache, scGain,
                      emphCache, emphGain, inCache, inTarget, inSm, outCache, outTarget, outSm; };

  // Brings one strip's targets and glides up to date and returns 1 for limiting, 0 for
  // compressing. Targets are recomputed when their source changes, but the glides take a step in
  // each call.
  double ControlStrip(const StripSources& src, const StripSlots& k) {
    if (src.gain != s[k.gainCache]) { s[k.gainCache] = src.gain; s[k.gainLaw] = Law(kGainLaw, src.gain); }
    if (src.peak != s[k.peakCache]) { s[k.peakCache] = src.peak; s[k.peakLaw] = Law(kPeakLaw, src.peak); }
    s[k.gainSm] = Smooth(s[k.gainSm], s[k.gainLaw]);
    s[k.peakSm] = Smooth(s[k.peakSm], s[k.peakLaw]);
    const double limit = src.mode > 1.5 ? 1 : 0;
    // The exponential is renewed as long as the glide still moves, and when the mode flips with
    // the glide at rest.
    if (s[k.peakSm] != s[k.peakSmCache] || limit != s[k.limitCache]) {
      s[k.peakSmCache] = s[k.peakSm];
      s[k.limitCache] = limit;
      // The peak law is glided as a logarithm and turned into a gain here. Limiting lowers the
      // factor slightly, from about 1.9815 to 1.9451.
      s[k.scGain] = (1.9815120872423562 - limit * 0.036392764398340764) * std::exp(s[k.peakSm]);
    }
    if (src.emph != s[k.emphCache]) {
      s[k.emphCache] = src.emph;
      // Stores the gain less one, because ChainFilter adds the scaled high part to the signal
      // itself: 6 dB gives about 0.995, and 0 dB gives 0, which leaves the signal unchanged.
      s[k.emphGain] = std::pow(10.0, Clamp(src.emph, -10, 10) * 0.05) - 1;
    }
    // The constant is ln(10) / 20, so this is dB to gain: 6 dB gives about 1.995. The clamp
    // applies to the target, while the cache keeps the raw control.
    if (src.intrim != s[k.inCache]) { s[k.inCache] = src.intrim; s[k.inTarget] = std::exp(Clamp(src.intrim, -18, 18) * 0.11512925464970229); }
    if (src.outtrim != s[k.outCache]) { s[k.outCache] = src.outtrim; s[k.outTarget] = std::exp(Clamp(src.outtrim, -18, 18) * 0.11512925464970229); }
    s[k.inSm] = Smooth(s[k.inSm], s[k.inTarget]);
    s[k.outSm] = Smooth(s[k.outSm], s[k.outTarget]);
    return limit;
  }

  // Steps 1 to 4 of a chain; returns what the rectifier hears.
  double ChainFilter(int c, double d, double e, bool hpfOn) {
    // A first-order high-pass, followed by a first-order shelf. Each needs its previous input and
    // output, so both are stored after use.
    const double y1 = s[kDhpGain] * (d - s[c + kHpX1]) - s[kDhpFeedback] * s[c + kHpY1];
    s[c + kHpX1] = d;
    s[c + kHpY1] = Flush(y1);
    const double y2 = s[kShelfB0] * y1 + s[kShelfB1] * s[c + kShelfX1] - s[kShelfA1] * s[c + kShelfY1];
    s[c + kShelfX1] = y1;
    s[c + kShelfY1] = Flush(y2);
    // y2 less its low-passed part is the high end, and `e` sets how much of it is added or taken
    // away.
    const double y3 = y2 + e * (y2 - s[c + kEmphLp]);
    // The low-pass follows the emphasised y3, not y2, so this update has to come after y3.
    s[c + kEmphLp] = Flush(s[c + kEmphLp] + s[kEmph] * (y3 - s[c + kEmphLp]));
    // The high-pass runs even when it is switched out. Its memories stay current, and switching it
    // in does not start from old values.
    const double h = s[kScB0] * y3 + s[c + kBqS1];
    s[c + kBqS1] = Flush(s[kScB1] * y3 - s[kScA1] * h + s[c + kBqS2]);
    s[c + kBqS2] = Flush(s[kScB2] * y3 - s[kScA2] * h);
    return hpfOn ? h : y3;
  }
  void ChainRectify(int c, double x, double g) {
    double v = x * g * 0.9999967762803799;
    // Below 1e-8 tanh(v) equals v within double precision, so the call is left out.
    if (std::fabs(v) > 1e-8) v = std::tanh(v);
    // The two scale constants multiply to 1 within rounding: quiet signals keep their level, and
    // loud ones level off just above 1.
    const double r = std::fabs(v * 1.0000032237300125);
    s[c + kEnvelope] = Flush(s[c + kEnvelope] + s[kEnv] * (r - s[c + kEnvelope]));
  }

  // Computes 1 - exp(-x). For small x that subtraction would lose digits, so the first four terms
  // of the series are used: 0.001 gives about 0.0009995.
  static double Share(double x) {
    if (x > 0.01) return 1 - std::exp(-x);
    return x * (1 - x * (0.5 - x * (0.16666666666666666 - x * 0.041666666666666664)));
  }

  // Advances one cell by a half-step: the drive W sets a light target, light sets a conductance G,
  // and fast and slow parts follow G at their own speeds. Their sum is the conductance that the
  // next half-step turns into gain.
  void CellStep(int side, int cond, int memTarget, double W, bool order) {
    double& light = s[side + kLight];
    double& memory = s[side + kMemory];
    double& fast = s[side + kFast];
    double& slow = s[side + kSlow];
    // At 0.00318 the exponent is about -709, the edge of the normal double range, so weaker drives
    // count as darkness. A drive of 1 gives exp(-40).
    const double L = W > 0.00318 ? std::exp(-40 / std::sqrt(W)) : 0;
    light = light + s[kPanel] * (L - light);
    // Written as a negated test so that NaN becomes 0 as well.
    if (!(light > 1e-300)) light = 0;
    // Full drive settles near 72, and darkness leaves the small constant.
    const double G = 1283690166.3817043 * std::pow(light, 0.41737880925141424) + 0.020253681358046366;
    double fastRate = 0, slowRate = 0;
    const bool speedUp = G > 9.795663029326139;
    if (speedUp) {
      // The exponent is negative and G is above the threshold, so q is at least 1 and attacks get
      // quicker as G grows: at G = 72 about three times. At the threshold q is 1, which joins the
      // fixed attack rates without a jump.
      const double q = std::pow(9.795663029326139 / G, -0.5624246784541058);
      fastRate = 7.212572739530514 * q;
      slowRate = 13.605516953335671 * q;
    }
    // The shares 0.9074 and 0.0926 add up to 1, so a settled cell has a conductance of G.
    const double ft = 0.907384765058557 * G;
    const double fc = ft > fast ? (speedUp ? Share(fastRate * s[kHalfPeriod]) : s[kFastAttack]) : s[kFastRelease];
    fast = Flush(fast + fc * (ft - fast));
    const double st = 0.09261523494144297 * G;
    double sc;
    if (st > slow) {
      sc = speedUp ? Share(slowRate * s[kHalfPeriod]) : s[kSlowAttack];
    } else {
      const double m = memory * 3.2543297386536524e-06;
      const double u = m * s[kSlowRelExp] / (m + 1);
      // The bracket is the series of exp(u) up to the square. The product is close to
      // exp(-kSlowRelExp / (m + 1)), so a larger memory slows the release.
      sc = 1 - s[kSlowRelDecay] * (1 + u + u * u / 2);
    }
    slow = Flush(slow + sc * (st - slow));
    s[cond] = slow + fast;
    // Refreshed in the first half-step of every eighth frame and held in between. The scale brings
    // the target to 1 at a conductance of 100, and the minimum holds it there.
    if (order) s[memTarget] = std::min(std::log(1 + s[cond]) * s[kMemScale], 1.0);
    // The memory moves very slowly, with time constants of about 300 s up and 275 s down.
    memory = Flush(memory + (s[memTarget] - memory) * (memory < s[memTarget] ? s[kMemRise] : s[kMemFall]));
  }

  double Allpass(int at, double x, double k) {
    // A first-order all-pass: s[at] is the previous input and s[at + 1] the previous output, so
    // both are read before they are overwritten.
    const double y = k * (x - s[at + 1]) + s[at];
    s[at] = x;
    s[at + 1] = Flush(y);
    return y;
  }
  // Chain index 0..5 (up p0, up p1, wet p0, wet p1, dry p0, dry p1) through its four stages.
  double Path(int side, int chain, double x) {
    static constexpr double k[2][4] = {{0.0190590055578, 0.15595824835, 0.365053690197, 0.575501079792},
                                       {0.0735024345365, 0.256499199756, 0.473278984795, 0.668809501436}};
    // Four stages of six chains with two values each fill the 48 places. Chain 3 at stage 2 starts
    // at kHalfbands + 24 + 6. Even chains use the first row of coefficients, odd ones the second.
    for (int stage = 0; stage < 4; ++stage) x = Allpass(side + kHalfbands + stage * 12 + chain * 2, x, k[chain % 2][stage]);
    return x;
  }
  double Decimate(int side, int firstChain, int hold, double u1, double u2) {
    const double p0 = Path(side, firstChain, u1);
    // The odd path takes the second half-step of the previous frame. The hold must therefore be
    // read here before u2 replaces it.
    const double p1 = Path(side, firstChain + 1, s[side + hold]);
    s[side + hold] = u2;
    return 0.5 * (p0 + p1);
  }

  double Curve(bool positive, double x, double t) {
    // x is t * 256, so the table serves t below 8, and beyond that the power is computed directly.
    if (x < 2048) {
      const int i = static_cast<int>(std::floor(x));
      const double f = x - i;
      const auto& cv = positive ? clipPosCurve : clipNegCurve;
      const auto& sl = positive ? clipPosSlope : clipNegSlope;
      const double y0 = cv[i], y1 = cv[i + 1], d0 = sl[i], d1 = sl[i + 1];
      // A cubic through both entries with their slopes: f = 0 gives y0, and f = 1 would give y1.
      return y0 + f * (d0 + f * ((3 * (y1 - y0) - 2 * d0 - d1) + f * (2 * (y0 - y1) + d0 + d1)));
    }
    return positive ? std::pow(1 + std::pow(t, 10.295338023514175), -0.09713134213913488)
                    : std::pow(1 + std::pow(t, 4.6846363320672335), -0.21346374171134871);
  }

  // Applies the cell gain and the gain control, bends the two polarities differently, then
  // band-limits the result and removes its constant part.
  double OutputStage(int side, double sIn, double g, double gainSm) {
    double& bias = s[side + kBias];
    const double v = (sIn * g) * gainSm - bias;
    double y = v;
    if (v >= 0) {
      // Below this point the curve is 1 within double precision and the two terms of the next
      // formula would reduce to v, so v is passed on as it is. The negative side has its own limit
      // for the same reason.
      if (v > 0.04062479135976557) {
        const double t = v * 0.6942529031299792;
        y = Curve(true, t * 256, t) * v * 1.0230776668051689 - v * 0.023077666805168814;
      }
    } else if (v < -0.0006801204342648168) {
      const double t = v * -0.5776799740014952;
      y = Curve(false, v * -147.88607334438277, t) * v * 0.9534937647716235 + v * 0.04650623522837651;
    }
    // A small square term that pushes both polarities upwards, skipped where v is too small for it
    // to matter.
    if (std::fabs(v) > 1e-100) y = y + v * (v * 0.0018514755011537782);
    // Positive peaks above about 0.45 charge the bias, which is subtracted from the samples that
    // follow and leaks away between peaks.
    const double charge = v > 0.4499577928607486 ? s[kBiasCharge] * 0.004522130046098379 * (v - 0.4499577928607486) : 0;
    bias = Flush((bias + charge) - bias * s[kBiasLeak]);
    double* lp = &s[side + kLpf];  // x1, x2, z1, z2
    const double z = s[kLpfB0] * (y + lp[1]) + s[kLpfB1] * lp[0] - s[kLpfA1] * lp[2] - s[kLpfA2] * lp[3];
    // The older value of each pair has to be moved before the newer one is overwritten.
    lp[1] = lp[0]; lp[0] = y; lp[3] = lp[2]; lp[2] = Flush(z);
    double* dc = &s[side + kDc];  // p1, q1, p2, q2
    // The weights 1, -2, 1 add up to zero, so a constant input contributes nothing.
    const double w = s[kDcB0] * (z - 2 * dc[0] + dc[2]) - s[kDcA1] * dc[1] - s[kDcA2] * dc[3];
    dc[2] = dc[0]; dc[0] = z; dc[3] = dc[1]; dc[1] = Flush(w);
    return w;
  }

  bool ChainsEqual(int c1, int c2) const {
    for (int k = 0; k < 8; ++k) if (s[c1 + k] != s[c2 + k]) return false;
    return true;
  }

  void Needle(int at, int which, double q) {  // which: 0 gain reduction, 1 level
    double& pos = s[at + (which ? 2 : 0)];
    double& vel = s[at + (which ? 3 : 1)];
    double& in = s[at + (which ? 5 : 4)];
    in = Flush(in + s[kMeter] * (q - in));
    // A damped spring: 1246.09 is 35.3 squared and 67.07 is 2 * 0.95 * 35.3, just under critical
    // damping. The position then uses the new velocity, so this order matters.
    vel = vel + s[kPeriod] * ((in - pos) * 1246.0899999999997 - vel * 67.07);
    pos = pos + s[kPeriod] * vel;
    // The needle stops at zero and loses its speed; the negated test also catches NaN.
    if (!(pos >= 0)) { pos = 0; vel = 0; }
    pos = Flush(pos);
    vel = Flush(vel);
  }

  void Frame(double x0, double x1, double rate, double* const* out, int i) {
    const Params& p = params;
    if (s[kTablesReady] == 0) FillTables();
    if (rate != s[kSr]) RateSetup(rate);

    // Control stage.
    const double limitA = ControlStrip({p.gainc, p.peak, p.mode, p.emph, p.intrim, p.outtrim},
                                       {kGainParamCacheA, kGainLawA, kGainSmA, kPeakParamCacheA, kPeakLawA, kPeakSmA,
                                        kPeakSmCacheA, kLimitCacheA, kScGainA, kEmphCacheA, kEmphGainA, kInTrimCacheA,
                                        kInTrimTargetA, kInTrimSmA, kOutTrimCacheA, kOutTrimTargetA, kOutTrimSmA});
    const double ms = p.stmode > 0.5 ? 1 : 0;
    const bool linked = p.link > 0.5;
    // When linked, strip B reads strip A's controls but keeps its own glides, so it slides to the
    // new values instead of jumping.
    const StripSources srcB = linked ? StripSources{p.gainc, p.peak, p.mode, p.emph, p.intrim, p.outtrim}
                                     : StripSources{p.gaincb, p.peakb, p.modeb, p.emphb, p.intrimb, p.outtrimb};
    const double limitB = ControlStrip(srcB, {kGainParamCacheB, kGainLawB, kGainSmB, kPeakParamCacheB, kPeakLawB, kPeakSmB,
                                              kPeakSmCacheB, kLimitCacheB, kScGainB, kEmphCacheB, kEmphGainB, kInTrimCacheB,
                                              kInTrimTargetB, kInTrimSmB, kOutTrimCacheB, kOutTrimTargetB, kOutTrimSmB});
    s[kScHpfFreqSm] = Smooth(s[kScHpfFreqSm], Clamp(p.schpf, 20, 500));
    // Tests the control itself, not its glide, so the filter switches at once while its frequency
    // is still moving.
    const bool hpfOn = p.schpf > 20.5;
    const double mix = Clamp(p.dwmix, 0, 100) * 0.01;
    if (s[kScHpfFreqSm] != s[kScHpfFreqCache]) {
      s[kScHpfFreqCache] = s[kScHpfFreqSm];
      const double t = std::tan(s[kScHpfFreqSm] * 3.141592653589793 * s[kHalfPeriod]);
      const double u = 1 / (t * t + 1.4142135623730951 * t + 1);
      // The numerator sums to zero, which blocks a constant signal; the 1.4142 in the denominator
      // makes it a second-order Butterworth high-pass.
      s[kScB0] = u; s[kScB1] = -2 * u; s[kScB2] = u;
      s[kScA1] = 2 * (t * t - 1) * u;
      s[kScA2] = (t * t - 1.4142135623730951 * t + 1) * u;
    }
    if (p.sthr != s[kSideThrCache] || ms != s[kStereoModeCache]) {
      s[kSideThrCache] = p.sthr;
      s[kStereoModeCache] = ms;
      // The sign is turned round because a higher threshold means a quieter detector: +6 gives
      // about 0.501. Left/right mode uses 1.
      s[kSideGainTarget] = ms == 1 ? std::exp(-Clamp(p.sthr, -10, 10) * 0.11512925464970229) : 1;
    }
    s[kSideGainSm] = Smooth(s[kSideGainSm], s[kSideGainTarget]);
    // Merge control.
    const int AA = kSideA + kChainToA, AB = kSideA + kChainToB, BA = kSideB + kChainToA, BB = kSideB + kChainToB;
    // The test is exact, so a side gain still gliding back to 1 keeps the cells apart.
    const bool mayShare = linked && s[kSideGainSm] == 1;
    if (mayShare && s[kMerged] < 0.5) {
      bool eq = true;
      for (int k : {kLight, kFast, kSlow, kMemory}) eq = eq && s[kSideA + k] == s[kSideB + k];
      eq = eq && s[kCondA] == s[kCondB] && s[kMemTargetA] == s[kMemTargetB] && ChainsEqual(AA, AB) && ChainsEqual(BA, BB);
      // Merging requires equal bits in both cells and in each strip's pair of chains, so dropping
      // one copy cannot alter the sound.
      s[kMerged] = eq ? 1 : 0;
    } else if (!mayShare && s[kMerged] > 0.5) {
      // While merged, cell B and the chains to B stood still, so they take over the running
      // copies. kCondB is not copied here because the merged branch keeps it equal to kCondA in
      // each half-step.
      s[kMerged] = 0;
      for (int k : {kLight, kFast, kSlow, kMemory}) s[kSideB + k] = s[kSideA + k];
      s[kMemTargetB] = s[kMemTargetA];
      for (int k = 0; k < 8; ++k) { s[AB + k] = s[AA + k]; s[BB + k] = s[BA + k]; }
    }

    // Input stage and up-sampling.
    double a, b;
    if (ms == 0) { a = x0 * s[kInTrimSmA]; b = x1 * s[kInTrimSmB]; }
    else { a = (x0 + x1) * s[kInTrimSmA] * 0.5; b = (x0 - x1) * 0.5 * s[kInTrimSmB]; }
    // The two paths of the half-band give the two samples of the doubled rate for this frame.
    const double ua[2] = {Path(kSideA, 0, a), Path(kSideA, 1, a)};
    const double ub[2] = {Path(kSideB, 0, b), Path(kSideB, 1, b)};
    s[kMemPhase] += 1;
    if (s[kMemPhase] >= 8) s[kMemPhase] = 0;

    double wa[2], wb[2];
    for (int sub = 0; sub < 2; ++sub) {
      const bool order = sub == 0 && s[kMemPhase] == 0;
      // Both gains come from the previous half-step, and they are read before CellStep moves the
      // conductances.
      const double gA = 1 / (1 + s[kCondA]), gB = 1 / (1 + s[kCondB]);
      const double dA = 0.03862428664995821;
      const double sg = s[kSideGainSm];
      const double eA = s[kEmphGainA], eB = s[kEmphGainB];
      if (s[kMerged] > 0.5) {
        // The detector hears the signal after gain reduction. Limiting adds about 3.9% of the
        // unreduced signal, so the detector keeps rising with the input.
        ChainRectify(AA, ChainFilter(AA, ua[sub] * (gA + limitA * dA) * s[kScGainA], eA, hpfOn), 1);
        ChainRectify(BA, ChainFilter(BA, ub[sub] * (gA + limitB * dA) * s[kScGainB], eB, hpfOn), 1);
        wa[sub] = OutputStage(kSideA, ua[sub], gA, s[kGainSmA]);
        wb[sub] = OutputStage(kSideB, ub[sub], gB, s[kGainSmB]);
        // The louder strip drives the shared cell, so both strips are reduced alike.
        CellStep(kSideA, kCondA, kMemTargetA, std::max(s[AA + kEnvelope], s[BA + kEnvelope]), order);
        s[kCondB] = s[kCondA];
        continue;
      }
      const double xAA = ChainFilter(AA, ua[sub] * (gA + limitA * dA) * s[kScGainA], eA, hpfOn);
      ChainRectify(AA, xAA, 1);
      const double xAB = ChainFilter(AB, ua[sub] * (gB + limitA * dA) * s[kScGainA], eA, hpfOn);
      // Unlinked, the crossed chains still filter, but their envelopes hold and are not used. The
      // side gain belongs to cell B's detectors, whichever strip they listen to.
      if (linked) ChainRectify(AB, xAB, sg);
      const double xBA = ChainFilter(BA, ub[sub] * (gA + limitB * dA) * s[kScGainB], eB, hpfOn);
      if (linked) ChainRectify(BA, xBA, 1);
      const double xBB = ChainFilter(BB, ub[sub] * (gB + limitB * dA) * s[kScGainB], eB, hpfOn);
      ChainRectify(BB, xBB, sg);
      wa[sub] = OutputStage(kSideA, ua[sub], gA, s[kGainSmA]);
      wb[sub] = OutputStage(kSideB, ub[sub], gB, s[kGainSmB]);
      const double driveA = linked ? std::max(s[AA + kEnvelope], s[BA + kEnvelope]) : s[AA + kEnvelope];
      const double driveB = linked ? std::max(s[AB + kEnvelope], s[BB + kEnvelope]) : s[BB + kEnvelope];
      CellStep(kSideA, kCondA, kMemTargetA, driveA, order);
      CellStep(kSideB, kCondB, kMemTargetB, driveB, order);
    }

    const double wetA = Decimate(kSideA, 2, kWetHold, wa[0], wa[1]);
    // The dry signal passes through the same half-bands as the wet one, so both have the same
    // phase shift when they are mixed.
    const double dryA = Decimate(kSideA, 4, kDryHold, ua[0], ua[1]);
    const double wetB = Decimate(kSideB, 2, kWetHold, wb[0], wb[1]);
    const double dryB = Decimate(kSideB, 4, kDryHold, ub[0], ub[1]);
    const double outA = (dryA + (wetA - dryA) * mix) * s[kOutTrimSmA];
    const double outB = (dryB + (wetB - dryB) * mix) * s[kOutTrimSmB];
    // The input stage halved the sum and the difference, so adding and subtracting restores the
    // level: 0.8 and 0.2 become 0.5 and 0.3, and then 0.8 and 0.2 again.
    const double left = ms == 1 ? outA + outB : outA;
    const double right = ms == 1 ? outA - outB : outB;

    // Meters.
    s[kMeterPhase] += 1;
    if (s[kMeterPhase] >= 8) {
      s[kMeterPhase] = 0;
      const double gsel = linked ? std::max(s[kCondB], s[kCondA]) : (p.vusel > 0.5 ? s[kCondB] : s[kCondA]);
      // The gain is 1 / (1 + conductance), so this is the reduction in dB: a conductance of 1
      // gives about 6.02. It is renewed every eighth frame, and the needles move towards the held
      // value in each frame.
      s[kGrSelDb] = 20 * std::log10(1 + gsel);
      s[kGrDbA] = 20 * std::log10(1 + s[kCondA]);
      s[kGrDbB] = 20 * std::log10(1 + s[kCondB]);
    }
    Needle(kSelNeedles, 0, s[kGrSelDb]);
    // Linked, the needle watches the real left and right outputs; unlinked, it watches the chosen
    // strip, which is mid or side in that mode.
    Needle(kSelNeedles, 1, linked ? std::max(std::fabs(right), std::fabs(left)) : std::fabs(p.vusel > 0.5 ? outB : outA));
    Needle(kNeedlesA, 0, s[kGrDbA]);
    Needle(kNeedlesB, 0, s[kGrDbB]);
    Needle(kNeedlesA, 1, std::fabs(outA));
    Needle(kNeedlesB, 1, std::fabs(outB));
    if (s[kMeterPhase] == 0) {
      // 1.1107 is pi / (2 * sqrt(2)), the ratio of RMS to rectified mean for a sine: a peak of 1
      // reads about -3.01 dB. This comes after the needles have moved in this frame.
      s[kOutSelDb] = 20 * std::log10(1.1107 * s[kSelNeedles + 2] + 1e-6);
      s[kOutDbA] = 20 * std::log10(1.1107 * s[kNeedlesA + 2] + 1e-6);
      s[kOutDbB] = 20 * std::log10(1.1107 * s[kNeedlesB + 2] + 1e-6);
    }

    // Power switch, clip counters, outputs.
    const bool on = !(p.pwr < 0.5);
    // The power switch chooses what is written out. Filters, cells and needles have already
    // advanced, so switching back on picks up a running state.
    out[0][i] = on ? left : x0;
    out[1][i] = on ? right : x1;
    out[2][i] = on ? s[kSelNeedles] : 0;
    out[3][i] = on ? s[kOutSelDb] : -100;
    out[6][i] = on ? s[kNeedlesA] : 0;
    out[7][i] = on ? s[kOutDbA] : -100;
    out[8][i] = on ? s[kNeedlesB] : 0;
    out[9][i] = on ? s[kOutDbB] : -100;
    const double outPeak = on ? std::max(std::fabs(right), std::fabs(left)) : std::max(std::fabs(x1), std::fabs(x0));
    if (outPeak >= 1.0) s[kOutClip] += 1;
    // Past a million the count restarts at 1 and not at 0, so 0 still means that nothing has
    // clipped since Reset.
    if (s[kOutClip] > 1000000) s[kOutClip] = 1;
    // With power on this checks the trimmed input, which in mid/side mode means the mid and side
    // signals rather than left and right.
    const double inPeak = on ? std::max(std::fabs(b), std::fabs(a)) : std::max(std::fabs(x1), std::fabs(x0));
    if (inPeak >= 1.0) s[kInClip] += 1;
    if (s[kInClip] > 1000000) s[kInClip] = 1;
    out[4][i] = s[kOutClip];
    out[5][i] = s[kInClip];
  }
};

}  // namespace qm::lumisk::reference
