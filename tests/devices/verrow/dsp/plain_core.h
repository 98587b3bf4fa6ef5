/*
 * Each Frame call takes one stereo sample pair through the programme equaliser and then the
 * mid-range one. Changed programme controls start a staged design, whose result becomes a glide
 * target; glide steps move the smoothed sections towards it, and a 64-frame ramp carries the
 * coefficients in use from step to step. The mid-range part designs in one call and smooths its
 * coefficients in every frame. All state lives in the struct, so calls must follow signal order,
 * and a new sample rate restarts both designs and clears both filter histories.
 */
#pragma once
// The equaliser's frame as a plain transcription: one channel at a time, every step in every
// frame, the library's tanh and powers. The core must stay within rounding of it.

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "devices/verrow/dsp/glide_step.h"
#include "devices/verrow/dsp/midrange_design.h"
#include "devices/verrow/dsp/params.h"
#include "devices/verrow/dsp/programme_design.h"

namespace qm::verrow::test {

struct PlainCore {
  using Sections4 = ProgrammeDesign::Sections;
  using Sections3 = MidRangeDesign::Sections;
  struct History {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    // The history holds past inputs and outputs, not coefficient-dependent state, so coefficients
    // may change between calls. The older values must be shifted first, or x1 and y1 would be
    // lost.
    double Run(double x, const SectionCoefficients& c) {
      const double y = c[0] * x + c[1] * x1 + c[2] * x2 - c[3] * y1 - c[4] * y2;
      x2 = x1;
      x1 = x;
      y2 = y1;
      y1 = y;
      return y;
    }
  };

  Params params;
  ProgrammeDesign pe;
  MidRangeDesign me;
  bool primed = false, peApplied = false, peGliding = false, peMixPrimed = false;
  bool meDesigned = false, meApplied = false;
  double peRate = 0, peTick = 0, inGain = 1, outGain = 1, inTarget = 1, outTarget = 1, inSeen = 0, outSeen = 0;
  int peStage = -1, rampPos = 64;
  double peMixRate = 0, peMixCoef = 0, peMix = 1;
  double meRate = 0, meTick = 0, meSmooth = 0, meGain = 1, meMix = 1;
  Sections4 peTarget{}, peSmoothed{}, rampFrom{}, rampTo{};
  Sections3 meTarget{}, meCoefs{};
  SectionCoefficients dcBlock{};
  std::array<std::array<History, 5>, 2> peHistory{};
  std::array<std::array<History, 3>, 2> meHistory{};

  PlainCore() {
    pe.Reset();
    me.Reset();
  }

  void Frame(double inL, double inR, double& outL, double& outR, double fs) {
    const Params& p = params;
    const bool armed = p.armed != 0.0;
    const ProgrammeControls peControls{{p.lf_freq, p.lf_boost, p.lf_atten, p.hf_freq, p.hf_boost, p.hf_bw, p.hfa_freq, p.hf_atten}};
    if (fs != peRate) {
      peRate = fs;
      primed = false;
      peStage = -1;
      peApplied = peGliding = false;
      const double fc = std::min(0.45 * fs, 5.0), w = 2 * std::numbers::pi * fc / fs, alpha = 0.7072135785007072 * std::sin(w);
      const double a0 = 1 + alpha;
      dcBlock = {(1 + std::cos(w)) / 2 / a0, -(1 + std::cos(w)) / a0, (1 + std::cos(w)) / 2 / a0, -2 * std::cos(w) / a0,
                 (1 - alpha) / a0};
      peHistory = {};
      pe.SetRate(fs);
    }
    bool tick = false;
    peTick += 1;
    // At 48 kHz this fires every 384 frames. Subtracting the period instead of zeroing keeps the
    // fraction: at 44.1 kHz the period is 352.8, so frame 353 leaves 0.2 for the next round.
    if (peTick >= 0.008 * fs) {
      peTick -= 0.008 * fs;
      tick = true;
    }
    const bool changed = pe.ControlsDiffer(peControls);
    int budget = 0;
    // An unprimed frame needs coefficients at once, so its budget of 1000 covers all 53 stages.
    // Otherwise one stage runs per frame, and a change waits for the tick while armed.
    if (!primed) {
      peStage = 0;
      budget = 1000;
    } else if (peStage >= 0) {
      budget = 1;
    } else if (changed && (tick || !armed)) {
      peStage = 0;
      budget = 1;
    }
    int steps = 0;
    while (budget-- > 0 && peStage >= 0) {
      pe.RunStage(peStage, peControls, fs);
      if (peStage == 52) {
        peTarget = pe.Result();
        if (peApplied && armed) {
          ++steps;
          peGliding = true;
        } else {
          peSmoothed = rampFrom = rampTo = peTarget;
          peApplied = true;
          peGliding = false;
          rampPos = 64;
        }
      }
      peStage = peStage >= 52 ? -1 : peStage + 1;
    }
    const auto gainOf = [](double db) { return std::pow(10.0, Clamp(db, -20.0, 20.0) * 0.05); };
    if (!primed || !armed) {
      primed = true;
      inSeen = p.in_gain;
      outSeen = p.out_gain;
      inGain = inTarget = gainOf(p.in_gain);
      outGain = outTarget = gainOf(p.out_gain);
    } else if (tick) {
      if (p.in_gain != inSeen || p.out_gain != outSeen) {
        inSeen = p.in_gain;
        outSeen = p.out_gain;
        inTarget = gainOf(p.in_gain);
        outTarget = gainOf(p.out_gain);
        peGliding = true;
        ++steps;
      }
      // A tick that finds a changed gain takes two steps, one for the change and this one: a gain
      // going from 1 to 2 reaches 1.3, then 1.51.
      ++steps;
    }
    bool stepped = false;
    for (int s = 0; s < steps; ++s) {
      if (!(peGliding && peApplied)) continue;
      bool moved = false;
      // The glide call stands before || so that it runs for each section; with the operands
      // swapped, the first movement would keep the later sections still.
      for (int k = 0; k < 4; ++k) moved = GlideSection(peSmoothed[k], peTarget[k]) || moved;
      moved = GlideGain(inGain, inTarget) || moved;
      moved = GlideGain(outGain, outTarget) || moved;
      if (!moved) peGliding = false;
      stepped = true;
    }
    const auto inUse = [&](int k, int i) {
      return rampPos < 64 ? rampFrom[k][i] + (rampTo[k][i] - rampFrom[k][i]) * rampPos / 64.0 : rampTo[k][i];
    };
    // A step can arrive during a ramp, so the new ramp starts from the values in use. They must be
    // read before rampTo and rampPos are overwritten, or the coefficients would jump.
    if (stepped) {
      for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 5; ++i) rampFrom[k][i] = inUse(k, i);
      rampTo = peSmoothed;
      rampPos = 0;
    }
    rampPos = std::min(rampPos + 1, 64);
    Sections4 coefs;
    for (int k = 0; k < 4; ++k)
      for (int i = 0; i < 5; ++i) coefs[k][i] = inUse(k, i);

    if (fs != peMixRate) {
      peMixRate = fs;
      peMixCoef = 1 - std::exp(-100 / fs);
    }
    const double peMixTarget = p.pe_in >= 0.5 ? 1 : 0;
    if (!peMixPrimed) {
      peMixPrimed = true;
      peMix = peMixTarget;
    }
    // The approach has a 10 ms time constant and would not reach its target by itself. Landing
    // within 1e-9 makes the exact comparisons with 1 and 0 below come true.
    peMix = std::fabs(peMixTarget - peMix) <= 1e-9 ? peMixTarget : peMix + (peMixTarget - peMix) * peMixCoef;
    double peOut[2];
    const double in[2] = {inL, inR};
    for (int c = 0; c < 2; ++c) {
      double y = in[c] * inGain;
      for (int k = 0; k < 4; ++k) y = peHistory[c][k].Run(y, coefs[k]);
      // The squared term adds a constant offset to a sine, so this product alone passes through
      // the high-pass in history 4, leaving the main path y unfiltered.
      const double v = p.valve >= 0.5 ? 0.010601797477153214 * y * y + 0.005656002504149432 * y * y * y : 0.0;
      const double h = peHistory[c][4].Run(v, dcBlock);
      const double result = (y + h) * outGain;
      peOut[c] = peMix == 1 ? result : peMix == 0 ? in[c] : in[c] + peMix * (result - in[c]);
    }

    if (fs != meRate) {
      meRate = fs;
      meDesigned = meApplied = false;
      meSmooth = 1 - std::exp(-100 / fs);
      meHistory = {};
    }
    bool meTickNow = false;
    meTick += 1;
    if (meTick >= 0.008 * meRate) {
      meTick -= 0.008 * meRate;
      meTickNow = true;
    }
    const MidRangeControls meControls{{p.me_low_freq, p.me_low_peak, p.me_mid_freq, p.me_mid_dip, p.me_high_freq, p.me_high_peak}};
    // Taken before meDesigned is set below, because the gain and mix further down also have to
    // start at their targets in this frame.
    const bool first = !meDesigned;
    if (first || (meTickNow && me.ControlsDiffer(meControls))) {
      if (me.Design(meControls, fs, meApplied, meTarget)) {
        if (!meDesigned || !meApplied) meCoefs = meTarget;
        meApplied = true;
      }
      meDesigned = true;
    }
    for (int k = 0; k < 3; ++k)
      for (int i = 0; i < 5; ++i) meCoefs[k][i] += (meTarget[k][i] - meCoefs[k][i]) * meSmooth;
    const double gainTarget = std::pow(10.0, Clamp(p.me_out_gain, -10.0, 10.0) * 0.05);
    const double mixTarget = p.me_in >= 0.5 ? 1 : 0;
    if (first) {
      meGain = gainTarget;
      meMix = mixTarget;
    }
    meGain = std::fabs(gainTarget - meGain) <= 1e-9 ? gainTarget : meGain + (gainTarget - meGain) * meSmooth;
    meMix = std::fabs(mixTarget - meMix) <= 1e-9 ? mixTarget : meMix + (mixTarget - meMix) * meSmooth;
    double out[2];
    for (int c = 0; c < 2; ++c) {
      const double x = peOut[c];
      double y = x;
      for (int k = 0; k < 3; ++k) y = meHistory[c][k].Run(y, meCoefs[k]);
      // The two constants are reciprocals, so quiet signals pass at unity before meGain. An input
      // of 1 gives about 0.925, and the level cannot exceed 2.0129 times meGain.
      const double m = std::tanh(0.49679267225415114 * y) * 2.0129121378996833 * meGain;
      out[c] = meMix == 1 ? m : meMix == 0 ? x : x + meMix * (m - x);
    }
    outL = out[0];
    outR = out[1];
  }
};

}  // namespace qm::verrow::test
