/*
 * Turns a stereo input into seven output streams, frame by frame: two audio signals, two needle
 * positions, gain reduction and two clip flags. Frame redesigns the coefficients when a control
 * they depend on or the rate changes, glides the gains, and splits the input into two sub-samples.
 * For these it solves the control state of both strips before their signal paths, because stereo
 * linking needs both detectors. The result is folded back to one frame and metered. State carries
 * over between Perform calls.
 */
#pragma once
// A plain, scalar transcription of the limiter's per-frame process with the standard library's
// exp and log, kept only as the yardstick for the optimised core: both must agree to rounding.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "devices/amberlin/dsp/coefficients.h"
#include "devices/amberlin/dsp/params.h"

namespace qm::amberlin::test {

class PlainReference {
 public:
  Params params;

  // Assigning a fresh object also restores the placeholder keys, so the next frame designs its
  // coefficients anew. The controls would be wiped too, hence the copy.
  void Reset() {
    const Params kept = params;
    *this = PlainReference();
    params = kept;
  }

  void Perform(const double* const* ins, double* const* outs, int n, double fs) {
    for (int i = 0; i < n; ++i) Frame(ins[0][i], ins[1][i], outs, i, fs);
  }

 private:
  struct Section { double x = 0, y = 0; };
  struct Biquad {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Run(double x, const double* c) {
      const double y = c[0] * x + c[1] * x1 + c[2] * x2 - c[3] * y1 - c[4] * y2;
      x2 = x1; x1 = x; y2 = y1; y1 = y;
      return y;
    }
  };
  struct Strip {
    Section upA[4], upB[4], downA[4], downB[4];
    double c1 = 0, c2 = 0, c3 = 0, w = 0, fluxIn = 0, fluxOut = 0;
    double dc1x = 0, dc1y = 0, dc2x = 0, dc2y = 0;
    Biquad highPass, antiAlias, sideChain;
    double shelfX = 0, shelfY = 0;
    double aaOut = 0;
  };
  static constexpr double kA[4] = {0.05366235613126508, 0.3725592345558832, 0.6932915447533193, 0.8941437165843532};
  static constexpr double kB[4] = {0.1935880010975501, 0.5469696372284895, 0.8069088257330219, 0.9659202226650997};
  static constexpr double kKappa = 25.31360986433627, kTwoKappa = 50.62721972867254, kB0 = 2.9767063972912418;

  static double Chain(Section* s, const double* c, double x) {
    for (int k = 0; k < 4; ++k) {
      const double y = c[k] * (x - s[k].y) + s[k].x;
      s[k].x = x; s[k].y = y; x = y;
    }
    return x;
  }
  // Gives s = ln(1 + e^x) and its slope g: x = 0 gives 0.693 and 0.5. Above 40 s and x differ by
  // less than rounding, and below -37 the sum 1 + e^x rounds to 1, so its log would be 0 anyway.
  static void Soft(double x, double& s, double& g) {
    if (x > 40) { s = x; g = 1; return; }
    const double e = x > -700 ? std::exp(x) : 0.0;
    if (x > -37) { s = std::log(1 + e); g = e / (1 + e); } else { s = 0; g = e; }
  }
  // One-pole glide: from 0 towards 1 with c = 0.25 it gives 0.25, then 0.4375. The snap lets a
  // value decaying towards 0 reach it exactly.
  static double Smooth(double& v, double target, double c) {
    v = v + c * (target - v);
    if (std::fabs(v - target) < 1e-25) v = target;
    return v;
  }

  void Frame(double in0, double in1, double* const* outs, int i, double fs) {
    const Params& p = params;
    const double keys[19] = {p.p_in, p.p_out, p.p_att, p.p_rel, p.p_b1, p.p_b2, p.p_b3, p.p_b4, p.p_model, p.p_inR,
                             p.p_outR, p.p_attR, p.p_relR, p.p_b1R, p.p_b2R, p.p_b3R, p.p_b4R, p.p_clk, fs};
    // The keys hold just what DesignCoefficients takes. Mix, link, trims and the side-chain cutoff
    // are applied per frame and need no redesign.
    if (!std::equal(keys, keys + 19, mKeys)) {
      std::copy(keys, keys + 19, mKeys);
      mSet = DesignCoefficients({p.p_in, p.p_out, p.p_att, p.p_rel, {p.p_b1, p.p_b2, p.p_b3, p.p_b4}},
                                {p.p_inR, p.p_outR, p.p_attR, p.p_relR, {p.p_b1R, p.p_b2R, p.p_b3R, p.p_b4R}},
                                p.p_model, p.p_clk, fs);
    }
    const CoefficientSet& k = mSet;
    const double u = k.smoothing;
    const double gin1 = Smooth(mIn1, k.inputGain1, u);
    const double gout1 = Smooth(mOut1, k.outputGain1, u);
    const double mix = Smooth(mMix, p.p_mix, u);
    const double fade = Smooth(mFade, p.p_meter > 2.5 ? 1.0 : 0.0, k.fadeSmoothing);
    const double sthr = Smooth(mSthr, p.p_sthr, u);
    const double link = Smooth(mLink, std::clamp(p.p_link, 0.0, 1.0), u);
    const double head = Smooth(mHead, p.p_head, u);
    const double itr = Smooth(mItr, p.p_itr, u);
    const double otr = Smooth(mOtr, p.p_otr, u);
    const double gin2 = Smooth(mIn2, k.inputGain2, u);
    const double gout2 = Smooth(mOut2, k.outputGain2, u);
    const double schp = Smooth(mSchp, p.p_schp, u);
    const double inGain[2] = {gin1, gin2}, outGain[2] = {gout1, gout2};
    const double itrGain = std::pow(10.0, itr / 20), hg = std::pow(10.0, -head / 20);
    const double otrGain = std::pow(10.0, otr / 20), sthrGain = std::pow(10.0, -sthr / 20);
    {
      const double kk = std::tan(std::max(schp, 20.0) * std::numbers::pi / (2 * fs));
      const double nn = 1 / (kk * kk + 1.4142135623730951 * kk + 1);
      mSide[0] = nn; mSide[1] = -2 * nn; mSide[2] = nn;
      mSide[3] = 2 * (kk * kk - 1) * nn; mSide[4] = (kk * kk - 1.4142135623730951 * kk + 1) * nn;
    }
    const double hp[5] = {k.outputHighPass.b[0], k.outputHighPass.b[1], k.outputHighPass.b[2], k.outputHighPass.a[1], k.outputHighPass.a[2]};
    const double aa[5] = {k.antiAlias.b[0], k.antiAlias.b[1], k.antiAlias.b[2], k.antiAlias.a[1], k.antiAlias.a[2]};
    const StripCoefficients* sc[2] = {&k.strip1, &k.strip2};
    const double T = k.subPeriod;
    const bool ms = p.p_ms > 0.5, msRound = std::floor(p.p_ms + 0.5) == 1;

    const double a = in0 * itrGain, b = in1 * itrGain;
    double x[2] = {ms ? (a + b) / 2 : a, ms ? (a - b) / 2 : b};
    double sub[2][2], dry[2][2];
    for (int s = 0; s < 2; ++s) {
      x[s] *= hg;
      dry[s][0] = Chain(mStrip[s].upA, kA, x[s]);
      dry[s][1] = Chain(mStrip[s].upB, kB, x[s]);
    }
    double c1e[2] = {}, c2e[2] = {};
    for (int j = 0; j < 2; ++j) {
      double P[2];
      for (int s = 0; s < 2; ++s) {
        Strip& st = mStrip[s];
        const StripCoefficients& c = *sc[s];
        const double uu = dry[s][j] * inGain[s] * k.inputDrive * 8.21434116902772;
        // The flux is a leaky integral of the voltage, so low notes build up more of it and the
        // cubic term bends them harder.
        st.fluxIn = k.fluxLeak * st.fluxIn + T * uu;
        const double f = 11.476137547359976 * st.fluxIn;
        P[s] = k.transformerScale * (uu - 0.219 * (f * f * f));
        // The filter runs even when its output goes unused, so its history is current when the
        // control passes 20.5.
        const double filtered = st.sideChain.Run(P[s], mSide);
        const double h = p.p_schp > 20.5 ? filtered : P[s];
        const double r = std::max(-1.05 * h, 0.95 * h);
        double drive = r * c.ratioGain;
        if (s == 1 && msRound) drive *= sthrGain;
        const double ra = c.off != 0 ? 0.0 : c.attackRate * (1 - 0.5 * link);
        const double rr = c.releaseRate, kg = c.gateGain;
        // Backward Euler step for c1, solved by three Newton steps from the previous value, with
        // c2 and c3 held at their old values. Y depends on cc too, so dF includes the slope of
        // that feedback; a change to F needs the matching change in dF.
        double cc = st.c1, dLast = 0;
        for (int step = 0; step < 3; ++step) {
          double S, sg;
          Soft(kg * (0.7 * cc + 0.3 * st.c2 + c.gateOffset) - kB0, S, sg);
          const double Y = 1 / (1 + kTwoKappa * S * sg);
          const double z = drive * Y - c.threshold - cc - st.c3;
          const double zz = 500 * z;
          double Sd, gd;
          Soft(std::min(zz, 40.0), Sd, gd);
          // A rounded max(z, 0): z = 0 gives 0.002 * ln 2, about 0.0014, and at zz = 40 both
          // branches meet at 0.08.
          const double D = zz >= 40 ? z : 0.002 * Sd;
          const double F = (cc - st.c1) + T * (k.couplingRate * (cc - st.c2) - ra * D + rr * cc);
          const double dF = 1 + T * (rr + k.couplingRate + ra * gd * (1 + 35.439053810070774 * kg * drive * Y * Y * (sg * sg + S * sg * (1 - sg))));
          cc = std::max(0.0, cc - F / dF);
          dLast = D;
        }
        st.c1 = cc;
        // Implicit step in closed form, using the new c1: with T * c2Rate = 0.25, c2 = 0 and cc =
        // 1 it gives 0.2. c3 takes an explicit step instead.
        st.c2 = (st.c2 + T * k.c2Rate * cc) / (1 + T * k.c2Rate);
        st.c3 = std::max(0.0, st.c3 + T * (ra * k.c3Charge * dLast - k.c3Leak * st.c3));
      }
      for (int s = 0; s < 2; ++s) {
        const Strip& st = mStrip[s];
        // Needs the new control values of both strips, hence the separate loop. With c1 at 0.2 and
        // 0.6 and link at 0.5, the strips use 0.4 and 0.6. The stored state itself stays unlinked.
        c1e[s] = st.c1 + link * (std::max(mStrip[0].c1, mStrip[1].c1) - st.c1);
        c2e[s] = st.c2 + link * (std::max(mStrip[0].c2, mStrip[1].c2) - st.c2);
      }
      for (int s = 0; s < 2; ++s) {
        Strip& st = mStrip[s];
        const StripCoefficients& c = *sc[s];
        const double gx = c.off != 0 ? -kB0 : c.gateGain * (0.7 * c1e[s] + 0.3 * c2e[s] + c.gateOffset) - kB0;
        double S, sg;
        Soft(gx, S, sg);
        double v = P[s] / (1 + kTwoKappa * S * sg);
        for (int step = 0; step < 3; ++step) {
          const double q = gx + c.outputShare * st.w + c.drainShare * v;
          double Sq, gq, Sd, gd;
          Soft(q, Sq, gq);
          Soft(q - v, Sd, gd);
          // q moves with v by drainShare and q - v by drainShare - 1, which is why dR weights the
          // two slopes by drainShare and 1 - drainShare.
          const double R = v + kKappa * (Sq * Sq - Sd * Sd) - P[s];
          const double dR = 1 + kTwoKappa * (c.drainShare * Sq * gq + (1 - c.drainShare) * Sd * gd);
          v = v - R / dR;
        }
        st.w = st.w + k.lowpassShare * (v - st.w);
        double y = v * 74.98942093324558 / k.transformerScale;
        y = y + k.ampSquare * (y * y) - k.ampCube * (y * y * y);
        // DC blocker, needed because the squared term above gives a sine a constant offset.
        const double d = y - st.dc1x + k.dcPole1 * st.dc1y;
        st.dc1x = y; st.dc1y = d;
        double e = d;
        if (k.model == Model::kLN) {
          e = d - st.dc2x + k.dcPole2 * st.dc2y;
          st.dc2x = d; st.dc2y = e;
        }
        double g = e * outGain[s] * 2.4266100950824154;
        g = g * (1 + 7e-5 * g);
        const double cl = g >= 0 ? 66.40220759999369 : 61.975393759994105;
        const double U = std::pow(std::fabs(g) / cl, 7);
        // Seventh-order soft clip: at |g| = cl, U is 1 and the output is cl / 2^(1/7), about 0.906
        // cl. Below 1e-5 the series up to U^2 is enough, as its next term is under 4e-17.
        const double den = U >= 1e-5 ? std::pow(1 + U, 1.0 / 7) : 1 + U / 7 - 0.061224489795918366 * U * U;
        const double kk = g / den;
        st.fluxOut = k.fluxLeak * st.fluxOut + T * kk;
        const double fo = 7.222052077217916 * st.fluxOut;
        const double t = kk - 0.1392 * (fo * fo * fo);
        st.aaOut = st.antiAlias.Run(st.highPass.Run(t, hp), aa);
        sub[s][j] = dry[s][j] + mix * (0.12173830857799198 * st.aaOut - dry[s][j]);
      }
    }
    double y[2];
    for (int s = 0; s < 2; ++s) {
      Strip& st = mStrip[s];
      // The chains are crossed: what went up through A comes down through B, and the reverse. A
      // dry signal thus passes A and B in series, which is an allpass; uncrossed, its level would
      // vary with frequency.
      const double h = (Chain(st.downB, kB, sub[s][0]) + Chain(st.downA, kA, sub[s][1])) / 2;
      const double al = k.shelfAllpass * h + st.shelfX - k.shelfAllpass * st.shelfY;
      st.shelfX = h; st.shelfY = al;
      // The allpass equals h at DC and -h at the top of the band, so the added term grows from 0
      // to shelfGain * h: a high shelf.
      y[s] = h + k.shelfGain * (h - al) / 2;
      y[s] *= 1 / hg;
    }
    double left = ms ? y[0] + y[1] : y[0], right = ms ? y[0] - y[1] : y[1];
    left *= otrGain; right *= otrGain;
    const double o0 = left + fade * (in0 - left), o1 = right + fade * (in1 - right);
    // A peak of 1 or more loads fs frames, so the flag stays up for one second after the latest
    // one.
    mInHold = std::max(std::fabs(a), std::fabs(b)) >= 1 ? fs : std::max(mInHold - 1, 0.0);
    mOutHold = std::max(std::fabs(o0), std::fabs(o1)) >= 1 ? fs : std::max(mOutHold - 1, 0.0);

    const double msIndex = std::floor(p.p_ms + 0.5);
    // When the strips act as one, the first needle shows the stronger of the two, otherwise strip
    // 1. The second needle keeps to strip 2.
    const bool separate = msIndex == 1 || (msIndex == 0 && link < 0.999) || k.stripLink == 0;
    const double g1 = k.strip1.off != 0 ? 0 : 0.7 * c1e[0] + 0.3 * c2e[0] + k.strip1.gateOffset;
    const double g2 = k.strip2.off != 0 ? 0 : 0.7 * c1e[1] + 0.3 * c2e[1] + k.strip2.gateOffset;
    double gm = g1, kgm = k.strip1.gateGain;
    if (!separate && g2 > g1) { gm = g2; kgm = k.strip2.gateGain; }
    double gr = 0;
    if (p.p_meter < 0.5 && gm >= 0) {
      double S, sg;
      Soft(kgm * gm - 2.9767063972912418, S, sg);
      // The divider term of the signal path, in dB and 1 dB lower, so a channel that does not
      // conduct reads -1.
      gr = 20 * std::log10(0.8912509381337456 + 45.12155707828268 * S * sg);
    }
    const double l1 = std::fabs(mStrip[0].aaOut), l2 = std::fabs(mStrip[1].aaOut);
    const double level1 = separate ? l1 : std::max(l1, l2);
    double t1, t2;
    if (p.p_meter > 2.5) { t1 = t2 = 0; }
    else if (p.p_meter <= 0.5) { t1 = std::max(1 - 2.2094 * gm, 0.0); t2 = std::max(1 - 2.2094 * g2, 0.0); }
    else if (p.p_meter <= 1.5) { t1 = level1 * 0.5705762902123555; t2 = l2 * 0.5705762902123555; }
    else { t1 = level1 * 0.9043648136756166; t2 = l2 * 0.9043648136756166; }
    Needle(mPos1, mVel1, t1, fs);
    Needle(mPos2, mVel2, t2, fs);
    outs[0][i] = o0; outs[1][i] = o1; outs[2][i] = mPos1; outs[3][i] = gr; outs[4][i] = mPos2;
    outs[5][i] = mInHold > 0 ? 1 : 0; outs[6][i] = mOutHold > 0 ? 1 : 0;
  }
  static void Needle(double& pos, double& vel, double target, double fs) {
    vel = vel + (784 * (target - pos) - 45.5112 * vel) / fs;
    pos = pos + vel / fs;
    // The stop also cancels downward speed; otherwise the needle would stay pinned until the
    // spring had used that speed up.
    if (!(pos >= 0.1)) { pos = 0.1; vel = std::max(vel, 0.0); }
  }

  Strip mStrip[2];
  double mKeys[19] = {-999999999.0, -999999999.0, -999999999.0, -999999999.0, -999999999.0, -999999999.0, -999999999.0,
                      -999999999.0, -999999999.0, -999999999.0, -999999999.0, -999999999.0, -999999999.0, -999999999.0,
                      -999999999.0, -999999999.0, -999999999.0, -999999999.0, -999999999.0};
  CoefficientSet mSet{};
  double mSide[5] = {};
  // The strip gains start at 0, so the wet signal fades in on a new or reset object.
  double mIn1 = 0, mOut1 = 0, mMix = 1, mFade = 0, mSthr = 0, mLink = 1, mHead = 0, mItr = 0, mOtr = 0, mIn2 = 0,
         mOut2 = 0, mSchp = 20;
  double mPos1 = 0, mVel1 = 0, mPos2 = 0, mVel2 = 0, mInHold = 0, mOutHold = 0;
};

}  // namespace qm::amberlin::test
