/*
 * Computes the compressor one frame at a time from a public set of parameters. Each frame glides
 * the controls, encodes to mid/side if that mode is active and splits each channel into two
 * sub-samples. For each sub-sample both strips pass through input stage, detector, gain computer,
 * total reduction and gain stage, one stage for the pair before the next begins, because the
 * detector and image links mix the strips between stages. The gain computer is a feedback loop
 * that starts from the reduction of the previous sub-sample. The sub-samples are then joined,
 * decoded and written with the meters.
 */
#pragma once
// The compressor's audio path written out plainly, one strip and one step after another with the
// standard library's functions and no caching beyond what the device itself caches: the yardstick
// that the optimised core must match to rounding. It shares only the parameter work (the strip
// derivation and the rate constants, filter designs included) with the core.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "devices/corvin/dsp/params.h"
#include "devices/corvin/dsp/rate_constants.h"
#include "devices/corvin/dsp/strip_settings.h"

namespace qm::corvin::reference {

// Parameters may change between calls to Perform and are read afresh on each frame. Gains, mix and
// switch blends reach the sound through glides, while timing and curve settings take effect at
// once.
class ReferenceCore {
 public:
  static constexpr int kNumOutputs = 5;
  Params params;

  void Init() {
    params = Params{};
    Reset();
  }
  // Replaces the whole object, so filters, meters, stereo mode and the noise seed return to their
  // starting values. The parameters are saved first because the assignment overwrites them.
  void Reset() {
    const Params keep = params;
    *this = ReferenceCore{};
    params = keep;
  }

  // Outputs 0 and 1 are audio, 2 and 3 the reduction of each strip in dB, 4 the distortion in
  // percent. A count of zero or below writes nothing and changes no state.
  void Perform(const double* const* inputs, double* const* outputs, int frames, double sampleRate) {
    for (int n = 0; n < frames; ++n) Frame(inputs[0][n], inputs[1][n], outputs, n, sampleRate);
  }

 private:
  struct Strip {
    // Derivation cache.
    StripKnobs key = kNoStripKnobs;
    StripSettings s{};
    // Smoothers.
    double inputGain = 0.87046, outputGain = 0.87046, mix = 1.0;
    // Blend amounts that glide towards the strip's switch settings.
    double off = 0, audioHp = 0, dist2 = 0, dist3 = 0, detHp = 0, bandEmph = 0, link = 0, british = 0;
    // Input stage.
    double hp1x1 = 0, hp1y1 = 0, hp2x1 = 0, hp2x2 = 0, hp2y1 = 0, hp2y2 = 0;
    double audio = 0, ceilingResidual = 0;
    // Detector.
    double dhx1 = 0, dhy1 = 0, bex1 = 0, bex2 = 0, bey1 = 0, bey2 = 0;
    double held = 0, holdCount = 0, peak = 0, meanSquare = 0;
    double q1 = 0, rippleHigh = 0, rippleLow1 = 0, rippleLow2 = 0, quietCount = 0;
    // The held level is never negative, so -1 forces the conversion to dB on the first sub-sample.
    double cachedHeld = -1.0, cachedHeldDb = 0.0;
    double heldDb = 0, levelDb = 0, detectorDb = 0;
    // Gain computer.
    double r = 0, t = 0, rpk = 0, releaseCount = 0, margin = 0, memory = 0;
    bool fastRelease = false;
    // Gain stage.
    double slowFollower = 0, rmsDb = 0, meterHold = 0, audioPeak = 0, clipFlag = 0, residualMean = 0;
    // Smoothed powers of residual and output and their product, from which Frame derives the
    // distortion figure.
    double sqq = 0, soq = 0, soo = 0, total = 0;
    // Decimator and DC blocker.
    std::array<double, 4> dec1x{}, dec1y{}, dec2x{}, dec2y{};
    std::array<double, 4> int1x{}, int1y{}, int2x{}, int2y{};
    double dcx1 = 0, dcy1 = 0;
  };

  static constexpr std::array<double, 4> kPath1{0.053662356131, 0.372559234556, 0.693291544753, 0.894143716584};
  static constexpr std::array<double, 4> kPath2{0.193588001098, 0.546969637228, 0.806908825733, 0.965920222665};

  // Four first-order allpass sections in series; each passes its output on as the next one's
  // input, and x1 and y1 hold one past value per section.
  static double Chain(double x, const std::array<double, 4>& a, std::array<double, 4>& x1, std::array<double, 4>& y1) {
    for (int i = 0; i < 4; ++i) {
      const double y = x1[i] + a[i] * (x - y1[i]);
      x1[i] = x;
      y1[i] = y;
      x = y;
    }
    return x;
  }
  // Moves y by a fixed share of the remaining distance. The snap makes it land exactly, so that
  // tests such as b != 0.0 switch off and a full fade to dry leaves no wet remainder.
  static double Glide(double& y, double target, double share) {
    y = y + share * (target - y);
    if (std::fabs(y - target) < 1e-12) y = target;
    return y;
  }
  // Turns a decaying state into a true zero, which also lets the gain computer take its shortcut
  // for no reduction.
  static double Flush(double x) { return std::fabs(x) < 1e-12 ? 0.0 : x; }
  static double Clamp01(double x) { return std::clamp(x, 0.0, 1.0); }
  static double Sign(double x) { return x > 0.0 ? 1.0 : (x < 0.0 ? -1.0 : 0.0); }
  // The small offset makes silence read as -180 dB instead of minus infinity.
  static double LevelDb(double x) { return x + 1e-9 > 0.0 ? 20.0 * std::log10(x + 1e-9) : -600.0; }
  // A congruential generator that wraps at 32 bits. Both strips share it, so the order of the
  // calls decides which strip gets which value.
  std::uint32_t Noise() { return seed = seed * 1664525u + 1013904223u; }

  // The static curve f(o) and its slope, with the British alternative.
  static void Curve(const StripSettings& s, double o, double& f, double& slope) {
    // The curve is joined from a quadratic knee, a stretch of steadily growing slope and a
    // straight line. Value and slope agree at each joint, which the Newton steps in GainComputer
    // rely on.
    const ReductionCurve::Shape& k = s.curve.shape();
    if (o <= 0.0) {
      f = 0.0, slope = 0.0;
    } else if (o < k.kneeWidthDb) {
      f = (k.kneeEndSlope / 2.0) * o * o / k.kneeWidthDb, slope = k.kneeEndSlope * o / k.kneeWidthDb;
    } else {
      const double d = o - k.kneeWidthDb, span = (k.finalSlope - k.kneeEndSlope) / k.slopeGrowth;
      if (d < span) {
        f = k.kneeWidthDb * k.kneeEndSlope / 2.0 + (k.kneeEndSlope + k.slopeGrowth * d / 2.0) * d;
        slope = k.kneeEndSlope + k.slopeGrowth * d;
      } else {
        f = k.kneeWidthDb * k.kneeEndSlope / 2.0 + (k.kneeEndSlope + k.slopeGrowth * span / 2.0) * span +
            k.finalSlope * (d - span);
        slope = k.finalSlope;
      }
    }
    f *= k.scale, slope *= k.scale;
    if (!s.curve.british()) return;
    // Adding the offset back undoes the subtraction made by the caller, so the British threshold
    // is compared with the level itself.
    const double ob = o + k.offsetDb - s.curve.britishThresholdDb();
    double b = 0.0, bs = 0.0;
    if (ob <= 0.0) {
    } else if (ob < 1.0) {
      b = 19.0 / 2.0 * ob * ob, bs = 19.0 * ob;
    } else {
      // A slope of 19 inside the feedback loop gives 20:1, since the output then rises by 1/(1 +
      // 19). For ob = 3 the reduction is 19 * 2 + 9.5 = 47.5 dB.
      b = 19.0 * (ob - 1.0) + 19.0 / 2.0, bs = 19.0;
    }
    // The stronger curve wins and brings its own slope along.
    if (b > f) f = b, slope = bs;
  }

  void InputStage(Strip& k, double sub, double noise) {
    const double x = sub * headroom * k.inputGain + noise;
    // The ceiling is 92, or 64 with dist2 fully on and 34 with dist3. Up to 97% of it the signal
    // passes unchanged; above, tanh bends it towards the ceiling without a corner.
    const double c = 92.0 - 28.0 * k.dist2 - 58.0 * k.dist3, knee = 0.97 * c;
    double y = x;
    if (std::fabs(x) > knee) y = Sign(x) * (knee + (c - knee) * std::tanh((std::fabs(x) - knee) / (c - knee)));
    k.ceilingResidual = y - x;
    const auto& h1 = rate.audioHighPass1;
    const auto& h2 = rate.audioHighPass2;
    const double y1 = h1.b[0] * (y - k.hp1x1) - h1.a[1] * k.hp1y1;
    const double y2 = h2.b[0] * (y1 - 2.0 * k.hp2x1 + k.hp2x2) - h2.a[1] * k.hp2y1 - h2.a[2] * k.hp2y2;
    k.hp1x1 = y, k.hp1y1 = y1;
    k.hp2x2 = k.hp2x1, k.hp2x1 = y1, k.hp2y2 = k.hp2y1, k.hp2y1 = y2;
    // Both high-pass sections run even when audioHp is 0, so their states are current when the
    // blend starts to move.
    k.audio = y + k.audioHp * (y2 - y);
  }

  void Detector(Strip& k, double a1, double a2, double sideDb) {
    const double g = rate.g;
    const double m = (a1 + a2) * 0.5;
    // Link at 1 replaces the strip's own signal by the mean of both, so both input stages must
    // have run before either detector.
    double d = k.audio + k.link * (m - k.audio);
    const auto& hp = rate.detectorHighPass;
    const double yh = hp.b[0] * (d - k.dhx1) - hp.a[1] * k.dhy1;
    k.dhx1 = d, k.dhy1 = yh;
    d = d + k.detHp * (yh - d);
    const auto& be = rate.bandEmphasis;
    const double ye = be.b[0] * d + be.b[1] * k.bex1 + be.b[2] * k.bex2 - be.a[1] * k.bey1 - be.a[2] * k.bey2;
    k.bex2 = k.bex1, k.bex1 = d, k.bey2 = k.bey1, k.bey1 = ye;
    d = d + k.bandEmph * (0.6926279294373633 * ye - d);
    const double r = std::fabs(d);

    // Uses the held level from before this sub-sample's update. The floor and the cap of 100 keep
    // the quotient bounded when sound starts from silence. The filtered result is the ripple that
    // GainStage adds to the reduction.
    const double q = std::min(r / std::max(k.held, 1e-5), 100.0);
    k.rippleHigh = q - k.q1 + std::exp(-188.49555921538757 * g) * k.rippleHigh;
    k.q1 = q;
    const double lp = 1.0 - std::exp(-628.3185307179587 * g);
    k.rippleLow1 = k.rippleLow1 + lp * (k.rippleHigh - k.rippleLow1);
    k.rippleLow2 = k.rippleLow2 + lp * (k.rippleLow1 - k.rippleLow2);
    k.meanSquare = k.meanSquare + (1.0 - std::exp(-250.0 * g)) * (d * d - k.meanSquare);
    k.peak = std::max(k.peak * std::exp(-83.333333 * g), r);

    // Rises at once, then holds for 12 ms before decaying: 1152 sub-samples at a sub-sample rate
    // of 96000. A peak within 3% of the held level restarts the wait.
    if (r >= k.held) {
      k.held = r, k.holdCount = 0.0;
    } else if (r > 0.97 * k.held) {
      k.holdCount = 0.0;
    } else {
      k.holdCount += 1.0;
      if (k.holdCount > 0.012 * rate.subSampleRate) k.held *= std::exp(-250.0 * g);
    }
    double level = r;
    if (k.s.opto) {
      const double rms = 2.0 * k.meanSquare > 0.0 ? std::sqrt(2.0 * k.meanSquare) : 0.0;
      const auto log10Or = [](double x) { return x > 0.0 ? std::log10(x) : -15.0; };
      // The geometric mean of peak and scaled RMS. The factor 2 under the root makes a steady
      // sine's RMS equal its peak, so a sine of peak 1 reads about 1.
      level = std::pow(10.0, 0.5 * log10Or(k.peak + 1e-9) + 0.5 * log10Or(rms + 1e-9));
    }
    if (k.held != k.cachedHeld) k.cachedHeldDb = LevelDb(k.held), k.cachedHeld = k.held;
    k.heldDb = k.cachedHeldDb;
    k.levelDb = level != k.held ? LevelDb(level) : k.heldDb;
    k.detectorDb = k.levelDb - k.t + k.s.gridOffsetDb - sideDb;
    k.quietCount = r < 0.1 * k.held ? k.quietCount + 1.0 : 0.0;
  }

  // Returns the new R, unjoined.
  double GainComputer(Strip& k, double sideDb) {
    const StripSettings& s = k.s;
    const double g = rate.g, rp = k.r, K = s.curve.offsetDb(), C = k.detectorDb;
    // Overshoot of the held peak, as opposed to ol below, which uses the momentary detector level.
    const double oh = k.heldDb - k.t - sideDb - rp - K;
    double e_, e_slope;
    Curve(s, oh, e_, e_slope);
    const double ol = C - rp - K;
    double F, Fs;
    Curve(s, ol, F, Fs);
    k.fastRelease = false;
    const bool attack = rp < F;
    double e;
    if (attack) {
      e = s.attackGrowth;
      const double ex = std::max(oh - 14.0, 0.0) * s.overshootFactor;
      // Overshoot beyond 14 dB shortens the attack: an ex of 20 makes it ten times faster. Opto
      // mode replaces this on the next line, where a gap of 25 dB between F and rp doubles the
      // speed.
      if (ex > 0.0) e = std::exp(g / (s.attackSeconds * std::pow(10.0, -0.05 * ex)));
      if (s.opto) e = std::exp(g / (s.attackSeconds / (1.0 + 0.04 * (F - rp))));
    } else {
      double tau = s.releaseSeconds;
      e = s.releaseGrowth;
      const bool near = rp > k.rpk - k.margin;
      // The signal has clearly dropped while R is still near its last peak: either the held level
      // asks for over 0.5 dB less, or the input stayed below a tenth of it for 1.2 ms.
      const bool over = near && (e_ < rp - 0.5 || k.quietCount > 0.0012 * rate.subSampleRate);
      if (s.opto) {
        tau = (0.88 + 0.5 * k.memory) * s.memorySeconds;
        e = std::exp(g / tau);
        if (tau > 0.002 && over) tau = 0.002, e = std::exp(500.0 * g);
        // Halving comes after the 2 ms limit, so a shortened British opto release runs at 1 ms.
        if (s.britishMode) tau *= 0.5, e = std::exp(g / tau);
      } else if (!over) {
        // R can exceed its own last peak only when the image link has raised it to the other
        // strip's value; after 3 ms without a new peak that excess is let go quickly.
        if (rp > k.rpk && k.holdCount > 0.003 * rate.subSampleRate) {
          if (tau > 0.003) tau = 0.003, e = std::exp(333.33333 * g);
        } else if (k.releaseCount < s.releaseHoldSubSamples) {
          // A time constant of 1000 seconds practically freezes R during the release hold.
          tau = 1000.0, e = std::exp(0.001 * g);
        }
      } else {
        k.fastRelease = true;
        if (tau > 0.002) tau = 0.002, e = std::exp(500.0 * g);
      }
    }
    double r = 0.0;
    if (!(rp == 0.0 && F == 0.0)) {
      const double S = attack ? std::min(F / std::max(ol, 0.25), Fs) : Fs;
      // Feedback speeds up the loop as the slope grows, and X slows the step to offset part of
      // that: a slope of 3 gives 4^0.8, about 3.03.
      const double X = S != 0.0 ? std::pow(1.0 + S, 0.8) : 1.0;
      const double Z = (e - 1.0) / X;
      const double U = (rp + Z * F) / (1.0 + Z);
      // The solution lies between the old R and U, the step taken with F held fixed. The clamp
      // keeps Newton from leaving that span at a bend of the curve.
      const double lo = attack ? rp : U, hi = attack ? U : rp;
      double x = rp;
      for (int step = 0; step < 4; ++step) {
        double f, fs;
        Curve(s, C - x - K, f, fs);
        // Newton step for x(1 + Z) = rp + Z f(C - x - K), where R feeds back into its own target.
        // With rp = 0, Z = 0.1 and f = 3o at o = 10, it lands on 3 / 1.4 = 2.14 at once, while U
        // would be 2.73.
        const double next = std::clamp(x - (x * (1.0 + Z) - rp - Z * f) / (1.0 + Z + Z * fs), lo, hi);
        if (next == x) break;
        x = next;
      }
      r = std::max(x, 0.0);
    }
    // Once R is more than 3 dB below its peak, it may fall only by the limit per sub-sample,
    // unless the fast release was chosen.
    if (!k.fastRelease && rp < k.rpk - 3.0) r = std::max(r, rp - s.releaseSlopeLimitDb);
    if (rp <= r) {
      k.rpk = r, k.releaseCount = 0.0;
    } else {
      k.releaseCount += 1.0;
    }
    // Slow reduction T, from the new unjoined R.
    const double rl = s.releaseKnob;
    const double c = s.opto ? 1.0 - std::exp(-g / (0.315 + 0.5625 * k.memory + rl * rl * (0.01015 + 0.018125 * k.memory)))
                            : 1.0 - std::exp(-2.380952380952381 * g);
    const double factor = s.slowBase + s.slowDepth * Clamp01((k.heldDb - 26.0) / 8.0) * s.slowScale;
    const double P = std::max(factor, 0.0) * r;
    // T falls by at most 9.6 dB per second and rises only while the target F exceeds half of R;
    // otherwise it waits, so a pause does not charge it.
    if (k.t >= P) {
      k.t = k.t - std::min((k.t - P) * c, 9.6 * g);
    } else if (F > 0.5 * rp) {
      const double v = std::max(k.heldDb - K - 20.0, 0.0) / 2.0;
      const double u = (1.0 - std::exp(-2.0 * g)) * (v == 0.0 ? 1.0 : std::pow(10.0, 0.05 * v));
      k.t = k.t + std::min(u, 0.5) * (P - k.t);
    }
    k.margin = s.marginScale * Clamp01(k.rpk / 6.0);
    const double mt = Clamp01(r / 15.0);
    // Memory approaches r / 15, limited to 1, with 2 seconds up and 12 down. Long heavy reduction
    // thereby lengthens the opto release.
    k.memory = k.memory + (k.memory < mt ? 1.0 - std::exp(-0.5 * g) : 1.0 - std::exp(-0.083333333 * g)) * (mt - k.memory);
    return r;
  }

  // Must follow the image link's joining of R, which it reads from k.r.
  void TotalReduction(Strip& k) {
    const double g = rate.g, b = k.british;
    k.slowFollower = k.slowFollower + (1.0 - std::exp(-40.0 * g)) * (k.r - k.slowFollower);
    double h = 0.0;
    if (b != 0.0) {
      const double x = k.levelDb - (k.s.curve.britishThresholdDb() + 8.0);
      // A smooth hinge: 0.25 dB at x = 0 and nearly 0.25 dB per dB far above, weighted by b.
      h = (x + std::sqrt(x * x + 4.0)) * b * 0.125;
    }
    double G = k.r + k.t + h + 0.5 * b * std::max(k.r - k.slowFollower, 0.0);
    const double rms = 2.0 * k.meanSquare > 0.0 ? std::sqrt(2.0 * k.meanSquare) : 0.0;
    const double rho = LevelDb(rms);
    const double c = rho > k.rmsDb ? 1.0 - std::exp(-20.0 / rate.sampleRate) : 1.0 - std::exp(-3.3333333 / rate.sampleRate);
    k.rmsDb = k.rmsDb + c * (rho - k.rmsDb);
    const double q = (std::sqrt((k.rmsDb - 25.0) * (k.rmsDb - 25.0) + 16.0) + (k.rmsDb - 25.0)) * k.s.levelReductionFactor * 0.165;
    // The level-dependent relief takes away at most half of the reduction, and the total never
    // goes negative.
    k.total = std::max(G - std::min(q, G / 2.0), 0.0);
  }

  // Unequal limits: straight from -15 to 13.2, then bending towards -16.25 and 14.2.
  static double ClipA(double a) {
    if (a > 13.2) return 13.2 + 1.0 * std::tanh((a - 13.2) / 1.0);
    if (a < -15.0) return -15.0 - 1.25 * std::tanh((-a - 15.0) / 1.25);
    return a;
  }

  // Returns the strip's sub-sample result after the mix.
  double GainStage(Strip& k, double dry, double noise, bool first) {
    const StripSettings& s = k.s;
    const double g = rate.g, e = k.audio, b = k.british, d2 = k.dist2, d3 = k.dist3;
    k.audioPeak = std::max(k.audioPeak * std::exp(-50.0 * g), std::fabs(e));
    const double gz = k.total * (1.0 + (0.12 - 0.012 * std::min(s.releaseKnob, 5.0)) * k.rippleLow2);
    const double gain = gz == 0.0 ? 1.0 : std::exp(-gz * 0.1151292546497023);
    const double y = gain * e;
    const double yc = std::clamp(y, -25.0, 25.0), gc = std::min(gz, 30.0);
    // Until y is added further down, a holds only the harmonics. The limited factors yc and gc
    // stop these products from growing without bound.
    double a = (std::min(gc, 12.0) * 1e-4 + 3.25e-4 - 1.625e-4 * b) * y * yc;
    if (b != 0.0) {
      const double u = y / (1.0 + 0.0069 * y * y), wb = s.harmonicWeight;
      a += 0.0016 * wb * b * (u * u * y - 0.35 * y * u) + 0.0009599999999999999 * wb * b * gc * y * u -
           5.9999999999999995e-05 * wb * b * gc * y * u * u;
    }
    if (gz > 0.0) {
      const double D = s.distortionBase + d2 * (s.distortion2Amount - s.distortionBase) +
                       d3 * (s.distortion3Amount - s.distortionBase);
      if (D != 0.0) {
        const double N = s.distortionKnee + d3 * (s.distortionKnee3 - s.distortionKnee);
        const double w = e / std::max(k.audioPeak, 1e-5);
        // Above the knee N the added distortion fades with further reduction, by a factor e per 9
        // dB, or per 6 dB with dist3 fully on.
        const double f = gz > N ? std::exp(-std::max(gz - N, 0.0) / (9.0 - 3.0 * d3)) : 1.0;
        a -= (w * w - 0.5) * std::pow(gz, 0.45) * 0.0013 * D * y * f;
      }
    }
    // From here z collects what the stage adds to the signal. Each later change to a must also go
    // into z, or the distortion meter misses it.
    double z = gain * k.ceilingResidual + a;
    a = a + y;
    if (d2 != 0.0 || d3 != 0.0) {
      const double hY = Clamp01(gz / 2.0), P = 1.0 / (1.0 + k.audioPeak * k.audioPeak * 0.006944444444444444);
      const double ec = std::clamp(e, -60.0, 60.0), ea = std::min(std::fabs(e), 60.0), gzr = Clamp01(gz / 12.0);
      const double t = -yc * yc * d2 * 3.15e-4 * a + d3 * 5.011e-4 * hY * P * a * ec * ea -
                       yc * (d3 * 0.015313 + d2 * 0.003694) * gzr * a + ec * (d3 * 0.002098 + d2 * 0.003544) * hY * P * a +
                       (d2 * 2.61e-4 + d3 * 9e-4) * a * yc;
      a += t, z += t;
      // The cubic below turns back at about 10.79, so v is limited just before that point and
      // larger inputs cannot come out smaller.
      const double v = std::clamp(a, -10.78, 10.78);
      double c = v - 0.002865 * v * v * v;
      const double th = 5.445 * (1.0 - 0.002 * Sign(c));
      if (std::fabs(c) > th) c = Sign(c) * (th + 0.1 * std::tanh((std::fabs(c) - th) / 0.1));
      const double change = (c - a) * d3;
      a += change, z += change;
    }
    const double ac = std::clamp(a, -25.0, 25.0);
    // With ac limited to 25 this takes off at most 15.75% of a; an unlimited cube would flip the
    // sign beyond about 63.
    const double t3 = -2.52e-4 * a * ac * ac;
    a += t3, z += t3;
    const double clipped = ClipA(a);
    z += clipped - a;
    a = clipped;
    const double og = k.outputGain, o = og * a, ob = ClipA(o);
    // Set when the signal before clipping exceeds a limit by 12%. It decays with 0.15 s, so it
    // stays above the 0.5 tested in Frame for about 104 ms.
    k.clipFlag = (o > 14.2 * 1.12 || o < -16.25 * 1.12) ? 1.0 : k.clipFlag * std::exp(-6.6666667 * g);
    const double ho = ob + noise;
    if (first) {
      const double rz = og * z + (ob - o);
      k.residualMean = k.residualMean + (1.0 - std::exp(-20.0 * g)) * (rz - k.residualMean);
      const double q = rz - k.residualMean, c = 1.0 - std::exp(-12.5 * g);
      k.sqq = k.sqq + c * (q * q - k.sqq);
      k.soq = k.soq + c * (ho * q - k.soq);
      k.soo = k.soo + c * (ho * ho - k.soo);
    }
    // Dividing by headroom undoes the scaling of InputStage. The dry part is the interpolated
    // sub-sample, so it goes through the same filters as the wet part.
    return dry + k.mix * (ho / headroom - dry);
  }

  void Frame(double inLeft, double inRight, double* const* outputs, int n, double sampleRate) {
    const Params& p = params;
    // Has to come before rate is replaced below, since both tests compare with the old rate, and
    // the headroom glide already needs paramShare.
    if (sampleRate != rate.sampleRate) {
      paramShare = 1.0 - std::exp(-50.0 / sampleRate);
      switchShare = 1.0 - std::exp(-125.0 / sampleRate);
    }
    if (p.p_hr != headroomParam) {
      headroomTarget = std::pow(10.0, 0.05 * std::clamp(p.p_hr, 4.0, 28.0) + 0.3);
      headroomParam = p.p_hr;
    }
    Glide(headroom, headroomTarget, paramShare);
    if (sampleRate != rate.sampleRate) rate = RateConstants::For(sampleRate);

    const bool linked = p.p_lnk > 0.5;
    const StripKnobs knobs[2] = {
        {p.p_atk, p.p_audio, p.p_brit, p.p_byp, p.p_det, p.p_in, p.p_j11, p.p_out, p.p_power, p.p_ratio, p.p_rel,
         sampleRate},
        linked ? StripKnobs{p.p_atk, p.p_audio, p.p_brit, p.p_byp, p.p_det, p.p_in, p.p_j11, p.p_out, p.p_power,
                            p.p_ratio, p.p_rel, sampleRate}
               : StripKnobs{p.p_atk_r, p.p_audio_r, p.p_brit_r, p.p_byp_r, p.p_det_r, p.p_in_r, p.p_j11, p.p_out_r,
                            p.p_power, p.p_ratio_r, p.p_rel_r, sampleRate}};
    const double mixPercent[2] = {p.p_mix, linked ? p.p_mix : p.p_mix_r};
    for (int i = 0; i < 2; ++i) {
      Strip& k = strips[i];
      // Settings are derived again only when a knob or the rate differs. While linked, strip 2
      // gets strip 1's knobs and so the same settings.
      if (!(knobs[i] == k.key)) k.s = DeriveStripSettings(knobs[i]), k.key = knobs[i];
      const StripSettings& s = k.s;
      Glide(k.inputGain, s.inputGain, paramShare);
      Glide(k.outputGain, s.outputGain, paramShare);
      Glide(k.mix, std::clamp(mixPercent[i], 0.0, 100.0) * 0.01, paramShare);
      Glide(k.off, s.off, switchShare);
      Glide(k.audioHp, s.audioHighPass, switchShare);
      Glide(k.dist2, s.distortion2, switchShare);
      Glide(k.dist3, s.distortion3, switchShare);
      Glide(k.detHp, s.detectorHighPass, switchShare);
      Glide(k.bandEmph, s.bandEmphasis, switchShare);
      Glide(k.link, s.detectorLink, switchShare);
      Glide(k.british, s.british, switchShare);
    }

    // Side offset and the stereo-mode switch.
    sideOffset = sideOffset + 5e-4 * (std::clamp(p.p_sth, -10.0, 10.0) * (midSide ? 1.0 : 0.0) - sideOffset);
    const bool requested = p.p_ms > 0.5;
    const double step = 66.666667 / sampleRate;
    // The mode changes only when the ramp has reached 0. At 48 kHz the step is 1/720, or 15 ms
    // each way. A request withdrawn during the fade just lets the ramp climb back.
    if (requested == midSide) {
      ramp = std::min(ramp + step, 1.0);
    } else {
      ramp = ramp - step;
      if (ramp <= 0.0) ramp = 0.0, midSide = requested;
    }
    const double enc[2] = {midSide ? (inLeft + inRight) * 0.70710678 : inLeft,
                           midSide ? (inLeft - inRight) * 0.70710678 : inRight};

    double sub[2][2];  // [sub-sample][strip]
    for (int i = 0; i < 2; ++i) {
      Strip& k = strips[i];
      // The tiny constant keeps the recursive filters out of subnormal numbers during silence.
      sub[0][i] = Chain(enc[i] + 1e-25, kPath1, k.int1x, k.int1y);
      sub[1][i] = Chain(enc[i] + 1e-25, kPath2, k.int2x, k.int2y);
    }
    const bool imageLink = p.p_ilink > 0.5;
    const double side[2] = {0.0, sideOffset};
    double wet[2][2];
    for (int j = 0; j < 2; ++j) {
      for (int i = 0; i < 2; ++i) InputStage(strips[i], sub[j][i], static_cast<double>(Noise() >> 8) * 1.5020370483398437e-12 - 1.26e-5);
      for (int i = 0; i < 2; ++i) Detector(strips[i], strips[0].audio, strips[1].audio, side[i]);
      double r[2];
      for (int i = 0; i < 2; ++i) r[i] = GainComputer(strips[i], side[i]);
      // Both strips continue from the larger R, which becomes rp on the next sub-sample. The
      // totals are joined again below because slow reduction and level relief still differ per
      // strip.
      if (imageLink) r[0] = r[1] = std::max(r[0], r[1]);
      for (int i = 0; i < 2; ++i) strips[i].r = r[i];
      for (int i = 0; i < 2; ++i) TotalReduction(strips[i]);
      if (imageLink) strips[0].total = strips[1].total = std::max(strips[0].total, strips[1].total);
      for (int i = 0; i < 2; ++i) {
        Strip& k = strips[i];
        k.meterHold = std::max(std::exp(-16.666667 * rate.g) * k.meterHold, k.total);
      }
      double noise[2];
      for (double& v : noise) v = static_cast<double>(Noise() >> 8) * 2.9921531677246094e-12 - 2.51e-5;
      for (int i = 0; i < 2; ++i) wet[j][i] = GainStage(strips[i], sub[j][i], noise[i], j == 0);
    }

    double wetOut[2], dryOut[2];
    const double W = p.p_power > 0.5 ? 1.0 : 0.0;
    double distortion = 0.0;
    for (int i = 0; i < 2; ++i) {
      Strip& k = strips[i];
      // The paths are swapped against the interpolator, so each sub-sample passes both.
      // Unprocessed strips thus give the input through an allpass, with its level unchanged at all
      // frequencies.
      const double joined = 0.5 * (Chain(wet[1][i], kPath1, k.dec1x, k.dec1y) + Chain(wet[0][i], kPath2, k.dec2x, k.dec2y));
      const double y = joined - k.dcx1 + (1.0 - 12.566370614359172 / sampleRate) * k.dcy1;
      k.dcx1 = joined, k.dcy1 = y;
      wetOut[i] = y * (1.0 - k.off);
      dryOut[i] = enc[i] * k.off;

      // Subtracting the part of the residual that follows the output leaves only what is not a
      // plain gain change. The quotient is a power ratio: 0.0001 reads as 1%.
      double v = (k.sqq - k.soq * k.soq / (1e-6 + k.soo)) / (1e-6 + k.soo);
      if (v < 0.0) v = 0.0;
      const double d = (v > 0.0 && k.soo >= 0.01) ? 100.0 * std::sqrt(v) : 0.0;
      distortion = std::max(distortion, std::max(k.clipFlag > 0.5 ? 100.0 : 0.0, d) * (1.0 - k.off));
      outputs[2 + i][n] = W * k.meterHold;

      k.r = Flush(k.r), k.t = Flush(k.t), k.memory = Flush(k.memory);
      k.slowFollower = Flush(k.slowFollower), k.meterHold = Flush(k.meterHold), k.clipFlag = Flush(k.clipFlag);
    }
    double left[2], right[2];  // wet, dry
    for (int w = 0; w < 2; ++w) {
      const double* x = w == 0 ? wetOut : dryOut;
      left[w] = midSide ? (x[0] + x[1]) * 0.70710678 : x[0];
      right[w] = midSide ? (x[0] - x[1]) * 0.70710678 : x[1];
    }
    // The ramp scales only the wet signal. The dry part is encoded and decoded within the same
    // frame, so a bypassed strip pair has no gap when the mode changes.
    outputs[0][n] = ramp * left[0] + left[1];
    outputs[1][n] = ramp * right[0] + right[1];
    outputs[4][n] = W * std::min(distortion, 100.0);
  }

  RateConstants rate;
  // The impossible headroomParam makes the first frame compute the target from the parameter.
  double headroom = 12.59, headroomTarget = 12.59, headroomParam = -1e9;
  double paramShare = 0, switchShare = 0;
  std::uint32_t seed = 1;
  bool midSide = false;
  // Starting at 0 makes the wet signal fade in after a reset.
  double ramp = 0.0, sideOffset = 0.0;
  Strip strips[2];
};

}  // namespace qm::corvin::reference
