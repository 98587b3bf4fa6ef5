/*
 * Runs a two-channel compressor one frame at a time and yields left, right, two needle positions
 * and a lamp value per frame. Perform rebuilds the rate-dependent coefficients when the rate
 * changes, then passes each input pair to Frame, which carries it through calibration and mid/side
 * rotation, detection, linking, gain, colour and the DC blocker, then back to left/right and on to
 * the meters. Frames must run in order, because the filters, release stores and link reduction of
 * one frame feed the next. Reset plants impossible values in the change-detection fields so that
 * the first frame derives its controls.
 */
#include "reference_core.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qm::doriel::testing {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kLoud[4][2] = {{1.534, 4.032}, {36.9958, 237.472}, {1607.1764, 5368.5494}, {8534.5639, 15775.5158}};
constexpr double kMed[4][2] = {{60.8755, 49.605}, {15.5235, 73.9834}, {3064.5412, 4905.946}, {6558.9023, 16117.9528}};

// Continues at slope 1 past the knee and approaches ceil without reaching it mathematically. With
// knee 20.095 and ceil 25.119, an input of 25.119 gives 20.095 + 5.024 * tanh(1), about 23.92.
// Needs ceil above knee.
double Clip(double v, double knee, double ceil) {
  if (std::fabs(v) <= knee) return v;
  const double bent = knee + (ceil - knee) * std::tanh((std::fabs(v) - knee) / (ceil - knee));
  return v < 0 ? -bent : bent;
}

// Quadratic between -kneeHalf and +kneeHalf, identity above, zero below. With kneeHalf 0 the
// middle branch cannot be reached, so kneeHalfInv is then unused.
double KneeOf(double x, const ControlSet& c) {
  if (x >= c.kneeHalf) return x;
  if (x > -c.kneeHalf) return (x + c.kneeHalf) * (x + c.kneeHalf) * c.kneeHalfInv;
  return 0;
}

double KneeSlopeOf(double x, const ControlSet& c) {
  if (x >= c.kneeHalf) return 1;
  if (x > -c.kneeHalf) return (x + c.kneeHalf) * c.kneeInv;
  return 0;
}

double Flushed(double v) { return std::fabs(v) < 1e-30 ? 0 : v; }

}  // namespace

void ReferenceCore::Init() {
  params = Params{};
  Reset();
}

void ReferenceCore::Reset() {
  // The assignment below overwrites the whole object, so the parameters have to be saved first.
  const Params keep = params;
  *this = ReferenceCore{};
  params = keep;
  for (double& s : seen) s = -1;
  // Slot 7 holds the smoothed threshold, for which -1 is an ordinary value, so it needs a marker
  // further out.
  seen[7] = -999;
}

void ReferenceCore::Perform(const double* const* inputs, double* const* outputs, int frames, double rate) {
  for (int i = 0; i < frames; ++i) {
    if (rate != lastSampleRate) {
      lastSampleRate = sampleRate = rate;
      const double T = 1 / rate;
      // One-pole coefficient for an angular frequency w: k(125) has an 8 ms time constant and is
      // about 0.0026 at 48 kHz.
      const auto k = [T](double w) { return 1 - std::exp(-w * T); };
      kSmooth50 = k(50);
      kSmooth125 = k(125);
      kFast = k(3333.3333333333335);
      kShapeLp = k(2 * kPi * 6.5);
      kShapeHp = k(2 * kPi * 10.86);
      kShapeBp = k(2 * kPi * 2.9);
      kXfmrLp = k(2 * kPi * 40);
      kXfmrLf = k(2 * kPi * 120);
      invSampleRate = T;
      // The needle frequencies are read only here, so a change to p_vudn or p_vuret waits for the
      // next change of rate.
      vuOmegaDrive = 2 * kPi * params.p_vudn;
      vuOmegaReturn = 2 * kPi * params.p_vuret;
      // Second-order high-pass at 5 Hz with Q 0.75. Its first and third feed-forward coefficients
      // are equal, so dcB0 serves for both.
      const double w0 = 2 * kPi * 5 * T, alpha = std::sin(w0) * 2 / 3, a0 = 1 + alpha;
      dcB0 = (1 + std::cos(w0)) / (2 * a0);
      dcB1 = -(1 + std::cos(w0)) / a0;
      dcA1 = -2 * std::cos(w0) / a0;
      dcA2 = (1 - alpha) / a0;
      // Bilinear transform of first-order shelves, corner[0] being the zero and corner[1] the pole
      // in Hz. Each section has gain 1 at DC and corner[1] / corner[0] at the top, e.g. 4.032 /
      // 1.534 = 2.63 for the first loud one.
      for (int s = 0; s < 4; ++s) {
        for (int f = 0; f < 2; ++f) {
          const double(&corner)[2] = f == 0 ? kLoud[s] : kMed[s];
          double(&co)[3] = f == 0 ? loudC[s] : medC[s];
          const double kz = 1 / (kPi * corner[0]), kp = 1 / (kPi * corner[1]);
          co[0] = (1 + kz * rate) / (1 + kp * rate);
          co[1] = (1 - kz * rate) / (1 + kp * rate);
          co[2] = (1 - kp * rate) / (1 + kp * rate);
        }
      }
      // DesignControls depends on the rate, so this forces the next Frame to run it again.
      seen[0] = -1;
    }
    double out[5];
    Frame(inputs[0][i], inputs[1][i], out);
    for (int o = 0; o < 5; ++o) outputs[o][i] = out[o];
  }
}

void ReferenceCore::Frame(double xL, double xR, double* out) {
  const Params& p = params;
  thrSmooth += kSmooth50 * (p.p_thresh - thrSmooth);

  const double sources[14] = {p.p_attack, p.p_ratio,  p.p_release, p.p_relvar, p.p_knee,  p.p_link,   p.p_type,
                              thrSmooth,  p.p_thrust, p.p_shape,   p.p_blend,  p.p_meter, p.p_analog, p.p_ms};
  // A gliding threshold is in this list, so the controls are redesigned on each frame until it
  // settles. Values outside the list, such as p_tofs, are picked up when a listed one moves.
  if (!std::equal(sources, sources + 14, seen)) {
    std::copy(sources, sources + 14, seen);
    c = DesignControls(p, sampleRate);
    thrEff = ThresholdCorrectionDb(thrSmooth) + thrSmooth + c.thresholdOffsetDb - c.releaseOffsetDb + p.p_tofs;
    autoMakeup = AutoMakeupDb(c.ratioIndex, thrSmooth);
  }

  sideThrSmooth += kSmooth50 * (p.p_sth - sideThrSmooth);
  linkSmooth += kSmooth50 * (c.linkTarget - linkSmooth);
  tiltSmooth += kSmooth50 * (p.p_tilt - tiltSmooth);
  mixSmooth += kSmooth50 * (0.01 * p.p_mix - mixSmooth);
  makeupSmooth += kSmooth50 * ((p.p_man > 0.5 ? p.p_gain : autoMakeup) - makeupSmooth);
  compInSmooth += kSmooth125 * (p.p_in - compInSmooth);
  bypassSmooth += kSmooth125 * (p.p_byp - bypassSmooth);

  if (p.p_cal != lastCal) {
    lastCal = p.p_cal;
    calGain = std::pow(10, p.p_cal / 20);
    // outScale contains calGain, so the block below has to run even when msSmooth is unchanged.
    lastMs = -1;
  }
  // Uses msSmooth from the previous frame, as it is advanced just below; moving this line changes
  // the output during a mid/side glide.
  const double thr[2] = {thrEff, thrEff + msSmooth * sideThrSmooth};

  msSmooth += kSmooth125 * (c.msTarget - msSmooth);
  if (msSmooth != lastMs) {
    lastMs = msSmooth;
    // At msSmooth 1 the angle is 45 degrees and msScale 0.7071, so x becomes (L + R) / 2 and (R -
    // L) / 2 times calGain. outScale undoes both scalings after the reverse rotation.
    const double phi = msSmooth * 0.7853981633974483;
    msCos = std::cos(phi);
    msSin = std::sin(phi);
    msScale = 1 - 0.29289321999999995 * msSmooth;
    outScale = 1 / (calGain * msScale);
  }
  double x[2] = {(msSin * xR + msCos * xL) * msScale * calGain, (msCos * xR - msSin * xL) * msScale * calGain};

  if (p.p_xfmr != lastXfmr) {
    lastXfmr = p.p_xfmr;
    outClipCeil = p.p_xfmr > 0.5 ? 39.810717055349734 : 25.118864315095795;
    outClipKnee = p.p_xfmr > 0.5 ? 31.84857364427979 : 20.095091452076637;
  }

  double d[2], power[2], gr[2], meterGr[2] = {}, over[2];
  for (int ch = 0; ch < 2; ++ch) {
    x[ch] = Clip(x[ch], 20.095091452076637, 25.118864315095795);
    double l = x[ch], m = x[ch];
    // Both weighting chains run whatever the thrust setting, so their state is current when the
    // setting changes.
    for (int s = 0; s < 4; ++s) {
      double yl = loudC[s][0] * l + loudC[s][1] * loud[ch][s][0] - loudC[s][2] * loud[ch][s][1];
      loud[ch][s][0] = l;
      loud[ch][s][1] = yl;
      l = yl;
      double ym = medC[s][0] * m + medC[s][1] * med[ch][s][0] - medC[s][2] * med[ch][s][1];
      med[ch][s][0] = m;
      med[ch][s][1] = ym;
      m = ym;
    }
    d[ch] = c.thrustIndex == 2 ? l * 0.09365 : (c.thrustIndex == 1 ? m * 0.258404 : x[ch]);
    // Doubled so that a sine's mean power reads as its peak level: amplitude 1 averages to 1, or 0
    // dB.
    power[ch] = 2 * d[ch] * d[ch];
  }

  for (int ch = 0; ch < 2; ++ch) {
    const double pw = power[ch];
    if (c.typeOld < 0.5) {
      ms[ch] += (ms[ch] < pw ? c.kRmsAttack : c.kRms) * (pw - ms[ch]);
      const double lvl = ms[ch] + 1e-10 > 0 ? 10 * std::log10(ms[ch] + 1e-10) : -6000;
      level[ch] += (lvl > level[ch] ? c.kAttack : c.kLevelRelease) * (lvl - level[ch]);
      // Keeps the level from sinking far below the knee, so an attack needn't climb from silence.
      // A negative p_dfl turns the floor off.
      if (p.p_dfl >= 0) level[ch] = std::max(level[ch], thr[ch] - c.kneeHalf - p.p_dfl);
      over[ch] = level[ch] - thr[ch];
      const double target = c.lateKnee <= 0 ? c.slope * KneeOf(over[ch], c) : std::max(over[ch] + c.kneeHalf, 0.0);
      // Slows the release as reduction deepens: p_rgc 0.01 with 10 dB and no late knee gives 1 /
      // 1.1 = 0.91 of the normal rate.
      const double r = 1 / (1 + p.p_rgc * (1 - c.lateKnee) * std::max(grPrev[ch], 0.0));
      relFast[ch] = relFast[ch] * (1 - kFast);
      relX[ch] = relX[ch] * (1 - c.kRelX * r);
      relY[ch] = relY[ch] * (1 - c.kRelY * r);
      relMeter[ch] = relMeter[ch] * (1 - c.kRelMeter * r);
      gr[ch] = c.wX * relX[ch] + c.wFast * relFast[ch] + c.wY * relY[ch];
      grPrev[ch] = gr[ch];
      // The stores charge only when the target reaches the decayed reduction; otherwise they just
      // release. A late knee is applied after them, with the kneeHalf added to target taken off
      // again.
      if (target >= gr[ch]) {
        relFast[ch] += c.kAttackFast * (target - relFast[ch]);
        relX[ch] += c.kAttackFast * (target - relX[ch]);
        relY[ch] += c.kAttackSlow * (target - relY[ch]);
        relMeter[ch] += c.kAttackSlow * (target - relMeter[ch]);
        gr[ch] = c.wX * relX[ch] + c.wFast * relFast[ch] + c.wY * relY[ch];
      }
      meterGr[ch] = c.wY * relMeter[ch] + c.wFast * relFast[ch] + c.wX * relX[ch];
      if (c.lateKnee > 0) gr[ch] = c.slope * KneeOf(gr[ch] - c.kneeHalf, c);
    } else {
      ms[ch] += c.kRms * (pw - ms[ch]);
      double lvl;
      if (p.p_oldrms > 0) {
        lvl = ms[ch] + 1e-10 > 0 ? 10 * std::log10(ms[ch] + 1e-10) : -6000;
      } else {
        lvl = 20 * std::log10(std::fabs(d[ch]) + 1e-9);
      }
      // Rebuilds the output level from the input level. linkExtra is last frame's value, as
      // linking happens later; the channel's own reduction is subtracted below.
      const double in = lvl - linkExtra[ch] + (0.21 + makeupSmooth) * compInSmooth - c.oldOffsetDb;
      if (p.p_oldlev > 0) {
        double cur = (c.wFast + c.wX) * relX[ch] + c.wY * relY[ch];
        if (c.lateKneeOld > 0) cur = c.slope * KneeOf(cur - c.kneeHalf, c);
        level[ch] += (level[ch] < in - cur ? c.kOldAttack : c.kOldRelease) * ((in - cur) - level[ch]);
        level[ch] = std::max(level[ch], thr[ch] - c.kneeHalf - p.p_dfl);
        const double target = c.lateKneeOld <= 0 ? c.slope * KneeOf(level[ch] - thr[ch], c)
                                                 : std::max(level[ch] - thr[ch] + c.kneeHalf, 0.0);
        relX[ch] = relX[ch] * (1 - c.kRelX);
        relY[ch] = relY[ch] * (1 - c.kRelY);
        gr[ch] = (c.wFast + c.wX) * relX[ch] + c.wY * relY[ch];
        // The attack was already smoothed in level, so the stores jump straight to the target.
        if (target >= gr[ch]) relX[ch] = relY[ch] = gr[ch] = target;
        if (c.lateKneeOld > 0) gr[ch] = c.slope * KneeOf(gr[ch] - c.kneeHalf, c);
      } else {
        const double cur = (c.wFast + c.wX) * relX[ch] + c.wY * relY[ch];
        const double o0 = in - cur - thr[ch];
        if (cur < c.slope * KneeOf(o0, c)) {
          const double k = c.kOldAttack / (1 + c.slope * KneeSlopeOf(o0, c));
          double W = cur;
          for (int step = 0; step < 6; ++step) {
            const double o = in - W - thr[ch];
            // Newton step on W = cur + k * (curve(in - W - thr) - cur). With cur 0, slope 1, no
            // knee, in - thr 10 and k 0.1, the first step gives 1 / 1.1 = 0.909, already exact.
            W = W - (W - cur - (c.slope * KneeOf(o, c) - cur) * k) / (c.slope * KneeSlopeOf(o, c) * k + 1);
          }
          relX[ch] = relY[ch] = std::max(W, 0.0);
        } else {
          relX[ch] = relX[ch] * (1 - c.kRelX);
          relY[ch] = relY[ch] * (1 - c.kRelY);
        }
        gr[ch] = (c.wFast + c.wX) * relX[ch] + c.wY * relY[ch];
      }
      over[ch] = in - gr[ch] - thr[ch];
    }
  }

  const double U[2] = {std::clamp(gr[0], 0.0, 30.0), std::clamp(gr[1], 0.0, 30.0)};
  for (int ch = 0; ch < 2; ++ch) {
    shapeLp[ch] += kShapeLp * (U[ch] - shapeLp[ch]);
    shapeHp[ch] += kShapeHp * (U[ch] - shapeHp[ch]);
    shapeBp[ch] += kShapeBp * (U[ch] - shapeBp[ch]);
  }
  double g[2], gp[2], s[2];
  for (int ch = 0; ch < 2; ++ch) {
    const int o = 1 - ch;
    double cross = U[o];
    if (c.shapeIndex == 1) cross = (U[o] - shapeHp[o]) * 0.8968411999999999 + 0.373 * U[o];
    if (c.shapeIndex == 2) cross = shapeLp[o];
    if (c.shapeIndex == 3) cross = (U[o] - 0.5483 * (U[o] - shapeBp[o])) * 0.358;
    const double tilt = ch == 0 ? 1 + 0.1 * tiltSmooth : 1 - 0.1 * tiltSmooth;
    // Takes the larger of own and linked reduction, then tilts it. With link 0.6, no tilt and flat
    // shape, reductions of 10 and 2 dB become 10 and 6, leaving linkExtra 0 and 4.
    g[ch] = tilt * std::max(linkSmooth * cross, U[ch]);
    linkExtra[ch] = g[ch] - U[ch];
  }
  for (int ch = 0; ch < 2; ++ch) {
    gp[ch] = g[ch] * compInSmooth;
    const double dB = compInSmooth * (makeupSmooth + 0.21) - gp[ch];
    // The + 1 in the exponent is a factor of 10 that cancels the 0.1 in v.
    const double G = std::pow(10, dB / 20 + 1);
    const double v = 0.1 * x[ch];
    const double wet = G * (v + c.h2Amount * v * v - 3.4e-4 * c.analogOn * std::min(gp[ch], 16.0) * v * v * v);
    // For x 2, wet 1 and mix 0.4, the crossfade gives 1.6 and the parallel blend 2.4.
    s[ch] = c.blendIndex == 1 ? x[ch] + mixSmooth * (wet - x[ch]) : (c.blendIndex == 2 ? wet * mixSmooth + x[ch] : wet);
    s[ch] = Clip(s[ch], outClipKnee, outClipCeil);
  }
  double colour[2];
  for (int ch = 0; ch < 2; ++ch) {
    xfmrLp[ch] += kXfmrLp * (s[ch] - xfmrLp[ch]);
    const double t = std::fabs(400 * xfmrLp[ch]) >= 20 ? (xfmrLp[ch] > 0 ? 1 : -1) : std::tanh(400 * xfmrLp[ch]);
    xfmrLf[ch] += kXfmrLf * (0.0028 * t - xfmrLf[ch]);
    const double q = 0.1 * xfmrLp[ch];
    colour[ch] = 10 * (1.5e-5 * q * q - 0.002 * q * q * q / (1 + 0.05 * q * q)) + xfmrLf[ch];
  }
  // Both values come from the same seed and rely on 32-bit wraparound; s2 alone becomes the next
  // seed. The top 24 bits map to -1 up to just below 1.
  const std::uint32_t s1 = noiseSeed * 1664525u + 1013904223u;
  const std::uint32_t s2 = noiseSeed * 389569705u + 1196435762u;
  const double noise[2] = {c.noiseAmp * ((s1 >> 8) * 0x1p-23 - 1), c.noiseAmp * ((s2 >> 8) * 0x1p-23 - 1)};
  noiseSeed = s2;
  double y[2];
  for (int ch = 0; ch < 2; ++ch) {
    const double u = s[ch] + c.analogGate * colour[ch] + noise[ch];
    double* m = dc[ch];
    y[ch] = dcB0 * (u + m[1]) + dcB1 * m[0] - dcA1 * m[2] - dcA2 * m[3];
    m[1] = m[0];
    m[0] = u;
    m[3] = m[2];
    m[2] = y[ch];
  }
  if (p.p_mlev != lastMidLevel) {
    lastMidLevel = p.p_mlev;
    midGainTarget = p.p_mlev > -59.5 ? std::pow(10, p.p_mlev / 20) : 0;
  }
  if (p.p_slev != lastSideLevel) {
    lastSideLevel = p.p_slev;
    sideGainTarget = p.p_slev > -59.5 ? std::pow(10, p.p_slev / 20) : 0;
  }
  midGainSmooth += kSmooth50 * (midGainTarget - midGainSmooth);
  sideGainSmooth += kSmooth50 * (sideGainTarget - sideGainSmooth);
  // Level gains fade in with msSmooth and are exactly 1 in left/right mode.
  const double gm = 1 + msSmooth * (midGainSmooth - 1), gs = 1 + msSmooth * (sideGainSmooth - 1);
  const double oL = (y[0] * msCos * gm - y[1] * msSin * gs) * outScale;
  const double oR = (y[0] * msSin * gm + y[1] * msCos * gs) * outScale;

  if (++flushCounter == 128) {
    flushCounter = 0;
    for (int ch = 0; ch < 2; ++ch) {
      for (auto& section : loud[ch])
        for (double& v : section) v = Flushed(v);
      for (auto& section : med[ch])
        for (double& v : section) v = Flushed(v);
      for (double* v : {&ms[ch], &relFast[ch], &relX[ch], &relY[ch], &relMeter[ch], &shapeLp[ch], &shapeHp[ch],
                        &shapeBp[ch], &xfmrLp[ch], &xfmrLf[ch]})
        *v = Flushed(*v);
      for (double& v : dc[ch]) v = Flushed(v);
    }
  }

  out[0] = oL + bypassSmooth * (xL - oL);
  out[1] = oR + bypassSmooth * (xR - oR);

  for (int ch = 0; ch < 2; ++ch) {
    double target = 0;
    if (c.meterIndex == 0) {
      double m = gp[ch];
      if (c.typeOld < 0.5 && c.lateKnee < 0.5) m = std::max(gp[ch] - (U[ch] - meterGr[ch]) * compInSmooth, 0.0);
      target = 1.4125 * std::pow(10, -0.047 * m);
    } else if (c.meterIndex == 1) {
      // Pi / 2 makes the average of a rectified sine equal its peak, so a calibrated peak of 1.585
      // averages to a reading of 1.
      target = std::fabs(out[ch] * calGain) * 1.5708 / 1.5848931924611136;
    } else if (c.meterIndex == 2) {
      target = std::fabs(calGain * (ch == 0 ? xL : xR)) * 1.5708 / 1.5848931924611136;
    }
    // The rest position is high on the reduction scale but zero on the level scales, so the return
    // direction flips.
    const bool toRest = c.meterIndex == 0 ? needle[ch] < target : target < needle[ch];
    const double w = toRest ? vuOmegaReturn : vuOmegaDrive;
    needleVel[ch] += invSampleRate * (w * w * (target - needle[ch]) - 2 * p.p_vuz * w * needleVel[ch]);
    needle[ch] += invSampleRate * needleVel[ch];
    if (needle[ch] > 1.62) {
      needle[ch] = 1.62;
      needleVel[ch] = 0;
    }
    // Written as a negation so that NaN also resets the needle.
    if (!(needle[ch] >= 0)) {
      needle[ch] = 0;
      needleVel[ch] = 0;
    }
    out[2 + ch] = needle[ch];
  }
  // 3 dB of reduction gives sqrt(0.25) = 0.5, or 0.125 when neither channel is over threshold.
  const double m = std::max(gp[0], gp[1]) / 12;
  const double lamp = m > 1 ? 1 : (m > 0 ? std::sqrt(m) : 0);
  out[4] = lamp * (over[0] > 0 || over[1] > 0 ? 1 : 0.25);
}

}  // namespace qm::doriel::testing
