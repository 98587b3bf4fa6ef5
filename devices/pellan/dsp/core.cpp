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

double Flushed(double x) { return std::fabs(x) < kSmallestNormal ? 0.0 : x; }
double Glide(double value, double target, double k) { return value + k * (target - value); }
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

// Each chunk runs in four passes, each over every frame of the chunk before the next begins, so
// that the work of neighbouring frames overlaps instead of waiting for one long chain per frame.
// Every value takes the same steps in the same order as frame by frame; each glide moves once per
// frame, in the pass that uses it.

// Pass 1: input trim and gain, input stage, clip lamp, side chain and detector.
void Core::RunFrontEnd(const double* in1, const double* in2, int n, const CallSettings& set) {
  const double k = mK.smoothCoef;
  Channel& l = mCh[0];
  Channel& r = mCh[1];
  // Resting glides are skipped: their steps would change nothing.
  const bool resting = Rests(l.inGainSm, l.inGainTgt, k) && Rests(r.inGainSm, r.inGainTgt, k) &&
                       Rests(mInTrimSm, mInTrimTgt, k);
  for (int f = 0; f < n; ++f) {
    if (!resting) {
      l.inGainSm = Glide(l.inGainSm, l.inGainTgt, k);
      r.inGainSm = Glide(r.inGainSm, r.inGainTgt, k);
      mInTrimSm = Glide(mInTrimSm, mInTrimTgt, k);
    }
    const double t1 = in1[f] * mInTrimSm, t2 = in2[f] * mInTrimSm;
    mInClipHold = std::max(std::fabs(t1), std::fabs(t2)) > 1.0 ? mK.clipHoldLen : std::max(mInClipHold - 1.0, 0.0);
    mChunk.inClip[f] = mInClipHold > 0.0 ? 1.0 : 0.0;
    double c[2] = {t1, t2};
    if (set.midSide) c[0] = (t1 + t2) * 0.5, c[1] = (t1 - t2) * 0.5;
    c[0] = SoftClip(c[0] * l.inGainSm, mK.clipAmp);
    c[1] = SoftClip(c[1] * r.inGainSm, mK.clipAmp);
    for (int i = 0; i < 2; ++i) {
      Channel& ch = mCh[i];
      const double d = Flushed(c[i] - ch.scDcX1 + mK.scDcPole * ch.scDcY1);
      ch.scDcX1 = c[i];
      ch.scDcY1 = d;
      const double h = Flushed(mK.hpB0 * (d + ch.scHpX2) + mK.hpB1 * ch.scHpX1 - mK.hpA1 * ch.scHpY1 - mK.hpA2 * ch.scHpY2);
      ch.scHpX2 = ch.scHpX1, ch.scHpX1 = d, ch.scHpY2 = ch.scHpY1, ch.scHpY1 = h;
      const double s = set.highPass[i] ? h : d;
      const double q = s * s;
      ch.env = ch.env + (q > ch.env ? mK.attCoef : mK.relCoef) * (q - ch.env);
      ch.env = std::max(ch.env, kEnvelopeFloor);
      mChunk.c[i][f] = c[i];
      mChunk.env[i][f] = ch.env;
    }
  }
}

// Pass 2: the detector levels in dBu (linked stereo reads the louder channel), and the input
// readings of the needles. No frame depends on another here.
void Core::RunLevels(int n, const CallSettings& set) {
  const double offset = mK.levelOffset;
  for (int f = 0; f < n; ++f) {
    const double e1 = mChunk.env[0][f], e2 = mChunk.env[1][f];
    const dsp::Stereo own = 10.0 * (dsp::LogNormal(dsp::Stereo(e1, e2)) * kInvLn10);
    if (set.linked) {
      mChunk.level[0][f] = mChunk.level[1][f] = 10.0 * (dsp::LogNormal(std::max(e1, e2)) * kInvLn10) + offset;
    } else {
      mChunk.level[0][f] = own[0] + offset;
      mChunk.level[1][f] = own[1] + offset;
    }
    mChunk.inputReading[0][f] = own[0] + offset - 4.0;
    mChunk.inputReading[1][f] = own[1] + offset - 4.0;
  }
}

// Pass 3: threshold and slope glides, the gain computer, the rise of the reduction and the lamps.
void Core::RunGainComputer(int n, const CallSettings& set) {
  const double k = mK.smoothCoef, width = set.kneeWidth;
  Channel& l = mCh[0];
  Channel& r = mCh[1];
  const bool resting = Rests(l.thrSm, l.thrTgt, k) && Rests(r.thrSm, r.thrTgt, k) && Rests(l.slopeSm, l.slopeTgt, k) &&
                       Rests(r.slopeSm, r.slopeTgt, k);
  for (int f = 0; f < n; ++f) {
    if (!resting) {
      l.thrSm = Glide(l.thrSm, l.thrTgt, k);
      r.thrSm = Glide(r.thrSm, r.thrTgt, k);
      l.slopeSm = Glide(l.slopeSm, l.slopeTgt, k);
      r.slopeSm = Glide(r.slopeSm, r.slopeTgt, k);
    }
    const double lvl1 = mChunk.level[0][f], lvl2 = mChunk.level[1][f];
    double gr1 = GainReduction(lvl1 - l.thrSm, l.slopeSm, width);
    double gr2 = (lvl2 == lvl1 && r.thrSm == l.thrSm && r.slopeSm == l.slopeSm)
                     ? gr1
                     : GainReduction(lvl2 - r.thrSm, r.slopeSm, width);
    if (gr1 > l.gr) gr1 = l.gr + mK.grAttCoef * (gr1 - l.gr);
    l.gr = gr1;
    if (gr2 > r.gr) gr2 = r.gr + mK.grAttCoef * (gr2 - r.gr);
    r.gr = gr2;
    mChunk.gr[0][f] = gr1;
    mChunk.gr[1][f] = gr2;
    // The lamps light while the detector is above the threshold, before the knee.
    l.led = Flushed(l.led + mK.ledCoef * ((l.thrSm < lvl1 ? 1.0 : 0.0) - l.led));
    r.led = Flushed(r.led + mK.ledCoef * ((lvl2 > r.thrSm ? 1.0 : 0.0) - r.led));
    mChunk.led[0][f] = l.led;
    mChunk.led[1][f] = r.led;
  }
}

// Pass 4: VCA, noise, output stage, decode, bypass, monitor matrix, trim, lamps and needles.
void Core::RunBackEnd(const double* in1, const double* in2, double* const* outputs, int offset, int n,
                      const CallSettings& set) {
  const Params& p = params;
  const double k = mK.smoothCoef, dt = set.period, amp = set.noiseAmp;
  const double mixTarget[2] = {p.mixL * 0.01, (set.linked ? p.mixL : p.mixR) * 0.01};
  bool resting = Rests(mOutTrimSm, mOutTrimTgt, k) && RestsFlushed(mActiveSm, p.active, k);
  for (int i = 0; i < 2; ++i)
    resting = resting && Rests(mCh[i].outGainSm, mCh[i].outGainTgt, k) && RestsFlushed(mCh[i].mixSm, mixTarget[i], k);
  for (int w = 0; w < 4; ++w) resting = resting && RestsFlushed(mMon[w], set.monitorTarget[w], k);
  for (int f = 0; f < n; ++f) {
    const double gr[2] = {mChunk.gr[0][f], mChunk.gr[1][f]};
    const dsp::Stereo gains = dsp::ExpFinite(dsp::Stereo(-gr[0], -gr[1]) * kDbToNepers);
    const std::uint32_t r1 = LcgStep(mNoiseSeed), r2 = LcgStep(r1);
    mNoiseSeed = r2;
    const double nz[2] = {amp * (static_cast<double>(r1 >> 8) * 1.1920928955078125e-07) - amp,
                          amp * (static_cast<double>(r2 >> 8) * 1.1920928955078125e-07) - amp};
    double z[2];
    for (int i = 0; i < 2; ++i) {
      Channel& ch = mCh[i];
      if (!resting) {
        ch.outGainSm = Glide(ch.outGainSm, ch.outGainTgt, k);
        ch.mixSm = Flushed(Glide(ch.mixSm, mixTarget[i], k));
      }
      // The VCA's distortion is scaled to the reference level and grows with the reduction.
      const double c = mChunk.c[i][f];
      const double u = c * set.inverseRefAmp;
      const double vca = (c + mK.refAmp * (1.0 + 0.05 * gr[i]) * (p.thd2 * u * u + p.thd3 * u * u * u)) * gains[i];
      double o = (c * (1.0 - ch.mixSm) + vca * ch.mixSm) * ch.outGainSm * kOutputGain + nz[i];
      o = SoftClip(o, mK.clipAmp);
      z[i] = Flushed(o - ch.outDcX1 + mK.outDcPole * ch.outDcY1);
      ch.outDcX1 = o;
      ch.outDcY1 = z[i];
    }
    if (!resting) {
      mOutTrimSm = Glide(mOutTrimSm, mOutTrimTgt, k);
      mActiveSm = Flushed(Glide(mActiveSm, p.active, k));
    }

    // Decode, bypass crossfade to the untrimmed input, monitor matrix and output trim.
    const double x1 = in1[f], x2 = in2[f];
    const double p1 = set.midSide ? z[0] + z[1] : z[0];
    const double p2 = set.midSide ? z[0] - z[1] : z[1];
    const double q1 = x1 + mActiveSm * (p1 - x1), q2 = x2 + mActiveSm * (p2 - x2);
    if (!resting) {
      for (int w = 0; w < 4; ++w) mMon[w] = Flushed(Glide(mMon[w], set.monitorTarget[w], k));
    }
    const double trim = 1.0 + mActiveSm * (mOutTrimSm - 1.0);
    const double out0 = (mMon[0] * q1 + mMon[1] * q2) * trim;
    const double out1 = (mMon[2] * q1 + mMon[3] * q2) * trim;
    mOutClipHold = std::max(std::fabs(out0), std::fabs(out1)) > 1.0 ? mK.clipHoldLen : std::max(mOutClipHold - 1.0, 0.0);

    // Needles: output mean squares, readings, the movement with its end stops.
    for (int i = 0; i < 2; ++i) {
      Channel& ch = mCh[i];
      ch.outMs = std::max(ch.outMs + mK.relCoef * (z[i] * z[i] - ch.outMs), kEnvelopeFloor);
      const double reading = set.needleSource == 2   ? -gr[i]
                             : set.needleSource == 1 ? 10.0 * dsp::Log10(ch.outMs) + mK.levelOffset - 4.0
                                                     : mChunk.inputReading[i][f];
      const double y = std::clamp(reading / 60.0 + 2.0 / 3.0, -0.05, 1.1);
      // Rising: 7 Hz, over-damped; falling: 3.1 Hz, under-damped.
      const double omega = y > ch.needlePos ? 43.982297150257104 : 19.477874452256717;
      const double zeta = y > ch.needlePos ? 1.15 : 0.625;
      ch.needleVel = Flushed(ch.needleVel + dt * ((y - ch.needlePos) * omega * omega - 2.0 * zeta * omega * ch.needleVel));
      ch.needlePos = ch.needlePos + dt * ch.needleVel;
      if (ch.needlePos < -0.03) {
        ch.needlePos = -0.03;
        ch.needleVel = -0.25 * ch.needleVel;
      } else if (ch.needlePos > 1.04) {
        ch.needlePos = 1.04;
        ch.needleVel = -0.25 * ch.needleVel;
      }
    }

    const int at = offset + f;
    outputs[0][at] = out0;
    outputs[1][at] = out1;
    outputs[2][at] = mCh[0].needlePos;
    outputs[3][at] = mCh[1].needlePos;
    outputs[4][at] = mChunk.led[0][f];
    outputs[5][at] = mChunk.led[1][f];
    outputs[6][at] = std::max(gr[1], gr[0]);
    outputs[7][at] = mChunk.inClip[f];
    outputs[8][at] = mOutClipHold > 0.0 ? 1.0 : 0.0;
  }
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
    RunGainComputer(n, set);
    RunBackEnd(in1, in2, outputs, offset, n, set);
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
