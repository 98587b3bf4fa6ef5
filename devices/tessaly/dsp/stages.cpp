// The designs and housekeeping of the stages: everything that runs only when a parameter, the
// sample rate or a reset asks for it.

#include <algorithm>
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
template <std::size_t N>
void Flush(dsp::AllpassChain<N>& chain, double floor) {
  for (auto& section : chain.sections) {
    Flush(section.x1, floor);
    Flush(section.y1, floor);
  }
}
template <typename Halfband>
void FlushPaths(Halfband& h, double floor) {
  Flush(h.path1, floor);
  Flush(h.path2, floor);
}

double Clamp(double x, double low, double high) {
  return x < low ? low : (x > high ? high : x);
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

void SideChain::FlushBelow(double floor) {
  for (auto* f : {&highPass1, &peak1, &lowPass1, &highPass2, &peak2, &lowPass2}) Flush(*f, floor);
}

void GainComputer::LoadCurve(int ratio) {
  const RatioCurve& curve = kRatioCurves[ratio];
  for (int i = 0; i < kCurveKnots; ++i) knotGainDb[i] = curve.knotGainDb[i];
  for (int i = 0; i < kCurveSegments; ++i)
    segmentSlope[i] =
        (curve.knotGainDb[i + 1] - curve.knotGainDb[i]) / (kCurveKnotsDb[i + 1] - kCurveKnotsDb[i]);
  endSlope = curve.endSlope;
}

double GainComputer::TargetDb(double levelDb, double thresholdControl, double ratioParam) {
  if (thresholdControl != lastThresholdControl) {
    lastThresholdControl = thresholdControl;
    // Piecewise-linear through the taper points, flat beyond the ends.
    double db = kThresholdTaperDb[0];
    for (int i = 0; i + 1 < kTaperPoints; ++i)
      db += (kThresholdTaperDb[i + 1] - kThresholdTaperDb[i]) *
            Clamp(thresholdControl - (kTaperFirstControl + i), 0.0, 1.0);
    thresholdDb = db;
  }
  const double ratio = Clamp(std::floor(ratioParam + 0.5), 0.0, kRatioCount - 1.0);
  if (ratio != lastRatio) {
    lastRatio = ratio;
    LoadCurve(static_cast<int>(ratio));
  }
  const double x = Clamp(levelDb - thresholdDb, kCurveFloorDb, kCurveCeilingDb);
  // Knots: -45, every whole dB from -42 to 6, then 10, 16, 24, 33, 43.
  constexpr int kLast = kCurveKnots - 1;
  double g;
  if (x >= kCurveKnotsDb[kLast]) {
    g = knotGainDb[kLast] + endSlope * (x - kCurveKnotsDb[kLast]);
  } else {
    int i;
    if (x < -42.0) {
      i = 0;
    } else if (x < 6.0) {
      i = 1 + static_cast<int>(x + 42.0);
    } else {
      i = x < 10.0 ? 49 : (x < 16.0 ? 50 : (x < 24.0 ? 51 : (x < 33.0 ? 52 : 53)));
    }
    g = knotGainDb[i] + segmentSlope[i] * (x - kCurveKnotsDb[i]);
  }
  return g < 0.0 ? g : 0.0;
}

void Ballistics::UpdateTiming(const Controls& c, double sampleRate) {
  if (c.attack == last.attack && c.attackMode == last.attackMode && c.release == last.release &&
      c.releaseMode == last.releaseMode && sampleRate == lastSampleRate)
    return;
  last = c;
  lastSampleRate = sampleRate;
  // Free modulation moves between the positions on a logarithmic scale; Steps snaps to them.
  const double a = c.attackMode > 0.5 ? Clamp(c.attack, 0.0, 5.0) : std::floor(c.attack + 0.5);
  const int ka = static_cast<int>(Clamp(std::floor(a), 0.0, 4.0));
  attackSeconds =
      std::exp(kAttackLnSeconds[ka] + (kAttackLnSeconds[ka + 1] - kAttackLnSeconds[ka]) * (a - ka));
  const double r = c.releaseMode > 0.5 ? Clamp(c.release, 0.0, 5.0) : std::floor(c.release + 0.5);
  autoRelease = r > 4.5 ? 1.0 : 0.0;
  const double r4 = std::min(r, 4.0);
  const int kr = static_cast<int>(Clamp(std::floor(r4), 0.0, 3.0));
  releaseSeconds =
      autoRelease != 0.0
          ? kAutoReleaseSeconds
          : std::exp(kReleaseLnSeconds[kr] + (kReleaseLnSeconds[kr + 1] - kReleaseLnSeconds[kr]) * (r4 - kr));
  releaseScale = 999.9999999999999;
  attackShare = 1.0 - std::exp(-1.0 / (attackSeconds * sampleRate));
  memoryAttackShare = 1.0 - std::exp(-1.0 / (std::max(14.5 * attackSeconds, 0.02) * sampleRate));
}

double Ballistics::Process(double targetDb, double levelDb, double slowLevelDb, double releaseMode,
                           const RateShares& k) {
  const double d = targetDb - envelopeDb;
  const bool autoFree = autoRelease != 0.0 && releaseMode > 0.5;
  memoryDb =
      memoryDb + (memoryDb > envelopeDb ? memoryAttackShare : k.memoryRecovery) * (envelopeDb - memoryDb);
  // Auto with free modulation holds the target 60 percent of the way down to the memory.
  if (autoFree && targetDb > memoryDb) targetDb = targetDb + 0.6 * (memoryDb - targetDb);
  if (d < 0.0) {
    // The attack slows by up to 1.69 times as the level rises through about -8.4 dB.
    const double u = (levelDb + 8.370794486314356) * 3.333333333333333;
    const double slowing =
        u > 37.0 ? 1.6943437973224524 : (u < -37.0 ? 1.0 : 1.0 + 0.6943437973224524 / (1.0 + dsp::Exp(-u)));
    const double c = attackShare / slowing;
    const double q = dsp::Pow(-d, 1e-12);
    envelopeDb = envelopeDb + d * 0.5 * (c + c * q);
  } else {
    double c;
    if (autoFree) {
      c = k.autoRelease;
    } else {
      // The release slows by up to 1.68 times as the slow level rises through about -1 dB, and a
      // little more with deep reduction; 1 - exp(-z) by its series to the fifth power.
      const double u = (slowLevelDb + 0.9728784576988682) * 1.1912040955252103;
      const double h =
          u > 37.0 ? 1.6756523275766875 : (u < -37.0 ? 1.0 : 1.0 + 0.6756523275766875 / (1.0 + dsp::Exp(-u)));
      const double z = 1.0 / ((h - h * envelopeDb / releaseScale) * releaseSeconds * lastSampleRate);
      c = z * (1.0 -
               z * (0.5 - z * (0.16666666666666666 - z * (0.041666666666666664 - z * 0.008333333333333333))));
    }
    envelopeDb = envelopeDb + c * (targetDb - envelopeDb);
  }
  return envelopeDb;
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

void GainStage::FlushBelow(double floor) {
  Flush(highPassFilter, floor);
  Flush(lowShelfFilter, floor);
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
    clipLevel =
        std::min(std::pow(10.0, 0.15000000000000002 - 1.25 * odd), 1.0) * std::pow(10.0, headroomDb * 0.05);
  }
  if (even != lastEven) {
    lastEven = even;
    evenCoefficient = 0.681 * even * even + 0.0111;
  }
}

void Saturator::FlushBelow(double floor) {
  FlushPaths(up2x, floor);
  FlushPaths(down2x, floor);
  FlushPaths(up4x, floor);
  FlushPaths(down4x, floor);
  for (auto& inner : inner4x) {
    Flush(inner.up1, floor);
    Flush(inner.down1, floor);
    Flush(inner.up2, floor);
    Flush(inner.down2, floor);
  }
  Flush(dcLevel.value, floor);
}

}  // namespace qm::tessaly
