/*
 * Runs a two-section stereo signal path one sample at a time, with settings in p and all history
 * in st. Init must come first, as neither array has initial values; Perform then calls Sample for
 * each frame. Sample glides the controls, fades around mode switches, filters a side chain, turns
 * its level into a gain, applies that gain with saturation and tone, and writes two audio and two
 * meter channels. Derived values such as filter designs and time constants sit in st beside a copy
 * of the setting that produced them, and are rebuilt when that setting differs.
 */
#pragma once
// A plain, slot-by-slot model of the compressor kept for the tests: the state is the flat array of
// captured values, every stage is written out step by step with the standard library's maths, and
// nothing is skipped or shared. The core must stay within rounding of it.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "devices/tessaly/dsp/curves.h"
#include "devices/tessaly/dsp/params.h"

namespace qm::tessaly::test {

class PlainCore {
 public:
  static constexpr int kStateLength = 889;
  // Slots 0 to 20 hold section 0's controls, 21 to 41 hold section 1's, and those from 42 up are
  // shared by both. Values are read raw here; Sample rounds and clamps the switch-like ones
  // itself.
  double p[kNumDspParams];
  // Slot ranges must not overlap. Per-section blocks start at Block(0) = 307 and Block(1) = 452,
  // two-times saturation fills 597 to 692, four-times saturation 693 to 884, and the four DC
  // trackers end at 888, which fixes the length at 889.
  double st[kStateLength];

  void Init() {
    const Params defaults;
    for (int i = 0; i < kNumDspParams; ++i) p[i] = ParamSlot(defaults, i);
    std::fill(st, st + kStateLength, 0.0);
    Reset();
  }

  // Clears history but leaves p alone, so the next samples glide from the fixed starting controls
  // below towards the current settings.
  void Reset() {
    std::fill(st, st + kStateLength, 0.0);
    // Values such as -999 and -1 are placeholders in the remembered-setting slots. They are meant
    // to differ from the real settings, so the first Sample computes the matching gains, curves
    // and designs.
    st[12] = st[13] = -999.0;
    st[14] = st[15] = 1.0;
    for (int s = 0; s < 2; ++s) {
      st[16 + s] = -1.0;
      st[18 + s] = -999.0;
      st[20 + s] = -1.0;
      st[22 + s] = 1.0;
      st[24 + s] = 0.0;
      st[Comp(0, s)] = -999.0;
      for (int item = 2; item <= 6; ++item) st[Comp(item, s)] = -1.0;
      const double controls[10] = {10.0, 0.0, 1.0, 1.0, 0.0, 1.0, 0.5, 0.0, 0.0, 0.0};
      for (int i = 0; i < 10; ++i) st[287 + 10 * s + i] = controls[i];
      const int b = Block(s);
      st[b + 2] = -120.0;
      st[b + 7] = -1.0;
      st[b + 8] = -1.0;
      st[b + 9] = -99.0;
      st[b + 10] = -1.0;
      st[b + 11] = -99.0;
      // b0 = 1 with the other coefficients at zero makes each biquad pass its input unchanged
      // until it is designed.
      for (int q = 0; q < 10; ++q) st[b + 12 + 7 * q] = 1.0;
    }
    st[278] = 1.0;
    st[282] = 1.0;
    st[283] = 1.0;
    st[284] = 1.0;
    st[285] = 1.0;
  }

  // in needs two channels and out four: audio in 0 and 1, meters in 2 and 3. Both inputs are read
  // before Sample writes that frame, so out[0] and out[1] may be the same buffers as in[0] and
  // in[1].
  void Perform(const double* const* in, double* const* out, int frames, double sr) {
    if (frames <= 0) return;
    const double invSr = 1.0 / sr;
    for (int n = 0; n < frames; ++n) Sample(in[0][n], in[1][n], sr, invSr, out, n);
  }

  // Section s's control number i (0..20).
  double Sp(int s, int i) const { return p[21 * s + i]; }
  static int Comp(int item, int s) { return 26 + 2 * item + s; }
  static int Block(int s) { return 307 + 145 * s; }
  static int Sat2(int s, bool pre) { return 597 + 48 * s + (pre ? 24 : 0); }
  static int Sat4(int s, bool pre) { return 693 + 96 * s + (pre ? 48 : 0); }
  static int Dc(int s, bool pre) { return 885 + 2 * s + (pre ? 0 : 1); }

 private:
  static double Clamp(double x, double lo, double hi) { return std::min(std::max(x, lo), hi); }

  // Transposed direct form II over seven slots: b0, b1, b2, a1, a2, then two delays. The first
  // delay must be updated before the second, because it needs the second's old value.
  double Biquad(int at, double x) {
    double* q = st + at;
    const double y = q[0] * x + q[5];
    q[5] = q[1] * x - q[3] * y + q[6];
    q[6] = q[2] * x - q[4] * y;
    return y;
  }
  // Coefficients must already be divided by a0. The two delay slots stay untouched, so a redesign
  // while running keeps the filter's history.
  void SetBiquad(int at, double b0, double b1, double b2, double a1, double a2) {
    st[at] = b0;
    st[at + 1] = b1;
    st[at + 2] = b2;
    st[at + 3] = a1;
    st[at + 4] = a2;
  }
  // First-order allpass using two slots, the previous input and the previous output, so a Chain of
  // n stages occupies 2n slots.
  double Allpass(int at, double k, double x) {
    const double y = k * (x - st[at + 1]) + st[at];
    st[at] = x;
    st[at + 1] = y;
    return y;
  }
  double Chain(int at, const double* k, int n, double x) {
    for (int i = 0; i < n; ++i) x = Allpass(at + 2 * i, k[i], x);
    return x;
  }
  // Linear up to 0.9 of the ceiling d, then a tanh knee whose slope also starts at 1, so the join
  // is smooth. With d = 1, e = 0 and v = 1 the result is 0.9 + 0.1 * tanh(1), about 0.976. The e *
  // u * u term makes the curve lopsided and is not limited by the knee. d must not be zero.
  double Shape(int s, double v) const {
    const double d = st[22 + s], e = st[24 + s];
    const double u = v / d;
    const double m = std::fabs(u);
    double sh = m <= 0.9 ? m : 0.9 + 0.1 * std::tanh(10.0 * (m - 0.9));
    if (!(u >= 0.0)) sh = -sh;
    return d * (sh + e * u * u);
  }
  // q picks the oversampling: 0 shapes directly, 1 at twice the rate, 2 at four times. Each call
  // site has its own filter memory through pre, so the stages before and after the gain do not
  // disturb each other.
  double Saturate(int s, bool pre, double v, double q) {
    static const double P[3] = {0.06029739095712437, 0.4125907203610563, 0.7727156537429234};
    static const double Q[3] = {0.21597144456092948, 0.6043586264658363, 0.9238861386532906};
    static const double P2[2] = {0.08143002317661586, 0.7097708001024772};
    static const double Q2[1] = {0.31565984021665966};
    double y;
    if (q < 0.5) {
      y = Shape(s, v);
    } else if (q < 1.5) {
      const int b = Sat2(s, pre);
      // The two allpass chains yield the two interleaved samples of the doubled rate, while each
      // chain still runs once per input sample.
      const double h1 = Chain(b, P, 3, v), h2 = Chain(b + 6, Q, 3, v);
      const double s1 = Shape(s, h1), s2 = Shape(s, h2);
      // The chains are swapped on the way down: what went up through P returns through Q, and the
      // reverse. Both halves then have the same total phase and add in step; without the swap they
      // would partly cancel.
      y = 0.5 * (Chain(b + 12, P, 3, s2) + Chain(b + 18, Q, 3, s1));
    } else {
      const int b = Sat4(s, pre);
      const double h1 = Chain(b, P, 3, v), h2 = Chain(b + 6, Q, 3, v);
      // Each doubled-rate sample is split again by a shorter pair of chains, shaped, and folded
      // back before the outer pair is folded. The eight inner chains need separate slots, b + 24
      // to b + 47.
      const double h11 = Chain(b + 24, P2, 2, h1), h12 = Chain(b + 40, Q2, 1, h1);
      const double s11 = Shape(s, h11), s12 = Shape(s, h12);
      const double r1 = 0.5 * (Chain(b + 28, P2, 2, s12) + Chain(b + 42, Q2, 1, s11));
      const double h21 = Chain(b + 32, P2, 2, h2), h22 = Chain(b + 44, Q2, 1, h2);
      const double s21 = Shape(s, h21), s22 = Shape(s, h22);
      const double r2 = 0.5 * (Chain(b + 36, P2, 2, s22) + Chain(b + 46, Q2, 1, s21));
      y = 0.5 * (Chain(b + 12, P, 3, r2) + Chain(b + 18, Q, 3, r1));
    }
    double& D = st[Dc(s, pre)];
    // The squared term in Shape creates an offset. D follows the output slowly and is subtracted
    // before it is updated, so the offset fades from the result.
    const double z = y - D;
    D = D + z * st[11];
    return z;
  }

  void Sample(double inL, double inR, double sr, double invSr, double* const* out, int n) {
    // 1. Rate coefficients.
    if (sr != st[2]) {
      st[2] = sr;
      const double c[9] = {50.0,
                           125.0,
                           833.3333333333334,
                           37440.52647010185,
                           26516.955653531775,
                           0.17806061944480123,
                           0.19607843137254904,
                           2.857142857142857,
                           31.41592653589793};
      // Turns rates per second into one-pole steps for this sample rate. A rate of 50 means a time
      // constant of 20 ms, or a step of about 0.00104 at 48 kHz.
      for (int i = 0; i < 9; ++i) st[3 + i] = 1.0 - std::exp(-c[i] / sr);
    }
    const double k55 = st[3], k56 = st[4], k57 = st[5], k58 = st[6], k59 = st[7], k60 = st[8], k61 = st[9],
                 k62 = st[10];
    // 2. Smoothing.
    auto follow = [&](int at, double target, double k) { st[at] = st[at] + k * (target - st[at]); };
    follow(276, p[46], k55);
    // The output gain in dB gives back a share p[48] of the input gain: with 6 dB in, a share of 1
    // and p[47] at 0, it settles at -6 dB.
    follow(277, p[47] - p[46] * p[48], k55);
    follow(278, 0.01 * p[44], k55);
    follow(279, p[45], k55);
    follow(280, 0.01 * p[43], k55);
    follow(281, p[50], k56);
    for (int s = 0; s < 2; ++s) {
      const int c = 287 + 10 * s;
      follow(c + 0, Sp(s, 0), k55);
      // Makeup in dB grows as the threshold control drops below 10, scaled by control 2. A
      // threshold of 0 with control 2 at 1 adds 3.95 dB.
      follow(c + 1, Sp(s, 1) + 0.395 * (10.0 - Sp(s, 0)) * Sp(s, 2), k55);
      follow(c + 2, 0.01 * Sp(s, 8), k55);
      follow(c + 3, Sp(s, 9), k56);
      follow(c + 4, Sp(s, 15), k56);
      follow(c + 5, 0.01 * Sp(s, 17), k55);
      follow(c + 6, 0.01 * Sp(s, 18), k55);
      follow(c + 7, 0.01 * Sp(s, 19), k55);
      follow(c + 8, Sp(s, 20), k55);
      follow(c + 9, Sp(s, 14), k56);
    }
    // 3. Switch fade.
    const double m = Clamp(std::floor(p[42] + 0.5), 0.0, 2.0), q = Clamp(std::floor(p[49] + 0.5), 0.0, 2.0);
    const double pa = Clamp(std::floor(p[16] + 0.5), 0.0, 1.0), pb = Clamp(std::floor(p[37] + 0.5), 0.0, 1.0);
    const bool pending = m != st[282] || pa != st[284] || pb != st[285] || q != st[286];
    if (!pending) {
      st[283] = st[283] + k57 * (1.0 - st[283]);
    } else {
      // A changed switch is not applied at once. The output fades down first, and the four latched
      // switches change together once the gain is under 0.002, about 7.5 ms from full level. With
      // nothing pending, the gain then climbs back to 1.
      st[283] = st[283] - k57 * st[283];
      if (st[283] < 0.002) {
        st[282] = m;
        st[284] = pa;
        st[285] = pb;
        st[286] = q;
      }
    }
    // 4. Input stage.
    if (st[276] != st[12]) {
      st[12] = st[276];
      // The power is costly, so it is recomputed just when the glided dB value moves.
      st[14] = std::pow(10.0, st[276] * 0.05);
    }
    const double xa = st[14] * inL, xb = st[14] * inR;
    const bool ms = st[282] >= 2.0;
    // In mode 2 the sections work on mid and side instead of left and right. Halving here lets the
    // output stage restore the channels with a plain sum and difference.
    double sig[2] = {ms ? (xa + xb) * 0.5 : xa, ms ? (xa - xb) * 0.5 : xb};
    const double sectionIn[2] = {sig[0], sig[1]};
    double H = st[279];
    // Negative values are bent to a square law but stay negative: -4 becomes -0.6 dB.
    if (H < 0.0) H = -0.0375 * H * H;
    // 5, 6. Side-chain designs, saturation coefficients, pre saturation, side-chain filters.
    double amount[2], listenSig[2], sc[2];
    for (int s = 0; s < 2; ++s) {
      const int b = Block(s), c = 287 + 10 * s;
      const double hpf = Sp(s, 10), mf = Sp(s, 11), mfg = Sp(s, 12), lpf = Sp(s, 13);
      if (hpf != st[b + 7]) {
        st[b + 7] = hpf;
        const double w = 2.0 * std::numbers::pi * Clamp(hpf, 10.0, 500.0) / sr, sn = std::sin(w),
                     cs = std::cos(w);
        const double alpha = sn * 0.6578947368421053, a0 = 1.0 + alpha;
        // Both high-pass stages share one design. The pair doubles the slope seen by the detector.
        for (int at : {b + 12, b + 19})
          SetBiquad(at, (1.0 + cs) / 2.0 / a0, -(1.0 + cs) / a0, (1.0 + cs) / 2.0 / a0, -2.0 * cs / a0,
                    (1.0 - alpha) / a0);
      }
      if (mf != st[b + 8] || mfg != st[b + 9]) {
        st[b + 8] = mf;
        st[b + 9] = mfg;
        // The 0.45 * sr limit keeps the frequency below half the sample rate, where the design
        // would break down.
        const double f = std::min(Clamp(mf, 150.0, 5000.0), 0.45 * sr);
        const double w = 2.0 * std::numbers::pi * f / sr, sn = std::sin(w), cs = std::cos(w);
        // The exponent dB / 40 gives A, and the peak gain of one stage is A squared. A setting of
        // 12 is therefore 12 dB per stage and 24 dB through both.
        const double A = std::pow(10.0, Clamp(mfg, -12.0, 12.0) * 0.025), alpha = sn * 0.7499625018749063;
        const double a0 = 1.0 + alpha / A;
        for (int at : {b + 26, b + 33})
          SetBiquad(at, (1.0 + alpha * A) / a0, -2.0 * cs / a0, (1.0 - alpha * A) / a0, -2.0 * cs / a0,
                    (1.0 - alpha / A) / a0);
      }
      if (lpf != st[b + 10]) {
        st[b + 10] = lpf;
        // At 44.1 kHz a 20000 Hz setting is designed at 19845 Hz.
        const double f = std::min(Clamp(lpf, 1000.0, 20000.0), 0.45 * sr);
        const double w = 2.0 * std::numbers::pi * f / sr, sn = std::sin(w), cs = std::cos(w);
        const double alpha = sn * 0.7861635220125786, a0 = 1.0 + alpha;
        for (int at : {b + 40, b + 47})
          SetBiquad(at, (1.0 - cs) / 2.0 / a0, (1.0 - cs) / a0, (1.0 - cs) / 2.0 / a0, -2.0 * cs / a0,
                    (1.0 - alpha) / a0);
      }
      const double o = st[c + 6], e = st[c + 7];
      if (o != st[16 + s] || H != st[18 + s]) {
        // The ceiling stays at the H level until o passes 0.12, then falls: o = 0.52 gives
        // 10^-0.5, about 0.316, before the H factor.
        st[22 + s] = std::min(std::pow(10.0, 0.15000000000000002 - 1.25 * o), 1.0) * std::pow(10.0, H * 0.05);
        st[16 + s] = o;
        st[18 + s] = H;
      }
      if (e != st[20 + s]) {
        st[24 + s] = 0.681 * e * e + 0.0111;
        st[20 + s] = e;
      }
      amount[s] = st[c + 4] * st[c + 5];
      if (st[284 + s] == 0.0 && amount[s] > 1e-7) {
        // Saturation ahead of the gain also feeds the side chain below, so it affects the measured
        // level.
        const double z = Saturate(s, true, sig[s], st[286]);
        sig[s] = sig[s] + (z - sig[s]) * amount[s];
      }
      double x = Biquad(b + 12, sig[s]);
      x = Biquad(b + 26, x);
      x = Biquad(b + 40, x);
      // The listen tap is taken after one stage of each filter, while the detector hears two. What
      // is auditioned is a milder version of the detector's filtering.
      listenSig[s] = x;
      x = Biquad(b + 19, x);
      x = Biquad(b + 33, x);
      sc[s] = Biquad(b + 47, x);
    }
    // 7. Detector link.
    double mag[2] = {std::fabs(sc[0]), std::fabs(sc[1])};
    const bool st1 = st[282] == 1.0;
    // Linking feeds the larger magnitude to both sections, so a peak on either side drives both
    // gains.
    if (st1) mag[0] = mag[1] = std::max(mag[0], mag[1]);
    // 8, 9. Detectors, curves, ballistics.
    const int A0 = Block(0), B0 = Block(1);
    // When linked sections agree in settings and detector state, section 1 would reach the same
    // result, so it is copied. Its remembered curve and timing settings are not updated, and are
    // checked again once the sections differ.
    const bool identical = st1 && p[0] == p[21] && st[287] == st[297] && p[7] == p[28] && p[3] == p[24] &&
                           p[4] == p[25] && p[5] == p[26] && p[6] == p[27] && st[A0] == st[B0] &&
                           st[A0 + 1] == st[B0 + 1] && st[A0 + 2] == st[B0 + 2] && st[A0 + 6] == st[B0 + 6];
    for (int s = 0; s < 2; ++s) {
      if (s == 1 && identical) {
        for (int i : {0, 1, 2, 6}) st[B0 + i] = st[A0 + i];
        break;
      }
      const int b = Block(s);
      const double pw = std::pow(mag[s], 0.6465595462728683);
      // The level is smoothed as a power of the magnitude, with separate steps for rising and
      // falling.
      st[b] = st[b] + (pw > st[b] ? k58 : k59) * (pw - st[b]);
      const double sum = st[b] + 1e-30;
      // 30.93 times the exponent 0.6466 is 20, so this undoes the power and gives dB; a steady 1.0
      // reads about 0.23. The tiny 1e-30 keeps the logarithm finite in silence.
      const double L = 30.932959099113475 * (sum > 0.0 ? std::log10(sum) : -600.0) + 0.23410030300759138;
      if (L > st[b + 2])
        st[b + 2] = L;
      else
        st[b + 2] = st[b + 2] + k60 * (L - st[b + 2]);
      // S jumps to each new high and sinks over seconds, giving the release a memory of recent
      // loudness.
      const double S = st[b + 2];
      const double t = st[287 + 10 * s];
      if (t != st[Comp(0, s)]) {
        st[Comp(0, s)] = t;
        // Adds up table steps to interpolate between entries. For t = 2.5 the full steps reach
        // entry 22, then half of the step to entry 23 is added. Outside -20 to 20 the end entries
        // hold.
        double db = kThresholdTaperDb[0];
        for (int kk = -20; kk <= 19; ++kk)
          db += (kThresholdTaperDb[kk + 21] - kThresholdTaperDb[kk + 20]) * Clamp(t - kk, 0.0, 1.0);
        st[Comp(1, s)] = db;
      }
      const double r = Clamp(std::floor(Sp(s, 7) + 0.5), 0.0, 6.0);
      if (r != st[Comp(2, s)]) {
        st[Comp(2, s)] = r;
        const RatioCurve& cv = kRatioCurves[static_cast<int>(r)];
        st[54 + 55 * s] = cv.knotGainDb[0];
        // 55 knots make 54 segments, whose slopes are stored so the lookup below needs no
        // division.
        for (int i = 0; i < 54; ++i)
          st[55 + 55 * s + i] =
              (cv.knotGainDb[i + 1] - cv.knotGainDb[i]) / (kCurveKnotsDb[i + 1] - kCurveKnotsDb[i]);
        st[164 + s] = cv.endSlope;
        for (int i = 0; i < 55; ++i) st[166 + 55 * s + i] = cv.knotGainDb[i];
      }
      const double x = Clamp(L - st[Comp(1, s)], -45.0, 200.0);
      // Finds the last knot not above x. At seg 54 there is no next knot, so width and slope are
      // zero there and endSlope provides the change past 43.
      int seg = 0;
      while (seg < 54 && kCurveKnotsDb[seg + 1] <= x) ++seg;
      const double width = seg < 54 ? kCurveKnotsDb[seg + 1] - kCurveKnotsDb[seg] : 0.0;
      const double slope = seg < 54 ? st[55 + 55 * s + seg] : 0.0;
      double g = st[166 + 55 * s + seg] + slope * Clamp(x - kCurveKnotsDb[seg], 0.0, width) +
                 st[164 + s] * std::max(x - 43.0, 0.0);
      // The curve can reduce gain but not raise it.
      g = std::min(g, 0.0);
      // Ballistics timing.
      const double atk = Sp(s, 3), amod = Sp(s, 4), rel = Sp(s, 5), rmod = Sp(s, 6);
      if (atk != st[Comp(3, s)] || amod != st[Comp(4, s)] || rel != st[Comp(5, s)] ||
          rmod != st[Comp(6, s)] || sr != st[Comp(7, s)]) {
        st[Comp(3, s)] = atk;
        st[Comp(4, s)] = amod;
        st[Comp(5, s)] = rel;
        st[Comp(6, s)] = rmod;
        st[Comp(7, s)] = sr;
        // With amod off, the control snaps to whole positions; with it on, positions between them
        // count.
        const double a = amod > 0.5 ? Clamp(atk, 0.0, 5.0) : std::floor(atk + 0.5);
        const int ka = static_cast<int>(Clamp(std::floor(a), 0.0, 4.0));
        // Interpolating logarithms gives geometric steps: position 2.5 yields the geometric mean
        // of the times at entries 2 and 3.
        st[Comp(8, s)] =
            std::exp(kAttackLnSeconds[ka] + (kAttackLnSeconds[ka + 1] - kAttackLnSeconds[ka]) * (a - ka));
        const double rr = rmod > 0.5 ? Clamp(rel, 0.0, 5.0) : std::floor(rel + 0.5);
        // Above 4.5 the release turns automatic. The table ends at position 4, so r4 is capped
        // there.
        st[Comp(13, s)] = rr > 4.5 ? 1.0 : 0.0;
        const double r4 = std::min(rr, 4.0);
        const int kr = static_cast<int>(Clamp(std::floor(r4), 0.0, 3.0));
        st[Comp(9, s)] = st[Comp(13, s)] != 0.0
                             ? 0.1896636057067123
                             : std::exp(kReleaseLnSeconds[kr] +
                                        (kReleaseLnSeconds[kr + 1] - kReleaseLnSeconds[kr]) * (r4 - kr));
        st[Comp(10, s)] = 999.9999999999999;
        st[Comp(11, s)] = 1.0 - std::exp(-1.0 / (st[Comp(8, s)] * sr));
        st[Comp(12, s)] = 1.0 - std::exp(-1.0 / (std::max(14.5 * st[Comp(8, s)], 0.02) * sr));
      }
      double& E = st[b + 1];
      double& M = st[b + 6];
      const double d = g - E;
      // The two-speed automatic release also needs rmod on; otherwise the automatic position uses
      // the fixed time stored in Comp(9, s).
      const bool autoFree = st[Comp(13, s)] != 0.0 && rmod > 0.5;
      // M remembers E: it follows deeper reduction fairly quickly and recovers over about five
      // seconds. It uses E from before this sample's step, so it must be updated first.
      if (M > E)
        M = M + st[Comp(12, s)] * (E - M);
      else
        M = M + k61 * (E - M);
      // Pulls the release goal 60 percent towards M: with g = 0 and M = -5 the goal is -3, so a
      // sustained reduction lets go in two stages. d was taken earlier, so the choice of attack or
      // release is unaffected.
      if (autoFree && g > M) g = g + 0.6 * (M - g);
      if (d < 0.0) {
        const double u = (L + 8.370794486314356) * 3.333333333333333;
        // Louder levels slow the attack by up to about 1.69 times. Beyond 37 either way the
        // exponential is lost in double rounding, so the end values can be used directly.
        const double f = u > 37.0    ? 1.6943437973224524
                         : u < -37.0 ? 1.0
                                     : 1.0 + 0.6943437973224524 / (1.0 + std::exp(-u));
        const double c = st[Comp(11, s)] / f;
        // The exponent is so small that qq is practically 1 for ordinary d, which makes the step
        // very nearly d * c.
        const double qq = std::pow(std::max(-d, 0.0), 1e-12);
        E = E + d * 0.5 * (c + c * qq);
      } else {
        const double u = (S + 0.9728784576988682) * 1.1912040955252103;
        const double h = u > 37.0    ? 1.6756523275766875
                         : u < -37.0 ? 1.0
                                     : 1.0 + 0.6756523275766875 / (1.0 + std::exp(-u));
        double c;
        if (autoFree) {
          c = k62;
        } else {
          // h lengthens the release by up to about 1.68 times as S rises. E is not positive, so
          // -10 dB of reduction adds a further 1 percent.
          const double z = 1.0 / ((h - h * E / st[Comp(10, s)]) * st[Comp(9, s)] * sr);
          // The series for 1 - exp(-z) to the fifth power. It relies on z being small, meaning a
          // release that lasts many samples: z = 0.1 gives about 0.09516.
          c = z * (1.0 - z * (0.5 - z * (0.16666666666666666 -
                                         z * (0.041666666666666664 - z * 0.008333333333333333))));
        }
        E = E + c * (g - E);
      }
    }
    // 10. Gain stage, post saturation, tone.
    double rw[2];
    for (int s = 0; s < 2; ++s) {
      const int b = Block(s), c = 287 + 10 * s;
      const double bal = st[280];
      // In mid/side mode the balance weakens the reduction of one section only: 0.3 leaves mid at
      // 0.7 and side at 1.
      const double w = ms ? (s == 0 ? Clamp(1.0 - bal, 0.0, 1.0) : Clamp(1.0 + bal, 0.0, 1.0)) : 1.0;
      const double r = w * st[b + 1];
      rw[s] = r;
      // A section weighted to zero loses its makeup as well, so it is not merely boosted.
      const double mk = w > 0.0 ? st[c + 1] : 0.0;
      // 0.11513 is ln(10) / 20, turning dB into a factor; the constant subtracted is a fixed trim
      // of about -0.05 dB.
      const double g = std::exp(0.11512925464970229 * (mk + r) - 0.005549230074115651);
      const double v = sig[s] * g - 6.9e-06 * r;
      // Reset leaves a1 at zero and the design makes it nonzero, so the slot doubles as the flag
      // for designing these two fixed filters.
      if (st[b + 68 + 3] == 0.0) {
        const double w0 = 11.177786661472483 / sr, w1 = 519.3680974914646 / sr;
        const double alpha = 0.8474576271186441 * std::sin(w0), a0 = 1.0 + alpha, cs = std::cos(w0);
        SetBiquad(b + 68, (1.0 + cs) / 2.0 / a0, -(1.0 + cs) / a0, (1.0 + cs) / 2.0 / a0, -2.0 * cs / a0,
                  (1.0 - alpha) / a0);
        const double c1 = std::cos(w1), kk = 1.4728820583510576 * std::sin(w1);
        const double b0 = 2.003338552515774 + 0.0033385525157736406 * c1 + kk;
        SetBiquad(b + 75, 1.0033385525157736 * (2.003338552515774 - 0.0033385525157736406 * c1 + kk) / b0,
                  (0.0066993968973484384 - 4.020053606960444 * c1) / b0,
                  1.0033385525157736 * (2.003338552515774 - 0.0033385525157736406 * c1 - kk) / b0,
                  (-0.006677105031547281 - 4.006677105031548 * c1) / b0,
                  (2.003338552515774 + 0.0033385525157736406 * c1 - kk) / b0);
      }
      const double qv = Biquad(b + 75, Biquad(b + 68, v));
      // Blends towards the processed signal by the mix amount times the section's glided on
      // switch.
      double y = sig[s] + (qv - sig[s]) * st[c + 3] * st[c + 2];
      if (amount[s] > 1e-7) {
        // Runs even when saturation is set to come first, keeping this stage's filters moving; the
        // result is used just when it is set to come after.
        const double z = Saturate(s, false, y, st[286]);
        if (st[284 + s] != 0.0) y = y + (z - y) * amount[s];
      }
      // Tone.
      const double T = st[c + 8];
      // Compares with the last designed value rather than the last sample, so slow glides still
      // add up to a redesign.
      if (std::fabs(T - st[b + 11]) > 0.0005) {
        st[b + 11] = T;
        {
          // Negative T lifts the low shelf and positive T the high one, while the other has A = 1
          // and is flat. T = -10 gives about 5.9 dB of lows, T = 10 about 6.3 dB of highs.
          const double w0 = 520.2477434344697 / sr, A = std::pow(10.0, 0.01485 * std::max(-T, 0.0));
          const double rt = 0.08695652173913038 / A + 0.08695652173913038 * A + 2.0;
          const double kk = std::sqrt(A) * std::sqrt(std::max(rt, 0.0)) * std::sin(w0), cs = std::cos(w0);
          const double a0 = (A + 1.0) + (A - 1.0) * cs + kk;
          SetBiquad(b + 54, A * ((A + 1.0) - (A - 1.0) * cs + kk) / a0,
                    2.0 * A * ((A - 1.0) - (A + 1.0) * cs) / a0, A * ((A + 1.0) - (A - 1.0) * cs - kk) / a0,
                    -2.0 * ((A - 1.0) + (A + 1.0) * cs) / a0, ((A + 1.0) + (A - 1.0) * cs - kk) / a0);
        }
        {
          const double w0 = 2.0 * std::numbers::pi * std::min(4866.0, 0.45 * sr) / sr, cs = std::cos(w0);
          const double A = std::pow(10.0, 0.01575 * std::max(T, 0.0));
          const double rt = 0.36986301369863006 / A + 0.36986301369863006 * A + 2.0;
          const double kk = std::sqrt(A) * std::sqrt(std::max(rt, 0.0)) * std::sin(w0);
          const double a0 = (A + 1.0) - (A - 1.0) * cs + kk;
          SetBiquad(b + 61, A * ((A + 1.0) + (A - 1.0) * cs + kk) / a0,
                    -2.0 * A * ((A - 1.0) + (A + 1.0) * cs) / a0, A * ((A + 1.0) + (A - 1.0) * cs - kk) / a0,
                    2.0 * ((A - 1.0) - (A + 1.0) * cs) / a0, ((A + 1.0) - (A - 1.0) * cs - kk) / a0);
        }
      }
      // The shelves are skipped when T is exactly zero and their four delays are empty, so a
      // remaining tail still plays out.
      if (st[b + 11] != 0.0 || st[b + 59] != 0.0 || st[b + 60] != 0.0 || st[b + 66] != 0.0 ||
          st[b + 67] != 0.0)
        y = Biquad(b + 61, Biquad(b + 54, y));
      sig[s] = y;
    }
    // 11. Output stage.
    const double w = st[278];
    double L, R;
    if (ms) {
      L = sig[0] + w * sig[1];
      R = sig[0] - w * sig[1];
    } else {
      // Width scales the difference: w = 1 returns both sections unchanged and w = 0 gives mono.
      L = (sig[0] + sig[1]) / 2.0 + w * (sig[0] - sig[1]) / 2.0;
      R = (sig[0] + sig[1]) / 2.0 - w * (sig[0] - sig[1]) / 2.0;
    }
    const double la = st[296], lb = st[306], nl = la + lb, kl = 1.0 / std::max(nl, 1.0);
    const bool both = nl > 1.5;
    // One listening section is sent to both outputs. With both on, each keeps its own side at half
    // level, since kl is 0.5.
    const double LL = kl * la * listenSig[0] + kl * lb * (both ? 0.0 : listenSig[1]);
    const double RL = kl * lb * listenSig[1] + kl * la * (both ? 0.0 : listenSig[0]);
    const double lambda = std::min(nl, 1.0);
    L = L + lambda * (LL - L);
    R = R + lambda * (RL - R);
    if (st[277] != st[13]) {
      st[13] = st[277];
      st[15] = std::pow(10.0, st[277] * 0.05);
    }
    L = L * st[283] * st[15];
    R = R * st[283] * st[15];
    // The untouched input is blended in after the switch fade, so at a bypass value of 1 the fades
    // are not heard.
    out[0][n] = L + st[281] * (inL - L);
    out[1][n] = R + st[281] * (inR - R);
    for (int s = 0; s < 2; ++s) {
      const int b = Block(s);
      const double target = std::min(rw[s], 0.0) * st[287 + 10 * s + 3];
      // The meter moves like a damped spring, overshooting by roughly 1 percent. Velocity is
      // updated first and the position uses the new value; swapping them would change the motion.
      // An off section's target glides to 0.
      st[b + 4] =
          st[b + 4] + (174.09982163521627 * (target - st[b + 3]) - 21.375396415024955 * st[b + 4]) * invSr;
      st[b + 3] = st[b + 3] + st[b + 4] * invSr;
      out[2 + s][n] = st[b + 3];
    }
    // 12. Flush.
    st[1] = st[1] + 1.0;
    // Runs once per 64 samples and just for sections whose input is near silent, so decaying tails
    // do not linger as extremely small, slow numbers.
    if (st[1] >= 64.0) {
      st[1] = 0.0;
      for (int s = 0; s < 2; ++s) {
        if (!(std::fabs(sectionIn[s]) < 1e-15)) continue;
        const int b = Block(s);
        auto flush = [&](int at) {
          if (std::fabs(st[at]) < 1e-30) st[at] = 0.0;
        };
        for (int i : {0, 1, 6, 3, 4}) flush(b + i);
        // Only the two delays of each biquad are cleaned; its coefficients must survive.
        for (int q = 0; q < 10; ++q) {
          flush(b + 12 + 7 * q + 5);
          flush(b + 12 + 7 * q + 6);
        }
        for (bool pre : {true, false}) {
          for (int i = 0; i < 24; ++i) flush(Sat2(s, pre) + i);
          for (int i = 0; i < 48; ++i) flush(Sat4(s, pre) + i);
          flush(Dc(s, pre));
        }
      }
    }
  }
};

}  // namespace qm::tessaly::test
