// The designs and housekeeping of the stages: everything that runs only when a parameter, the
// sample rate or a reset asks for it.

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "devices/tessaly/dsp/compressor.h"
#include "devices/tessaly/dsp/gain_stage.h"
#include "devices/tessaly/dsp/saturator.h"
#include "devices/tessaly/dsp/side_chain.h"
#include "devices/tessaly/dsp/tone.h"
#include "framework/dsp/filter_design.h"
#include "framework/dsp/glide.h"

namespace qm::tessaly {

namespace {

void Flush(double& x, double floor) {
  x = dsp::FlushBelow(x, floor);
}
template <int N>
void Flush(dsp::IirTdf2<N>& filter, double floor) {
  for (double& s : filter.s) Flush(s, floor);
}
void Flush(Stereo& x, double floor) {
  x = FlushLanes(x, true, true, floor);
}
template <std::size_t N>
void Flush(dsp::AllpassChain<N, Stereo>& chain, double floor) {
  for (auto& section : chain.sections) {
    Flush(section.x1, floor);
    Flush(section.y1, floor);
  }
}

// A cookbook shelf written with its slope term: k = sqrt(A) sqrt(c/A + c A + 2) sin w0, where
// c = 1/S - 1 for the shelf slope S. `high` mirrors the low shelf.
dsp::BiquadCoefficients Shelf(double w0, double amp, double slopeTerm, bool high) {
  const double root = slopeTerm / amp + slopeTerm * amp + 2.0;
  const double k = std::sqrt(amp) * std::sqrt(root > 0.0 ? root : 0.0) * std::sin(w0);
  const double c = high ? -std::cos(w0) : std::cos(w0);
  const double a0 = (amp + 1.0) + (amp - 1.0) * c + k;
  const double sign = high ? -1.0 : 1.0;
  dsp::BiquadCoefficients r;
  r.b = {amp * ((amp + 1.0) - (amp - 1.0) * c + k) / a0,
         sign * 2.0 * amp * ((amp - 1.0) - (amp + 1.0) * c) / a0,
         amp * ((amp + 1.0) - (amp - 1.0) * c - k) / a0};
  r.a = {1.0, sign * -2.0 * ((amp - 1.0) + (amp + 1.0) * c) / a0, ((amp + 1.0) + (amp - 1.0) * c - k) / a0};
  return r;
}

}  // namespace

const dsp::PowerLaw DetectorLanes::kPowerLaw(kDetectorExponent);

void SideChain::Design(const SectionParams& p, double sampleRate) {
  if (p.hpf != lastHighPassHz) {
    lastHighPassHz = p.hpf;
    highPass = dsp::DesignHighPass(Clamp(p.hpf, 10.0, 500.0), 0.76, sampleRate);
  }
  if (p.mf != lastPeakHz || p.mfg != lastPeakDb) {
    lastPeakHz = p.mf;
    lastPeakDb = p.mfg;
    const double hz = std::min(Clamp(p.mf, 150.0, 5000.0), kHighestDesignShare * sampleRate);
    peak = dsp::DesignPeaking(hz, 0.6667, Clamp(p.mfg, -12.0, 12.0), sampleRate);
  }
  if (p.lpf != lastLowPassHz) {
    lastLowPassHz = p.lpf;
    const double hz = std::min(Clamp(p.lpf, 1000.0, 20000.0), kHighestDesignShare * sampleRate);
    lowPass = dsp::DesignLowPass(hz, 0.636, sampleRate);
  }
}

void GainComputer::SetThreshold(double control) {
  lastThresholdControl = control;
  // Piecewise-linear through the taper points, flat beyond the ends.
  // The taper is the sum over its steps of each step's rise times the part of it that the control
  // covers; the steps below the control's own add whole and those above add zero, so their part
  // of the sum is a running total made once, in the same order.
  static constexpr auto kRisenBelow = [] {
    std::array<double, kTaperPoints - 1> total{};
    double db = kThresholdTaperDb[0];
    for (int i = 0; i + 1 < kTaperPoints; ++i) {
      total[i] = db;
      db += kThresholdTaperDb[i + 1] - kThresholdTaperDb[i];
    }
    return total;
  }();
  const double step = std::floor(control - kTaperFirstControl);
  const int i = step >= 1.0 ? (step <= kTaperPoints - 2.0 ? static_cast<int>(step) : kTaperPoints - 2) : 0;
  thresholdDb = kRisenBelow[i] + (kThresholdTaperDb[i + 1] - kThresholdTaperDb[i]) *
                                     Clamp(control - (kTaperFirstControl + i), 0.0, 1.0);
}

void GainComputer::LoadCurve(int ratio) {
  const RatioCurve& curve = kRatioCurves[ratio];
  for (int i = 0; i < kCurveKnots; ++i) knotGainDb[i] = curve.knotGainDb[i];
  for (int i = 0; i < kCurveSegments; ++i)
    segmentSlope[i] =
        (curve.knotGainDb[i + 1] - curve.knotGainDb[i]) / (kCurveKnotsDb[i + 1] - kCurveKnotsDb[i]);
  endSlope = curve.endSlope;
}

Ballistics::Timing Ballistics::TimingFor(const Controls& c, double sampleRate) {
  Timing t;
  // Free modulation moves between the positions on a logarithmic scale; Steps snaps to them.
  const double a = c.attackMode > 0.5 ? Clamp(c.attack, 0.0, 5.0) : std::floor(c.attack + 0.5);
  const int ka = static_cast<int>(Clamp(std::floor(a), 0.0, 4.0));
  t.attackSeconds =
      std::exp(kAttackLnSeconds[ka] + (kAttackLnSeconds[ka + 1] - kAttackLnSeconds[ka]) * (a - ka));
  const double r = c.releaseMode > 0.5 ? Clamp(c.release, 0.0, 5.0) : std::floor(c.release + 0.5);
  t.autoRelease = r > 4.5 ? 1.0 : 0.0;
  const double r4 = std::min(r, 4.0);
  const int kr = static_cast<int>(Clamp(std::floor(r4), 0.0, 3.0));
  t.releaseSeconds =
      t.autoRelease != 0.0
          ? kAutoReleaseSeconds
          : std::exp(kReleaseLnSeconds[kr] + (kReleaseLnSeconds[kr + 1] - kReleaseLnSeconds[kr]) * (r4 - kr));
  t.releaseScale = kReleaseScale;
  t.attackShare = 1.0 - std::exp(-1.0 / (t.attackSeconds * sampleRate));
  t.memoryAttackShare = 1.0 - std::exp(-1.0 / (std::max(14.5 * t.attackSeconds, 0.02) * sampleRate));
  return t;
}

void GainStage::Design(double sampleRate) {
  const double hpW = 11.177786661472483 / sampleRate, lsW = 519.3680974914646 / sampleRate;
  const double hpSin = std::sin(hpW), hpCos = std::cos(hpW), lsSin = std::sin(lsW), lsCos = std::cos(lsW);
  // High-pass at 1.779 Hz, Q 0.59.
  const double alpha = 0.8474576271186441 * hpSin, hpA0 = 1.0 + alpha;
  highPass.b = {(1.0 + hpCos) / 2.0 / hpA0, -(1.0 + hpCos) / hpA0, (1.0 + hpCos) / 2.0 / hpA0};
  highPass.a = {1.0, -2.0 * hpCos / hpA0, (1.0 - alpha) / hpA0};
  // Low shelf at 82.66 Hz, +0.0579 dB, Q 0.68: the constants are A + 1, A - 1, 2A (A - 1), 2A (A + 1),
  // -2 (A - 1) and 2 (A + 1) of A = 1.0033385525157736.
  const double k = 1.4728820583510576 * lsSin;
  const double a0 = 2.003338552515774 + 0.0033385525157736406 * lsCos + k;
  lowShelf.b = {1.0033385525157736 * (2.003338552515774 - 0.0033385525157736406 * lsCos + k) / a0,
                (0.0066993968973484384 - 4.020053606960444 * lsCos) / a0,
                1.0033385525157736 * (2.003338552515774 - 0.0033385525157736406 * lsCos - k) / a0};
  lowShelf.a = {1.0, (-0.006677105031547281 - 4.006677105031548 * lsCos) / a0,
                (2.003338552515774 + 0.0033385525157736406 * lsCos - k) / a0};
}

void Tone::Design(double tone, double sampleRate) {
  lastTone = tone;
  // 0.594 dB of low lift per step below 0, 0.63 dB of high lift per step above.
  const double lowAmp = std::pow(10.0, 0.01485 * std::max(-tone, 0.0));
  lowShelf = Shelf(520.2477434344697 / sampleRate, lowAmp, 0.08695652173913038, false);
  const double highW0 = 4866.0 < kHighestDesignShare * sampleRate
                            ? 30573.979704735866 / sampleRate
                            : 2.0 * std::numbers::pi * kHighestDesignShare;
  const double highAmp = std::pow(10.0, 0.01575 * std::max(tone, 0.0));
  highShelf = Shelf(highW0, highAmp, 0.36986301369863006, true);
}

void Tone::FlushBelow(double floor) {
  Flush(lowFilter, floor);
  Flush(highFilter, floor);
}

void SaturationCurve::Update(double odd, double headroomDb, double even) {
  if (odd != lastOdd || headroomDb != lastHeadroomDb) {
    lastOdd = odd;
    lastHeadroomDb = headroomDb;
    // Both powers of ten at once by the inline exponential: while "Odd" or "Headroom" glides, this
    // runs on every sample.
    constexpr double kLn10 = 2.302585092994046;
    const Stereo exponents = Stereo(0.15000000000000002 - 1.25 * odd, headroomDb * 0.05) * kLn10;
    const Stereo powers = exponents[0] > -708.0 && exponents[0] < 709.0 && exponents[1] > -708.0 &&
                                  exponents[1] < 709.0
                              ? dsp::ExpFinite(exponents)
                              : PerLane(exponents, [](double x) { return dsp::Exp(x); });
    clipLevel = std::min(powers.Left(), 1.0) * powers.Right();
  }
  if (even != lastEven) {
    lastEven = even;
    evenCoefficient = 0.681 * even * even + 0.0111;
  }
}

void Saturator::Process(const double* in, double* out, const Block& b, double oversampling, double dcShare,
                        double floor, const Workspace& w) {
  if (oversampling < 0.5) {
    // Two frames at a time in the lanes of one value.
    int n = b.begin;
    for (; n + 1 < b.end; n += 2) {
      if (b.runs[n] && b.runs[n + 1]) {
        const Stereo shaped = SaturationCurve::Shape(Stereo(in[n], in[n + 1]),
                                                     Stereo(b.clipLevel[n], b.clipLevel[n + 1]),
                                                     Stereo(b.evenCoefficient[n], b.evenCoefficient[n + 1]));
        w.saturated[n] = shaped.Left();
        w.saturated[n + 1] = shaped.Right();
      } else {
        for (int m : {n, n + 1})
          if (b.runs[m]) w.saturated[m] = b.CurveAt(m).Shape(in[m]);
      }
    }
    if (n < b.end && b.runs[n]) w.saturated[n] = b.CurveAt(n).Shape(in[n]);
  } else if (oversampling < 1.5) {
    TwoTimes(in, b, w, floor);
  } else {
    FourTimes(in, b, w, floor);
  }
  // The DC blocker.
  bool flushed = false;
  for (int n = b.begin; n < b.end; ++n) {
    if (b.runs[n]) {
      const double y = w.saturated[n];
      out[n] = y - dcLevel.value;
      dcLevel.Step(y, dcShare);
    }
    if (b.flushes[n]) {
      Flush(dcLevel.value, floor);
      flushed = true;
    }
  }
  // The filters of the other factors hold still through the block.
  if (flushed) {
    if (!(oversampling > 0.5 && oversampling < 1.5))
      for (auto* chain : {&up2x.paths, &down2x.paths}) Flush(*chain, floor);
    if (!(oversampling > 1.5)) {
      for (auto* chain : {&up4x.paths, &down4x.paths}) Flush(*chain, floor);
      Flush(inner4x.up1, floor);
      Flush(inner4x.down1, floor);
      Flush(inner4x.up2, floor);
      Flush(inner4x.down2, floor);
    }
  }
}

// Up by two, the curve on both sub-samples, down by two: three stages, each over the block.
void Saturator::TwoTimes(const double* in, const Block& b, const Workspace& w, double floor) {
  for (int n = b.begin; n < b.end; ++n) {
    if (b.runs[n]) w.subSamples[n] = up2x.Process(in[n], kFirstHalfband);
    if (b.flushes[n]) Flush(up2x.paths, floor);
  }
  for (int n = b.begin; n < b.end; ++n)
    if (b.runs[n]) w.subSamples[n] = b.CurveAt(n).Shape(w.subSamples[n]);
  for (int n = b.begin; n < b.end; ++n) {
    if (b.runs[n]) w.saturated[n] = down2x.Process(w.subSamples[n], kFirstHalfband);
    if (b.flushes[n]) Flush(down2x.paths, floor);
  }
}

// Up by two, up by two again for each sub-sample, the curve on all four, and down twice.
void Saturator::FourTimes(const double* in, const Block& b, const Workspace& w, double floor) {
  InnerOversampler& inner = inner4x;
  for (int n = b.begin; n < b.end; ++n) {
    if (b.runs[n]) w.subSamples[n] = up4x.Process(in[n], kFirstHalfband);
    if (b.flushes[n]) Flush(up4x.paths, floor);
  }
  for (int n = b.begin; n < b.end; ++n) {
    if (b.runs[n]) {
      w.inner1[n] = inner.up1.Process(w.subSamples[n], kSecondHalfbandPath1);
      w.inner2[n] = inner.up2.Process(w.subSamples[n], kSecondHalfbandPath2);
    }
    if (b.flushes[n]) {
      Flush(inner.up1, floor);
      Flush(inner.up2, floor);
    }
  }
  for (int n = b.begin; n < b.end; ++n) {
    if (b.runs[n]) {
      const SaturationCurve curve = b.CurveAt(n);
      w.inner1[n] = curve.Shape(w.inner1[n]);
      w.inner2[n] = curve.Shape(w.inner2[n]);
    }
  }
  // Each sub-sample's path 2 takes the shaped output of path 1, and path 1 that of path 2.
  for (int n = b.begin; n < b.end; ++n) {
    if (b.runs[n])
      w.subSamples[n] = Stereo(0.5) * (inner.down1.Process(w.inner2[n], kSecondHalfbandPath1) +
                                       inner.down2.Process(w.inner1[n], kSecondHalfbandPath2));
    if (b.flushes[n]) {
      Flush(inner.down1, floor);
      Flush(inner.down2, floor);
    }
  }
  for (int n = b.begin; n < b.end; ++n) {
    if (b.runs[n]) w.saturated[n] = down4x.Process(w.subSamples[n], kFirstHalfband);
    if (b.flushes[n]) Flush(down4x.paths, floor);
  }
}

void Saturator::FlushIdle(const Block& b, double floor) {
  for (int n = b.begin; n < b.end; ++n)
    if (b.flushes[n]) {
      FlushBelow(floor);
      return;
    }
}

void Saturator::FlushBelow(double floor) {
  for (auto* chain : {&up2x.paths, &down2x.paths, &up4x.paths, &down4x.paths}) Flush(*chain, floor);
  Flush(inner4x.up1, floor);
  Flush(inner4x.down1, floor);
  Flush(inner4x.up2, floor);
  Flush(inner4x.down2, floor);
  Flush(dcLevel.value, floor);
}

}  // namespace qm::tessaly
