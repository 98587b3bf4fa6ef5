#include "devices/pellan/dsp/core.h"

#include <algorithm>
#include <cmath>

#include "framework/dsp/fast_math.h"

namespace qm::pellan {

namespace {

constexpr double kSmallestNormal = 2.2250738585072014e-308;
constexpr double kOutputGain = 1.0363;  // a fixed +0.31 dB
constexpr double kEnvelopeFloor = 1e-20;
constexpr double kInvLn10 = 0.43429448190325182765;
constexpr double kDbToNepers = 0.11512925464970229;  // ln(10) / 20

// The compression curve: the share of the overshoot taken off, at knob eighths 0..8.
constexpr double kSlopeKnots[9] = {0.017, 0.35, 0.551, 0.653, 0.739, 0.79, 0.853, 0.925, 0.982};

using dsp::Stereo;

double Flushed(double x) { return std::fabs(x) < kSmallestNormal ? 0.0 : x; }
Stereo Flushed(Stereo x) { return dsp::SelectGreater(kSmallestNormal, dsp::Abs(x), 0.0, x); }
double Glide(double value, double target, double k) { return value + k * (target - value); }
Stereo Glide(Stereo value, Stereo target, double k) { return value + k * (target - value); }
// A glide whose next step leaves it where it is stays there for as long as its target holds:
// it has reached its target, or come within the last rounding step of it.
bool Rests(double value, double target, double k) { return Glide(value, target, k) == value; }
bool RestsFlushed(double value, double target, double k) { return Flushed(Glide(value, target, k)) == value; }
double Db20(double db) { return std::pow(10.0, db * 0.05); }

double ThresholdDbu(double knob, double refDbfs) {
  const double n = std::clamp(0.020181634712411706 * knob + 0.7626639757820384, 0.0, 1.0);
  return (12.1896 * n + 35.2842) * n - 50.8002 - refDbfs;
}

double CompressionSlope(double knob) {
  const double b = 8.0 * std::clamp(knob, 0.0, 1.0);
  if (b >= 8.0) return kSlopeKnots[8];
  const int k = static_cast<int>(b);
  return kSlopeKnots[k] + (b - k) * (kSlopeKnots[k + 1] - kSlopeKnots[k]);
}

// Linear up to 0.9 of the clip level, then bending with tanh towards it.
double SoftClip(double c, double clipAmp) {
  const double knee = 0.9 * clipAmp;
  const double magnitude = std::fabs(c);
  if (magnitude <= knee) return c;
  const double span = clipAmp - knee;
  const double bent = knee + span * dsp::Tanh((magnitude - knee) / span);
  return c < 0.0 ? -bent : bent;
}

// Both channels with one comparison while they stay below the knee.
Stereo SoftClip(Stereo c, double clipAmp) {
  const auto belowKnee = dsp::Abs(c).v <= Stereo(0.9 * clipAmp).v;
  if (belowKnee[0] && belowKnee[1]) return c;
  return Stereo(SoftClip(c[0], clipAmp), SoftClip(c[1], clipAmp));
}

// Gain reduction in dB for a level `over` dB above the threshold, with a soft knee of width w.
double GainReduction(double over, double slope, double width) {
  const double half = width / 2.0;
  double gr = 0.0;
  if (over >= half) {
    gr = over * slope;
  } else if (over > -half) {
    gr = slope * (over + half) * (over + half) / (2.0 * width);
  }
  return std::min(gr, 60.0);
}

std::uint32_t LcgStep(std::uint32_t r) { return r * 1664525u + 1013904223u; }

}  // namespace

void Core::Init() {
  params = Params{};
  Reset();
}

void Core::Reset() {
  for (Channel& c : mCh) {
    c = Channel{};
    c.slopeSm = 0.75;
    c.outGainSm = c.inGainSm = c.mixSm = 1.0;
    c.env = c.outMs = 1e-10;
    c.outGainTgt = c.inGainTgt = 1.0;
  }
  mK = Coefficients{};
  mActiveSm = mInTrimSm = mOutTrimSm = 1.0;
  mInTrimTgt = mOutTrimTgt = 1.0;
  mLastInTrim = mLastOutTrim = 0.0;
  mMon[0] = 1.0, mMon[1] = 0.0, mMon[2] = 0.0, mMon[3] = 1.0;
  mInClipHold = mOutClipHold = 0.0;
  mLastCmode = 9.0;
  mLastRefForTargets = 0.0;
  mNoiseSeed = 1;
}

void Core::UpdateRate(double sampleRate) {
  if (sampleRate == mK.lastSampleRate) return;
  mK.lastSampleRate = sampleRate;
  mK.smoothCoef = 1.0 - std::exp(-50.0 / sampleRate);
  mK.clipHoldLen = std::floor(0.3 * sampleRate);
  mK.scDcPole = std::exp(-94.24777960769379 / sampleRate);
  mK.outDcPole = std::exp(-3.141592653589793 / sampleRate);
  mK.ledCoef = 1.0 - std::exp(-333.3333333333333 / sampleRate);
  // Side-chain high-pass, 90 Hz, Q 0.7071067812.
  const double w = 565.4866776461628 / sampleRate, c = std::cos(w), s = std::sin(w);
  const double n = 1.0 / (1.0 + 0.7071067812 * s);
  mK.hpB0 = (0.5 + 0.5 * c) * n;
  mK.hpB1 = -(1.0 + c) * n;
  mK.hpA1 = -2.0 * c * n;
  mK.hpA2 = (1.0 - 0.7071067812 * s) * n;
  mK.lastRelRate = mK.lastAttRate = mK.lastGrAttPlus1 = 0.0;
}

void Core::UpdateTimeConstants(double sampleRate) {
  const Params& p = params;
  if (p.relrate != mK.lastRelRate) {
    mK.lastRelRate = p.relrate;
    mK.relCoef = 1.0 - std::exp(-1.0 / ((4.342944819 / p.relrate) * sampleRate));
  }
  if (p.attrate != mK.lastAttRate) {
    mK.lastAttRate = p.attrate;
    mK.attCoef = 1.0 - std::exp(-(0.23025850930112862 / sampleRate) * p.attrate);
  }
  if (p.gratt + 1.0 != mK.lastGrAttPlus1) {
    mK.lastGrAttPlus1 = p.gratt + 1.0;
    mK.grAttCoef = p.gratt > 0.001 ? 1.0 - std::exp(-1.0 / (p.gratt * 0.001 * sampleRate)) : 1.0;
  }
}

void Core::UpdateLevels() {
  const Params& p = params;
  if (p.refdbfs == mK.lastRefDbfs && p.clipdbu == mK.lastClipDbu) return;
  mK.levelOffset = (4.0 - p.refdbfs) + 3.0103;
  mK.lastRefDbfs = p.refdbfs;
  mK.lastClipDbu = p.clipdbu;
  mK.refAmp = Db20(p.refdbfs);
  mK.clipAmp = Db20(p.clipdbu + p.refdbfs - 4.0);
}

void Core::UpdateTargets(int mode) {
  const Params& p = params;
  Channel& l = mCh[0];
  Channel& r = mCh[1];
  const double cmode = mode;
  if (p.thrL == l.lastThr && p.thrR == r.lastThr && p.ratL == l.lastRat && p.ratR == r.lastRat && p.ogL == l.lastOg &&
      p.ogR == r.lastOg && p.igL == l.lastIg && p.igR == r.lastIg && p.intrim == mLastInTrim &&
      p.outtrim == mLastOutTrim && cmode == mLastCmode && p.refdbfs == mLastRefForTargets) {
    return;
  }
  l.lastThr = p.thrL, r.lastThr = p.thrR, l.lastRat = p.ratL, r.lastRat = p.ratR;
  l.lastOg = p.ogL, r.lastOg = p.ogR, l.lastIg = p.igL, r.lastIg = p.igR;
  mLastInTrim = p.intrim, mLastOutTrim = p.outtrim, mLastCmode = cmode, mLastRefForTargets = p.refdbfs;
  // Linked stereo: channel 2 takes every control from the left-hand knobs.
  const bool linked = mode == 0;
  l.thrTgt = ThresholdDbu(p.thrL, p.refdbfs);
  r.thrTgt = ThresholdDbu(linked ? p.thrL : p.thrR, p.refdbfs);
  l.slopeTgt = CompressionSlope(p.ratL);
  r.slopeTgt = CompressionSlope(linked ? p.ratL : p.ratR);
  l.outGainTgt = Db20(p.ogL);
  r.outGainTgt = Db20(linked ? p.ogL : p.ogR);
  l.inGainTgt = Db20(p.igL);
  r.inGainTgt = Db20(linked ? p.igL : p.igR);
  mInTrimTgt = Db20(p.intrim);
  mOutTrimTgt = Db20(p.outtrim);
}

Core::CallSettings Core::SettingsForCall() const {
  const Params& p = params;
  CallSettings set{};
  set.mode = static_cast<int>(std::floor(p.cmode + 0.5));
  set.linked = set.mode == 0;
  set.midSide = set.mode == 2;
  set.highPass[0] = p.hpL > 0.5;
  set.highPass[1] = (set.linked ? p.hpL : p.hpR) > 0.5;
  set.needleSource = p.metersel > 1.5 ? 2 : p.metersel > 0.5 ? 1 : 0;
  set.kneeWidth = std::max(p.knee, 1e-6);
  // At 50 the noise peak is 94 dB below the reference level; each unit adds 0.4 dB.
  set.noiseAmp = p.noiseamt > 0.5 ? Db20(0.4 * (p.noiseamt - 50.0) + p.refdbfs - 94.0) * 1.2247448717197393 : 0.0;
  set.inverseRefAmp = 1.0 / mK.refAmp;
  set.period = 1.0 / mK.lastSampleRate;
  // Monitor weights 00, 01, 10, 11 for left, mono, stereo and right.
  const double m = std::floor(p.monsel + 0.5);
  const double left[4] = {1.0, 0.0, 1.0, 0.0}, mono[4] = {0.5, 0.5, 0.5, 0.5}, right[4] = {0.0, 1.0, 0.0, 1.0},
               stereo[4] = {1.0, 0.0, 0.0, 1.0};
  const double* target = m == 0.0 ? left : m == 1.0 ? mono : m == 3.0 ? right : stereo;
  std::copy(target, target + 4, set.monitorTarget);
  return set;
}

// Each chunk runs in five passes, each over every frame of the chunk before the next begins, so
// that the work of neighbouring frames overlaps instead of waiting for one long chain per frame.
// Every value takes the same steps in the same order as frame by frame; each glide moves once per
// frame, in the pass that uses it. Each pass keeps its state in locals while it runs.

// Pass 1: input trim and gain, input stage, clip lamp, side chain and detector.
void Core::RunFrontEnd(const double* in1, const double* in2, int n, const CallSettings& set) {
  const double k = mK.smoothCoef, clipAmp = mK.clipAmp, holdLength = mK.clipHoldLen;
  Channel& l = mCh[0];
  Channel& r = mCh[1];
  // Resting glides are skipped: their steps would change nothing.
  const bool resting = Rests(l.inGainSm, l.inGainTgt, k) && Rests(r.inGainSm, r.inGainTgt, k) &&
                       Rests(mInTrimSm, mInTrimTgt, k);
  const Stereo inGainTarget(l.inGainTgt, r.inGainTgt), dcPole(mK.scDcPole);
  const Stereo b0(mK.hpB0), b1(mK.hpB1), a1(mK.hpA1), a2(mK.hpA2);
  const Stereo highPass(set.highPass[0] ? 1.0 : 0.0, set.highPass[1] ? 1.0 : 0.0);
  const Stereo attack(mK.attCoef), release(mK.relCoef);
  Stereo inGain(l.inGainSm, r.inGainSm), dcX1(l.scDcX1, r.scDcX1), dcY1(l.scDcY1, r.scDcY1);
  Stereo hpX1(l.scHpX1, r.scHpX1), hpX2(l.scHpX2, r.scHpX2), hpY1(l.scHpY1, r.scHpY1), hpY2(l.scHpY2, r.scHpY2);
  Stereo env(l.env, r.env);
  double trim = mInTrimSm, clipHold = mInClipHold;
  for (int f = 0; f < n; ++f) {
    if (!resting) {
      inGain = Glide(inGain, inGainTarget, k);
      trim = Glide(trim, mInTrimTgt, k);
    }
    const double t1 = in1[f] * trim, t2 = in2[f] * trim;
    clipHold = std::max(std::fabs(t1), std::fabs(t2)) > 1.0 ? holdLength : std::max(clipHold - 1.0, 0.0);
    mChunk.inClip[f] = clipHold > 0.0 ? 1.0 : 0.0;
    const Stereo c = SoftClip((set.midSide ? Stereo(t1 + t2, t1 - t2) * 0.5 : Stereo(t1, t2)) * inGain, clipAmp);
    const Stereo d = Flushed(c - dcX1 + dcPole * dcY1);
    dcX1 = c, dcY1 = d;
    const Stereo h = Flushed(b0 * (d + hpX2) + b1 * hpX1 - a1 * hpY1 - a2 * hpY2);
    hpX2 = hpX1, hpX1 = d, hpY2 = hpY1, hpY1 = h;
    const Stereo s = dsp::SelectGreater(highPass, 0.5, h, d);
    const Stereo q = s * s;
    env = env + dsp::SelectGreater(q, env, attack, release) * (q - env);
    env = dsp::Max(kEnvelopeFloor, env);
    mChunk.c[f] = c;
    mChunk.env[f] = env;
  }
  l.inGainSm = inGain[0], r.inGainSm = inGain[1], mInTrimSm = trim, mInClipHold = clipHold;
  l.scDcX1 = dcX1[0], r.scDcX1 = dcX1[1], l.scDcY1 = dcY1[0], r.scDcY1 = dcY1[1];
  l.scHpX1 = hpX1[0], r.scHpX1 = hpX1[1], l.scHpX2 = hpX2[0], r.scHpX2 = hpX2[1];
  l.scHpY1 = hpY1[0], r.scHpY1 = hpY1[1], l.scHpY2 = hpY2[0], r.scHpY2 = hpY2[1];
  l.env = env[0], r.env = env[1];
}

// Pass 2: the detector levels in dBu (linked stereo reads the louder channel), and the input
// readings of the needles when they show them. No frame depends on another here, so linked
// stereo takes the logarithms of two frames at once.
void Core::RunLevels(int n, const CallSettings& set) {
  const double offset = mK.levelOffset;
  if (set.linked) {
    for (int f = 0; f < n; f += 2) {
      const int g = std::min(f + 1, n - 1);
      const Stereo& e1 = mChunk.env[f];
      const Stereo& e2 = mChunk.env[g];
      const Stereo louder(std::max(e1[0], e1[1]), std::max(e2[0], e2[1]));
      const Stereo level = 10.0 * (dsp::LogNormal(louder) * kInvLn10) + offset;
      mChunk.level[f] = level[0];
      mChunk.level[g] = level[1];
    }
    if (set.needleSource != 0) return;
  }
  for (int f = 0; f < n; ++f) {
    const Stereo own = 10.0 * (dsp::LogNormal(mChunk.env[f]) * kInvLn10);
    if (!set.linked) mChunk.level[f] = own + offset;
    mChunk.inputReading[f] = own + offset - 4.0;
  }
}

// Pass 3: threshold and slope glides, the gain computer, the rise of the reduction and the lamps.
void Core::RunGainComputer(double* const* outputs, int offset, int n, const CallSettings& set) {
  const double k = mK.smoothCoef, width = set.kneeWidth, riseCoef = mK.grAttCoef, ledCoef = mK.ledCoef;
  Channel& l = mCh[0];
  Channel& r = mCh[1];
  const bool resting = Rests(l.thrSm, l.thrTgt, k) && Rests(r.thrSm, r.thrTgt, k) && Rests(l.slopeSm, l.slopeTgt, k) &&
                       Rests(r.slopeSm, r.slopeTgt, k);
  const Stereo thrTarget(l.thrTgt, r.thrTgt), slopeTarget(l.slopeTgt, r.slopeTgt);
  Stereo thr(l.thrSm, r.thrSm), slope(l.slopeSm, r.slopeSm);
  double grL = l.gr, grR = r.gr, ledL = l.led, ledR = r.led;
  double* lampL = outputs[4] + offset;
  double* lampR = outputs[5] + offset;
  double* reduction = outputs[6] + offset;
  for (int f = 0; f < n; ++f) {
    if (!resting) {
      thr = Glide(thr, thrTarget, k);
      slope = Glide(slope, slopeTarget, k);
    }
    const double lvl1 = mChunk.level[f][0], lvl2 = mChunk.level[f][1];
    double gr1 = GainReduction(lvl1 - thr[0], slope[0], width);
    double gr2 = (lvl2 == lvl1 && thr[1] == thr[0] && slope[1] == slope[0])
                     ? gr1
                     : GainReduction(lvl2 - thr[1], slope[1], width);
    if (gr1 > grL) gr1 = grL + riseCoef * (gr1 - grL);
    grL = gr1;
    if (gr2 > grR) gr2 = grR + riseCoef * (gr2 - grR);
    grR = gr2;
    mChunk.gr[f] = Stereo(gr1, gr2);
    reduction[f] = std::max(gr2, gr1);
    // The lamps light while the detector is above the threshold, before the knee.
    ledL = Flushed(ledL + ledCoef * ((thr[0] < lvl1 ? 1.0 : 0.0) - ledL));
    ledR = Flushed(ledR + ledCoef * ((lvl2 > thr[1] ? 1.0 : 0.0) - ledR));
    lampL[f] = ledL;
    lampR[f] = ledR;
  }
  l.thrSm = thr[0], r.thrSm = thr[1], l.slopeSm = slope[0], r.slopeSm = slope[1];
  l.gr = grL, r.gr = grR, l.led = ledL, r.led = ledR;
}

// Pass 4: VCA, noise, output stage, decode, bypass, monitor matrix and trim.
void Core::RunBackEnd(const double* in1, const double* in2, double* const* outputs, int offset, int n,
                      const CallSettings& set) {
  const Params& p = params;
  const double k = mK.smoothCoef, amp = set.noiseAmp, clipAmp = mK.clipAmp;
  Channel& l = mCh[0];
  Channel& r = mCh[1];
  const Stereo mixTarget(p.mixL * 0.01, (set.linked ? p.mixL : p.mixR) * 0.01);
  const Stereo outGainTarget(l.outGainTgt, r.outGainTgt);
  // The monitor weights as two columns: what each output takes from channel 1 and from channel 2.
  const Stereo fromFirstTarget(set.monitorTarget[0], set.monitorTarget[2]);
  const Stereo fromSecondTarget(set.monitorTarget[1], set.monitorTarget[3]);
  const bool resting = Rests(mOutTrimSm, mOutTrimTgt, k) && RestsFlushed(mActiveSm, p.active, k) &&
                       Rests(l.outGainSm, l.outGainTgt, k) && RestsFlushed(l.mixSm, mixTarget[0], k) &&
                       Rests(r.outGainSm, r.outGainTgt, k) && RestsFlushed(r.mixSm, mixTarget[1], k) &&
                       RestsFlushed(mMon[0], fromFirstTarget[0], k) && RestsFlushed(mMon[1], fromSecondTarget[0], k) &&
                       RestsFlushed(mMon[2], fromFirstTarget[1], k) && RestsFlushed(mMon[3], fromSecondTarget[1], k);
  const Stereo thd2(p.thd2), thd3(p.thd3), refAmp(mK.refAmp), inverseRefAmp(set.inverseRefAmp), dcPole(mK.outDcPole);
  Stereo outGain(l.outGainSm, r.outGainSm), mix(l.mixSm, r.mixSm);
  Stereo dcX1(l.outDcX1, r.outDcX1), dcY1(l.outDcY1, r.outDcY1);
  Stereo fromFirst(mMon[0], mMon[2]), fromSecond(mMon[1], mMon[3]);
  double outTrim = mOutTrimSm, active = mActiveSm;
  std::uint32_t seed = mNoiseSeed;
  double* out1 = outputs[0] + offset;
  double* out2 = outputs[1] + offset;
  for (int f = 0; f < n; ++f) {
    if (!resting) {
      outGain = Glide(outGain, outGainTarget, k);
      mix = Flushed(Glide(mix, mixTarget, k));
      outTrim = Glide(outTrim, mOutTrimTgt, k);
      active = Flushed(Glide(active, p.active, k));
      fromFirst = Flushed(Glide(fromFirst, fromFirstTarget, k));
      fromSecond = Flushed(Glide(fromSecond, fromSecondTarget, k));
    }
    const Stereo gr = mChunk.gr[f];
    const Stereo gain = dsp::ExpFinite(-gr * kDbToNepers);
    const std::uint32_t r1 = LcgStep(seed), r2 = LcgStep(r1);
    seed = r2;
    const Stereo noise =
        amp * (Stereo(static_cast<double>(r1 >> 8), static_cast<double>(r2 >> 8)) * 1.1920928955078125e-07) - amp;

    // The VCA's distortion is scaled to the reference level and grows with the reduction.
    const Stereo c = mChunk.c[f];
    const Stereo u = c * inverseRefAmp;
    const Stereo vca = (c + refAmp * (1.0 + 0.05 * gr) * (thd2 * u * u + thd3 * u * u * u)) * gain;
    const Stereo o = SoftClip((c * (1.0 - mix) + vca * mix) * outGain * kOutputGain + noise, clipAmp);
    const Stereo z = Flushed(o - dcX1 + dcPole * dcY1);
    dcX1 = o, dcY1 = z;
    mChunk.out[f] = z;

    // Decode, bypass crossfade to the untrimmed input, monitor matrix and output trim.
    const Stereo x(in1[f], in2[f]);
    const Stereo decoded = set.midSide ? Stereo(z[0] + z[1], z[0] - z[1]) : z;
    const Stereo q = x + active * (decoded - x);
    const double trim = 1.0 + active * (outTrim - 1.0);
    const Stereo out = (fromFirst * q[0] + fromSecond * q[1]) * trim;
    out1[f] = out[0];
    out2[f] = out[1];
    mChunk.outPeak[f] = std::max(std::fabs(out[0]), std::fabs(out[1]));
  }
  l.outGainSm = outGain[0], r.outGainSm = outGain[1], l.mixSm = mix[0], r.mixSm = mix[1];
  l.outDcX1 = dcX1[0], r.outDcX1 = dcX1[1], l.outDcY1 = dcY1[0], r.outDcY1 = dcY1[1];
  mMon[0] = fromFirst[0], mMon[1] = fromSecond[0], mMon[2] = fromFirst[1], mMon[3] = fromSecond[1];
  mOutTrimSm = outTrim, mActiveSm = active, mNoiseSeed = seed;
}

// Pass 5: clip lamps, output mean squares, needle readings and the needles' movement with
// their end stops.
void Core::RunMeters(double* const* outputs, int offset, int n, const CallSettings& set) {
  Channel& l = mCh[0];
  Channel& r = mCh[1];
  const double dt = set.period, holdLength = mK.clipHoldLen;
  const Stereo release(mK.relCoef);
  // Rising: 7 Hz, over-damped; falling: 3.1 Hz, under-damped. The damping terms are 2 zeta omega.
  constexpr double kRiseOmega = 43.982297150257104, kFallOmega = 19.477874452256717;
  constexpr double kRiseDamping = 2.0 * 1.15 * kRiseOmega, kFallDamping = 2.0 * 0.625 * kFallOmega;
  Stereo outMs(l.outMs, r.outMs), pos(l.needlePos, r.needlePos), vel(l.needleVel, r.needleVel);
  double clipHold = mOutClipHold;
  double* needleL = outputs[2] + offset;
  double* needleR = outputs[3] + offset;
  double* inClipLamp = outputs[7] + offset;
  double* outClipLamp = outputs[8] + offset;
  for (int f = 0; f < n; ++f) {
    inClipLamp[f] = mChunk.inClip[f];
    clipHold = mChunk.outPeak[f] > 1.0 ? holdLength : std::max(clipHold - 1.0, 0.0);
    outClipLamp[f] = clipHold > 0.0 ? 1.0 : 0.0;
    const Stereo z = mChunk.out[f];
    outMs = dsp::Max(kEnvelopeFloor, outMs + release * (z * z - outMs));
    const Stereo reading =
        set.needleSource == 2   ? -mChunk.gr[f]
        : set.needleSource == 1 ? Stereo(10.0 * dsp::Log10(outMs[0]) + mK.levelOffset - 4.0,
                                         10.0 * dsp::Log10(outMs[1]) + mK.levelOffset - 4.0)
                                : mChunk.inputReading[f];
    const Stereo y = dsp::Min(1.1, dsp::Max(-0.05, reading / 60.0 + 2.0 / 3.0));
    const Stereo omega = dsp::SelectGreater(y, pos, kRiseOmega, kFallOmega);
    const Stereo damping = dsp::SelectGreater(y, pos, kRiseDamping, kFallDamping);
    vel = Flushed(vel + dt * ((y - pos) * omega * omega - damping * vel));
    pos = pos + dt * vel;
    // At an end stop the needle comes back with a quarter of its speed.
    const Stereo bounced = -0.25 * vel;
    vel = dsp::SelectGreater(-0.03, pos, bounced, dsp::SelectGreater(pos, 1.04, bounced, vel));
    pos = dsp::SelectGreater(-0.03, pos, -0.03, dsp::SelectGreater(pos, 1.04, 1.04, pos));
    needleL[f] = pos[0];
    needleR[f] = pos[1];
  }
  l.outMs = outMs[0], r.outMs = outMs[1], l.needlePos = pos[0], r.needlePos = pos[1];
  l.needleVel = vel[0], r.needleVel = vel[1], mOutClipHold = clipHold;
}

void Core::Perform(const double* const* inputs, double* const* outputs, int frames, double sampleRate) {
  if (frames < 1) return;
  // The parameters and the rate hold for the whole call, so the designs that depend only on them
  // run once per call; the glides move every frame.
  UpdateRate(sampleRate);
  UpdateTimeConstants(sampleRate);
  UpdateLevels();
  const CallSettings set = SettingsForCall();
  UpdateTargets(set.mode);
  for (int offset = 0; offset < frames; offset += kChunk) {
    const int n = std::min(kChunk, frames - offset);
    const double* in1 = inputs[0] + offset;
    const double* in2 = inputs[1] + offset;
    RunFrontEnd(in1, in2, n, set);
    RunLevels(n, set);
    RunGainComputer(outputs, offset, n, set);
    RunBackEnd(in1, in2, outputs, offset, n, set);
    RunMeters(outputs, offset, n, set);
  }
}

void Core::CopyState(double* d) const {
  const Channel& l = mCh[0];
  const Channel& r = mCh[1];
  const double values[kSleepStateLength] = {
      l.thrSm, r.thrSm, l.slopeSm, r.slopeSm, l.outGainSm, r.outGainSm, l.inGainSm, r.inGainSm, l.mixSm, r.mixSm,
      mActiveSm, l.scDcX1, l.scDcY1, r.scDcX1, r.scDcY1, l.scHpX1, l.scHpX2, l.scHpY1, l.scHpY2, r.scHpX1,
      r.scHpX2, r.scHpY1, r.scHpY2, l.env, r.env, l.outMs, r.outMs, l.outDcX1, l.outDcY1, r.outDcX1,
      r.outDcY1, l.led, r.led, l.gr, r.gr, l.needlePos, l.needleVel, r.needlePos, r.needleVel, mMon[0],
      mMon[1], mMon[2], mMon[3], mInTrimSm, mOutTrimSm, mInClipHold, mOutClipHold, mK.lastSampleRate, mK.smoothCoef,
      mK.clipHoldLen, mK.scDcPole, mK.outDcPole, mK.ledCoef, mK.hpB0, mK.hpB1, mK.hpA1, mK.hpA2, mK.lastRelRate,
      mK.relCoef, mK.lastAttRate, mK.attCoef, mK.lastGrAttPlus1, mK.grAttCoef, mK.lastRefDbfs, mK.lastClipDbu,
      mK.levelOffset, mK.refAmp, mK.clipAmp, l.lastThr, r.lastThr, l.lastRat, r.lastRat, l.lastOg, r.lastOg,
      l.lastIg, r.lastIg, mLastInTrim, mLastOutTrim, mLastCmode, mLastRefForTargets, l.thrTgt, r.thrTgt, l.slopeTgt,
      r.slopeTgt, l.outGainTgt, r.outGainTgt, l.inGainTgt, r.inGainTgt, mInTrimTgt, mOutTrimTgt};
  std::copy(values, values + kSleepStateLength, d);
}

}  // namespace qm::pellan
