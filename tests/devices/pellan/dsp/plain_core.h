/*
 * Compresses a stereo signal one frame at a time and writes nine outputs per frame: two of audio,
 * then needles, lamps and the reduction. Perform hands each input pair to Frame, which refreshes
 * cached coefficients and targets, glides smoothed values towards them, and runs the signal
 * through clipping, detection, gain reduction, noise, mixing and monitoring. Everything carried
 * from one frame to the next lives in the members, so frames must arrive in order and one object
 * serves one stream. The parameters are public and read anew in every frame; the markers beside
 * the cached values decide what is recomputed.
 */
#pragma once
// A plain, frame-by-frame model of the two-channel compressor kept for the tests: the frame's
// steps written out in order with the standard library's maths, channel 1 and channel 2 spelt
// out one after the other, every cached value behind its own marker. The core must stay within
// rounding of it.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "devices/pellan/dsp/params.h"

namespace qm::pellan::test {

class PlainCore {
 public:
  static constexpr int kNumOutputs = 9;
  Params params;

  void Init() {
    params = Params{};
    Reset();
  }

  // Assigning a new object returns filters, smoothers, noise seed and markers to their
  // initialisers; params is set aside because the assignment overwrites it too. The smoothers then
  // glide from those initial values to the kept settings instead of starting there.
  void Reset() {
    const Params kept = params;
    *this = PlainCore();
    params = kept;
  }

  // out needs kNumOutputs arrays of at least `frames` values, and rate must be above zero because
  // Frame divides by it. Both inputs are read before the frame's outputs are written.
  void Perform(const double* const* in, double* const* out, int frames, double rate) {
    for (int i = 0; i < frames; ++i) Frame(in[0][i], in[1][i], out, i, rate);
  }

 private:
  static constexpr double kTiny = 2.2250738585072014e-308;
  // Turns subnormal numbers into zero, so that a decaying filter or smoother ends at a true 0
  // instead of lingering in tiny values.
  static double Flush(double x) { return std::fabs(x) < kTiny ? 0.0 : x; }
  static double Clamp(double x, double lo, double hi) { return std::min(std::max(x, lo), hi); }
  static double Db(double gainDb) { return std::pow(10.0, gainDb * 0.05); }
  // Unsigned overflow wraps modulo 2^32, and that wrap is part of the sequence; a signed type
  // would make it undefined.
  static std::uint32_t Lcg(std::uint32_t r) { return r * 1664525u + 1013904223u; }

  // The clamped line maps thr from about -37.79 to 11.76 onto 0 to 1, and the quadratic bends it
  // into a level. With refdbfs at -16.5 the ends come out at -34.3 and 13.17.
  static double ThresholdTarget(double thr, double refdbfs) {
    const double n = Clamp(0.020181634712411706 * thr + 0.7626639757820384, 0.0, 1.0);
    return (12.1896 * n + 35.2842) * n - 50.8002 - refdbfs;
  }
  // Interpolates between nine knots over eight equal segments: rat 0.3 gives b = 2.4, so 0.551 +
  // 0.4 * 0.102 = 0.5918. At rat 1, b is 8 and no segment matches; the last knot is returned
  // without reading past the table.
  static double Slope(double rat) {
    static constexpr double kKnots[9] = {0.017, 0.35, 0.551, 0.653, 0.739, 0.79, 0.853, 0.925, 0.982};
    const double b = 8.0 * Clamp(rat, 0.0, 1.0);
    for (int k = 0; k < 8; ++k)
      if (b < k + 1) return kKnots[k] + (b - k) * (kKnots[k + 1] - kKnots[k]);
    return kKnots[8];
  }
  // Linear up to 90 % of clipAmp, then a tanh that joins with the same slope and levels off at
  // clipAmp. With clipAmp 1, an input of 1 gives 0.9 + 0.1 * tanh(1) = 0.976. clipAmp must be
  // positive, so the level constants come before this in a frame.
  double SoftClip(double c) const {
    const double knee = 0.9 * clipAmp, span = clipAmp - knee;
    if (std::fabs(c) <= knee) return c;
    const double sign = c < 0 ? -1.0 : 1.0;
    return sign * (knee + span * std::tanh((std::fabs(c) - knee) / span));
  }
  double GainReduction(double lvl, double thr, double slope) const {
    // The lower bound keeps the division below defined, and a knee of 0 acts as a hard corner. The
    // branches meet at the knee's edge: with w = 2, slope 0.5 and over = 1, both give 0.5.
    const double w = std::max(params.knee, 1e-6), half = w / 2;
    const double over = lvl - thr;
    double gr = 0.0;
    if (over >= half)
      gr = over * slope;
    else if (over > -half)
      gr = slope * (over + half) * (over + half) / (2 * w);
    return std::min(gr, 60.0);
  }
  // Adds square and cube terms relative to refAmp, growing with the reduction: at gr = 20 their
  // factor is 2. The square term also brings a DC offset, which the output stage's filter takes
  // out.
  double Vca(double c, double gr, double g) const {
    const double u = c / refAmp;
    return (c + refAmp * (1 + 0.05 * gr) * (params.thd2 * u * u + params.thd3 * u * u * u)) * g;
  }
  static void Needle(double reading, double dt, double& pos, double& vel) {
    // A reading of -40 lands on 0, 0 on 0.667 and +20 on 1. The needle is a damped spring: quick
    // and overdamped on the way up, slower and underdamped on the way down.
    const double y = Clamp(reading / 60.0 + 2.0 / 3.0, -0.05, 1.1);
    double omega = 19.477874452256717, zeta = 0.625;
    if (y > pos) omega = 43.982297150257104, zeta = 1.15;
    vel = Flush(vel + dt * ((y - pos) * omega * omega - 2 * zeta * omega * vel));
    // Uses the velocity just updated; swapping the two steps would change the motion. At a stop
    // the needle bounces back with a quarter of its speed.
    pos = pos + dt * vel;
    if (pos < -0.03)
      pos = -0.03, vel = -0.25 * vel;
    else if (pos > 1.04)
      pos = 1.04, vel = -0.25 * vel;
  }

  void Frame(double x1, double x2, double* const* out, int i, double rate) {
    const Params& p = params;
    const double mode = std::floor(p.cmode + 0.5);
    const bool split = mode != 0.0;
    const double dt = 1.0 / rate;

    // 2. Sample rate.
    if (rate != lastSampleRate) {
      lastSampleRate = rate;
      smoothCoef = 1 - std::exp(-50 / rate);
      clipHoldLen = std::floor(0.3 * rate);
      scDcPole = std::exp(-94.24777960769379 / rate);
      outDcPole = std::exp(-3.141592653589793 / rate);
      ledCoef = 1 - std::exp(-333.3333333333333 / rate);
      const double w = 565.4866776461628 / rate, c = std::cos(w), s = std::sin(w);
      const double n = 1 / (1 + 0.7071067812 * s);
      hpB0 = (0.5 + 0.5 * c) * n;
      hpB1 = -(1 + c) * n;
      hpA1 = -2 * c * n;
      hpA2 = (1 - 0.7071067812 * s) * n;
      // These coefficients depend on the rate as well, so clearing their markers makes the next
      // step recompute them.
      lastRelRate = lastAttRate = lastGrAttPlus1 = 0;
    }
    // 3. Rate coefficients.
    if (p.relrate != lastRelRate) {
      // The envelope holds power, so relrate is a fall in dB per second: 125 gives a time constant
      // of 4.343 / 125, about 35 ms. attrate follows the same law for the rise.
      lastRelRate = p.relrate;
      relCoef = 1 - std::exp(-1 / ((4.342944819 / p.relrate) * rate));
    }
    if (p.attrate != lastAttRate) {
      lastAttRate = p.attrate;
      attCoef = 1 - std::exp(-(0.23025850930112862 / rate) * p.attrate);
    }
    // The marker holds gratt + 1, so that a gratt of 0 still differs from the cleared marker 0.
    if (p.gratt + 1 != lastGrAttPlus1) {
      lastGrAttPlus1 = p.gratt + 1;
      grAttCoef = p.gratt > 0.001 ? 1 - std::exp(-1 / (p.gratt * 0.001 * rate)) : 1.0;
    }
    // 4. Level constants.
    if (p.refdbfs != lastRefDbfs || p.clipdbu != lastClipDbu) {
      // 3.0103 dB makes up for a sine's mean square lying below its peak. With refdbfs -16.5, a
      // sine peaking there reads -19.51 + 23.51 = 4, which the meters then shift to 0.
      levelOffset = (4 - p.refdbfs) + 3.0103;
      lastRefDbfs = p.refdbfs;
      lastClipDbu = p.clipdbu;
      refAmp = std::pow(10.0, p.refdbfs * 0.05);
      clipAmp = std::pow(10.0, (p.clipdbu + p.refdbfs - 4) * 0.05);
    }
    // 5. Targets; in ST channel 2 takes channel 1's controls.
    if (p.thrL != lastThrL || p.thrR != lastThrR || p.ratL != lastRatL || p.ratR != lastRatR || p.ogL != lastOgL ||
        p.ogR != lastOgR || p.igL != lastIgL || p.igR != lastIgR || p.intrim != lastInTrim ||
        p.outtrim != lastOutTrim || mode != lastCmode || p.refdbfs != lastRefForTargets) {
      lastThrL = p.thrL, lastThrR = p.thrR, lastRatL = p.ratL, lastRatR = p.ratR, lastOgL = p.ogL, lastOgR = p.ogR;
      lastIgL = p.igL, lastIgR = p.igR, lastInTrim = p.intrim, lastOutTrim = p.outtrim, lastCmode = mode;
      lastRefForTargets = p.refdbfs;
      thrTgtL = ThresholdTarget(p.thrL, p.refdbfs);
      thrTgtR = ThresholdTarget(split ? p.thrR : p.thrL, p.refdbfs);
      slopeTgtL = Slope(p.ratL);
      slopeTgtR = Slope(split ? p.ratR : p.ratL);
      outGainTgtL = Db(p.ogL);
      outGainTgtR = Db(split ? p.ogR : p.ogL);
      inGainTgtL = Db(p.igL);
      inGainTgtR = Db(split ? p.igR : p.igL);
      inTrimTgt = Db(p.intrim);
      outTrimTgt = Db(p.outtrim);
    }
    // 6. Smoothing.
    const double k = smoothCoef;
    thrSmL += k * (thrTgtL - thrSmL);
    thrSmR += k * (thrTgtR - thrSmR);
    slopeSmL += k * (slopeTgtL - slopeSmL);
    slopeSmR += k * (slopeTgtR - slopeSmR);
    outGainSmL += k * (outGainTgtL - outGainSmL);
    outGainSmR += k * (outGainTgtR - outGainSmR);
    inGainSmL += k * (inGainTgtL - inGainSmL);
    inGainSmR += k * (inGainTgtR - inGainSmR);
    inTrimSm += k * (inTrimTgt - inTrimSm);
    outTrimSm += k * (outTrimTgt - outTrimSm);
    // Mix and active can glide towards 0, hence the flush.
    mixSmL = Flush(mixSmL + k * (p.mixL * 0.01 - mixSmL));
    mixSmR = Flush(mixSmR + k * ((split ? p.mixR : p.mixL) * 0.01 - mixSmR));
    activeSm = Flush(activeSm + k * (p.active - activeSm));

    // 7. Input stage.
    const double t1 = x1 * inTrimSm, t2 = x2 * inTrimSm;
    // Looks at both channels after the trim but before the mid/side encoding and channel gains; a
    // new over restarts the hold in full.
    if (std::max(std::fabs(t1), std::fabs(t2)) > 1)
      inClipHold = clipHoldLen;
    else
      inClipHold = std::max(inClipHold - 1, 0.0);
    double c1 = t1, c2 = t2;
    // The halving here lets the plain sum and difference at decoding restore the pair: 0.8 and 0.4
    // become 0.6 and 0.2, then 0.8 and 0.4 again.
    if (mode == 2.0) c1 = (t1 + t2) * 0.5, c2 = (t1 - t2) * 0.5;
    c1 = SoftClip(c1 * inGainSmL);
    c2 = SoftClip(c2 * inGainSmR);

    // 8. Side chains.
    const double d1 = Flush(c1 - scDcX1L + scDcPole * scDcY1L);
    scDcX1L = c1, scDcY1L = d1;
    // One coefficient serves the newest and the oldest input because they weigh the same. The
    // filter runs even when switched off, so its history is current when hpL turns on.
    const double h1 = Flush(hpB0 * (d1 + scHpX2L) + hpB1 * scHpX1L - hpA1 * scHpY1L - hpA2 * scHpY2L);
    scHpX2L = scHpX1L, scHpX1L = d1, scHpY2L = scHpY1L, scHpY1L = h1;
    const double s1 = p.hpL > 0.5 ? h1 : d1;
    const double d2 = Flush(c2 - scDcX1R + scDcPole * scDcY1R);
    scDcX1R = c2, scDcY1R = d2;
    const double h2 = Flush(hpB0 * (d2 + scHpX2R) + hpB1 * scHpX1R - hpA1 * scHpY1R - hpA2 * scHpY2R);
    scHpX2R = scHpX1R, scHpX1R = d2, scHpY2R = scHpY1R, scHpY1R = h2;
    const double s2 = (split ? p.hpR : p.hpL) > 0.5 ? h2 : d2;

    // 9. Detectors.
    const double q1 = s1 * s1, q2 = s2 * s2;
    // The floor keeps the logarithms below finite in silence.
    envL = std::max(envL + (q1 > envL ? attCoef : relCoef) * (q1 - envL), 1e-20);
    envR = std::max(envR + (q2 > envR ? attCoef : relCoef) * (q2 - envR), 1e-20);

    // 10. Levels.
    double lvl1, lvl2;
    if (!split) {
      // In ST the louder channel sets both levels, so both get the same reduction and the stereo
      // balance holds.
      lvl1 = lvl2 = 10 * std::log10(std::max(envL, envR)) + levelOffset;
    } else {
      lvl1 = 10 * std::log10(envL) + levelOffset;
      lvl2 = 10 * std::log10(envR) + levelOffset;
    }

    // 11, 12. Gain computer and the rise of the reduction.
    double gr1 = GainReduction(lvl1, thrSmL, slopeSmL);
    double gr2 = (lvl2 == lvl1 && thrSmR == thrSmL && slopeSmR == slopeSmL) ? gr1 : GainReduction(lvl2, thrSmR, slopeSmR);
    // Slows only a growing reduction; a falling one passes at once, its release already shaped by
    // the envelope.
    if (gr1 > grL) gr1 = grL + grAttCoef * (gr1 - grL);
    grL = gr1;
    if (gr2 > grR) gr2 = grR + grAttCoef * (gr2 - grR);
    grR = gr2;

    // 13. VCA.
    const double vca1 = Vca(c1, gr1, Db(-gr1));
    const double vca2 = Vca(c2, gr2, Db(-gr2));

    // 14. Noise: two steps of the generator every sample.
    const double amp =
        p.noiseamt > 0.5 ? std::pow(10.0, (0.4 * (p.noiseamt - 50) + p.refdbfs - 94) * 0.05) * 1.2247448717197393 : 0.0;
    // The generator moves on even with the noise off, so its position depends on the number of
    // frames and not on noiseamt.
    const std::uint32_t r1 = Lcg(noiseSeed), r2 = Lcg(r1);
    noiseSeed = r2;
    // The top 24 bits scale to 0 up to just under 2, so the noise spans -amp to just under amp.
    const double nz1 = amp * ((r1 >> 8) * 0x1.0p-23) - amp;
    const double nz2 = amp * ((r2 >> 8) * 0x1.0p-23) - amp;

    // 15. Output stage.
    const double o1 = SoftClip((c1 * (1 - mixSmL) + vca1 * mixSmL) * outGainSmL * 1.0363 + nz1);
    const double o2 = SoftClip((c2 * (1 - mixSmR) + vca2 * mixSmR) * outGainSmR * 1.0363 + nz2);
    const double z1 = Flush(o1 - outDcX1L + outDcPole * outDcY1L);
    outDcX1L = o1, outDcY1L = z1;
    const double z2 = Flush(o2 - outDcX1R + outDcPole * outDcY1R);
    outDcX1R = o2, outDcY1R = z2;

    // 16. Decode and bypass.
    double p1 = z1, p2 = z2;
    if (mode == 2.0) p1 = z1 + z2, p2 = z1 - z2;
    // Blends from the untrimmed input, so at activeSm = 0 the input passes unchanged; the output
    // trim below fades to 1 likewise.
    const double b1 = x1 + activeSm * (p1 - x1), b2 = x2 + activeSm * (p2 - x2);

    // 17. Monitor matrix and output trim.
    const double m = std::floor(p.monsel + 0.5);
    double w00 = 1, w01 = 0, w10 = 0, w11 = 1;
    if (m == 0)
      w00 = 1, w01 = 0, w10 = 1, w11 = 0;
    else if (m == 1)
      w00 = w01 = w10 = w11 = 0.5;
    else if (m == 3)
      w00 = 0, w01 = 1, w10 = 0, w11 = 1;
    mon00 = Flush(mon00 + smoothCoef * (w00 - mon00));
    mon01 = Flush(mon01 + smoothCoef * (w01 - mon01));
    mon10 = Flush(mon10 + smoothCoef * (w10 - mon10));
    mon11 = Flush(mon11 + smoothCoef * (w11 - mon11));
    const double trim = 1 + activeSm * (outTrimSm - 1);
    const double a0 = (mon00 * b1 + mon01 * b2) * trim, a1 = (mon10 * b1 + mon11 * b2) * trim;
    out[0][i] = a0;
    out[1][i] = a1;

    // 18. Output clip lamp.
    if (std::max(std::fabs(a0), std::fabs(a1)) > 1)
      outClipHold = clipHoldLen;
    else
      outClipHold = std::max(outClipHold - 1, 0.0);

    // 19. Output meters.
    outMsL = std::max(outMsL + relCoef * (z1 * z1 - outMsL), 1e-20);
    outMsR = std::max(outMsR + relCoef * (z2 * z2 - outMsR), 1e-20);

    // 20, 21. Needles.
    double r1n, r2n;
    if (p.metersel > 1.5) {
      r1n = -gr1, r2n = -gr2;
    } else if (p.metersel > 0.5) {
      r1n = 10 * std::log10(outMsL) + levelOffset - 4, r2n = 10 * std::log10(outMsR) + levelOffset - 4;
    } else {
      r1n = 10 * std::log10(envL) + levelOffset - 4, r2n = 10 * std::log10(envR) + levelOffset - 4;
    }
    Needle(r1n, dt, needlePosL, needleVelL);
    Needle(r2n, dt, needlePosR, needleVelR);

    // 22. Threshold lamps.
    ledL = Flush(ledL + ledCoef * ((thrSmL < lvl1 ? 1.0 : 0.0) - ledL));
    ledR = Flush(ledR + ledCoef * ((lvl2 > thrSmR ? 1.0 : 0.0) - ledR));

    // 23. Monitor outputs.
    out[2][i] = needlePosL;
    out[3][i] = needlePosR;
    out[4][i] = ledL;
    out[5][i] = ledR;
    out[6][i] = std::max(gr2, gr1);
    out[7][i] = inClipHold > 0 ? 1.0 : 0.0;
    out[8][i] = outClipHold > 0 ? 1.0 : 0.0;
  }

  std::uint32_t noiseSeed = 1;
  double thrSmL = 0, thrSmR = 0, slopeSmL = 0.75, slopeSmR = 0.75, outGainSmL = 1, outGainSmR = 1;
  double inGainSmL = 1, inGainSmR = 1, mixSmL = 1, mixSmR = 1, activeSm = 1;
  double scDcX1L = 0, scDcY1L = 0, scDcX1R = 0, scDcY1R = 0;
  double scHpX1L = 0, scHpX2L = 0, scHpY1L = 0, scHpY2L = 0, scHpX1R = 0, scHpX2R = 0, scHpY1R = 0, scHpY2R = 0;
  double envL = 1e-10, envR = 1e-10, outMsL = 1e-10, outMsR = 1e-10;
  double outDcX1L = 0, outDcY1L = 0, outDcX1R = 0, outDcY1R = 0;
  double ledL = 0, ledR = 0, grL = 0, grR = 0;
  double needlePosL = 0, needleVelL = 0, needlePosR = 0, needleVelR = 0;
  double mon00 = 1, mon01 = 0, mon10 = 0, mon11 = 1;
  double inTrimSm = 1, outTrimSm = 1, inClipHold = 0, outClipHold = 0;
  // A rate of 0 matches no usable rate, so the first frame computes everything that depends on it.
  double lastSampleRate = 0, smoothCoef = 0, clipHoldLen = 0, scDcPole = 0, outDcPole = 0, ledCoef = 0;
  double hpB0 = 0, hpB1 = 0, hpA1 = 0, hpA2 = 0;
  double lastRelRate = 0, relCoef = 0, lastAttRate = 0, attCoef = 0, lastGrAttPlus1 = 0, grAttCoef = 0;
  double lastRefDbfs = 0, lastClipDbu = 0, levelOffset = 0, refAmp = 0, clipAmp = 0;
  double lastThrL = 0, lastThrR = 0, lastRatL = 0, lastRatR = 0, lastOgL = 0, lastOgR = 0, lastIgL = 0, lastIgR = 0;
  // 9 is none of the modes handled, so the first frame computes the targets even if the other
  // controls equal their markers.
  double lastInTrim = 0, lastOutTrim = 0, lastCmode = 9, lastRefForTargets = 0;
  double thrTgtL = 0, thrTgtR = 0, slopeTgtL = 0, slopeTgtR = 0, outGainTgtL = 1, outGainTgtR = 1;
  double inGainTgtL = 1, inGainTgtR = 1, inTrimTgt = 1, outTrimTgt = 1;
};

}  // namespace qm::pellan::test
