/*
 * Turns one strip's knob and switch values into the constants its audio path uses.
 * DeriveStripSettings clamps, rounds or thresholds the controls, picks one of eight ratio models
 * and combines it with interpolated tables for gain, release time and calibration. It keeps no
 * state, so equal StripKnobs give equal settings. Attack and release times are worked out in
 * seconds, with the ratio and British factors applied, before they become growth factors per
 * sub-sample at twice the host rate.
 */
#include "devices/corvin/dsp/strip_settings.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qm::corvin {
namespace {

// Knob laws in dB, one point per half step of the knob (0, 0.5, ..., 10.5).
constexpr std::array<double, 22> kInputLawDb = {-42.121, -26.271, -20.617, -14.115, -10.476, -7.68,   -5.672, -4.238,
                                                -3.065,  -2.083,  -1.209,  2.246,   4.602,   7.034,   8.988,  10.739,
                                                12.443,  14.224,  16.232,  17.978,  19.917,  20.117};
constexpr std::array<double, 22> kOutputLawDb = {-46.476, -25.497, -19.407, -13.458, -9.887, -7.404, -5.518, -4.164,
                                                 -3.015,  -2.072,  -1.209,  2.385,   5.043,  7.294,  9.062,  10.94,
                                                 12.518,  14.547,  16.277,  18.45,   20.211, 20.358};

// Release times and the opto memory base time in seconds, one point per knob step (0..10).
constexpr std::array<double, 11> kReleaseSeconds = {0.0185, 0.0267, 0.0602, 0.0831, 0.1105, 0.1629,
                                                    0.2284, 0.3752, 0.48,   0.5773, 0.5773};
// The last two points are equal here and in kReleaseSeconds, which keeps KnobStepTable flat for
// knob values between 10 and 10.5.
constexpr std::array<double, 11> kMemorySeconds = {0.0158, 0.0259, 0.0508, 0.066,  0.0899, 0.1295,
                                                   0.2097, 0.3015, 0.3498, 0.3742, 0.3742};

// What each ratio position selects.
struct RatioModel {
  // The curve's constructor divides by kneeWidthDb and slopeGrowth, so neither may be zero in a
  // row. The flat 1:1 row has a growth of 1e-6, giving a growth span of 0 / 1e-6 = 0 dB.
  ReductionCurve::Shape shape;
  double attackFactor, overshootFactor, levelReductionFactor;
  double slowTaper, slowOffset, slowSlope, slowScale;  // Ut, Uo, Us, Uk
  // Scales the release slope limit. At 1000 the limit is hardly ever reached: with a 0.1629 s
  // release it is 6900 / 0.1629, about 42,000 dB per second. Nuke alone uses 1.
  double releaseSlopeFactor;
  double distortionKnee, distortionKnee3, distortionBase, distortion2, distortion3;
  double releaseExtension;
  bool opto;
};

constexpr int kOptoRatio = 5;
// Indexed by the rounded ratio control, so the row order must agree with kRatioTexts and, shifted
// by one, with kGridOffsetDb.
constexpr std::array<RatioModel, 8> kRatios = {{
    {{0, 1, 0, 1e-6, 0, 1}, 1, 1, 1, 0.8, 1.0, 1.0, 1, 1000, 16, 12, 0, 0, 0, 0, false},                        // 1:1
    {{-9.122, 7.945, 0.242, 0.423, 116.553, 0.7998}, 6.333, 1, 0.8, 0.8, 0, 0, 1, 1000, 10, 12, 2, 3.5, 10.5, 0, false},  // 2:1
    {{-3.37, 3.792, 0.295, 0.853, 4.282, 0.8068}, 2.28, 1, 1.0, 0.8, 0.6, 0.6, 1, 1000, 13, 12, 1, 1.6, 5, 0, false},      // 3:1
    {{-3.058, 2.536, 0.507, 1.279, 4.994, 0.8158}, 1.573, 1, 1.1, 0.8, 0.85, 0.85, 1, 1000, 14, 12, 1, 1.6, 5, 0, false},  // 4:1
    {{-0.256, 1.429, 0.519, 3.077, 6.954, 0.86}, 0.96, 1, 1.0, 0.8, 1.0, 1.0, 1, 1000, 16, 12, 1, 1.6, 5, 0, false},       // 6:1
    {{-1.488, 1.244, 11.837, 0.02, 60.248, 0.9071}, 1.7, 1, 1.15, 0, 1.0, 1.0, 1, 1000, 16, 12, 1, 1.6, 5, 0, true},       // 10:1 Opto
    {{4.042, 0.378, 20.781, 1.321, 20.791, 0.9903}, 0.277, 0.5, 0.25, 0.8, 1.0, 1.0, 1, 1000, 16, 12, 1, 1.6, 5, 0, false}, // 20:1
    {{0.398, 0.242, 23.297, 4.535, 23.307, 1.031}, 0.513, 0, 0.6, 0, -0.6, 3.6, 1.3, 1, 16, 9, 0.85, 0.6, 3, 0.4, false},   // Nuke
}};

// Calibration offset in dB for ratios 1..7: rows at release 0, 2, 5, 8, 10, columns at attack
// 0, 3, 5, 7, 8, 10.
using Grid = std::array<std::array<double, 6>, 5>;
// In each grid the entry at attack 5, release 5 is 0, so the offsets are relative to that setting.
constexpr std::array<Grid, 7> kGridOffsetDb = {{
    {{{-1.918, -1.784, -2.12, -2.671, -4.011, -6.961},
      {-1.16, -1.001, -1.114, -1.371, -2.225, -4.252},
      {-0.155, -0.017, 0, -0.04, -0.529, -1.867},
      {2.016, 3.358, 4.99, 7.348, 7.905, 8.031},
      {1.678, 4.118, 6.15, 8.772, 9.587, 10.369}}},
    {{{-1.051, -1.255, -1.602, -1.957, -2.887, -4.936},
      {-0.53, -0.623, -0.826, -1.103, -1.763, -3.197},
      {0.119, 0.097, 0, -0.137, -0.552, -1.582},
      {1.51, 2.974, 3.779, 6.995, 7.803, 9.04},
      {1.333, 2.702, 4.419, 7.881, 8.922, 10.702}}},
    {{{-0.837, -1.113, -1.468, -1.867, -2.81, -4.639},
      {-0.4, -0.536, -0.763, -1.053, -1.69, -3.163},
      {0.179, 0.107, 0, -0.158, -0.551, -1.56},
      {1.298, 2.432, 3.075, 5.707, 7.269, 8.518},
      {1.147, 2.204, 3.633, 6.128, 8.145, 9.964}}},
    {{{-0.461, -0.739, -1.028, -1.323, -2.08, -3.57},
      {-0.194, -0.328, -0.522, -0.744, -1.239, -2.397},
      {0.206, 0.087, 0, -0.123, -0.429, -1.188},
      {0.975, 1.586, 2.008, 3.671, 4.881, 7.382},
      {0.804, 1.475, 2.224, 4.131, 5.296, 8.372}}},
    {{{-0.03, -0.546, -1.112, -1.915, -2.822, -4.874},
      {0.181, -0.126, -0.459, -0.947, -1.527, -2.918},
      {0.391, 0.293, 0, -0.308, -0.681, -1.61},
      {0.528, 0.53, 0.475, 0.36, -0.077, -0.621},
      {0.539, 0.546, 0.498, 0.391, 0.235, -0.582}}},
    {{{-0.075, -0.104, -0.099, -0.056, -0.246, -0.742},
      {-0.043, -0.064, -0.077, -0.065, -0.185, -0.459},
      {0.008, 0.002, 0, 0.006, -0.059, -0.199},
      {0.186, 0.137, 0.294, 0.809, 1.218, 2.832},
      {0.198, 0.199, 0.383, 0.926, 1.356, 2.752}}},
    {{{-0.205, -0.012, 0.204, 0.54, 0.549, 0.496},
      {-0.178, -0.085, 0.021, 0.223, 0.236, 0.311},
      {-0.122, -0.064, 0, 0.124, 0.143, 0.959},
      {-0.182, -0.194, -0.218, 0.572, 1.329, 4.192},
      {-0.173, -0.184, -0.204, 0.702, 1.458, 4.089}}},
}};

double Clamp(double x, double lo, double hi) { return std::min(std::max(x, lo), hi); }
double Ramp01(double x) { return Clamp(x, 0.0, 1.0); }
// Rounds to the nearest position, halves upward (2.5 gives 3). Clamping first keeps the result a
// valid array index.
int Index(double value, double top) { return static_cast<int>(std::floor(Clamp(value, 0.0, top) + 0.5)); }

double KnobGain(const std::array<double, 22>& lawDb, double knob) {
  const double p = Clamp(knob, 0.0, 10.5);
  // The cap of 10.4999 holds k at 20 or less, so i + 1 stays inside the 22 points. At knob 10.5, k
  // is 20 and f is 1, which gives exactly the last point. At 5.25, k is 10 and f is 0.5, halfway
  // between the points for 5 and 5.5.
  const double k = std::floor(2.0 * std::min(p, 10.4999));
  const double f = 2.0 * p - k;
  const auto i = static_cast<std::size_t>(k);
  const double levelDb = lawDb[i] + f * (lawDb[i + 1] - lawDb[i]);
  return std::pow(10.0, 0.05 * levelDb);
}

// Linear interpolation between whole knob steps. The caller must pass a knob of at least 0, since
// a negative one would index before the table. Above 10, f exceeds 1 and the last segment is
// extended.
double KnobStepTable(const std::array<double, 11>& table, double knob) {
  const double k = std::floor(std::min(knob, 9.9999));
  const double f = knob - k;
  const auto i = static_cast<std::size_t>(k);
  return table[i] + f * (table[i + 1] - table[i]);
}

// Bilinear interpolation on an unevenly spaced grid: find the cell and the fraction within it for
// each axis, interpolate along attack in two neighbouring rows, then between them. For 6:1 at
// attack 4, release 5, column 1 and fa 0.5 give 0.087 / 2 = 0.0435 dB. Ratio 0 has no grid and
// must return before the index is formed.
double GridOffsetDb(int ratio, double attackKnob, double releaseKnob) {
  if (ratio == 0) return 0.0;
  const Grid& grid = kGridOffsetDb[static_cast<std::size_t>(ratio - 1)];
  const double a = Clamp(attackKnob, 0.0, 10.0), r = Clamp(releaseKnob, 0.0, 10.0);
  int column;
  double fa;
  if (a >= 8.0) column = 4, fa = (a - 8.0) / 2.0;
  else if (a >= 7.0) column = 3, fa = a - 7.0;
  else if (a >= 5.0) column = 2, fa = (a - 5.0) / 2.0;
  else if (a >= 3.0) column = 1, fa = (a - 3.0) / 2.0;
  else column = 0, fa = a / 3.0;
  int row;
  double fr;
  if (r >= 8.0) row = 3, fr = (r - 8.0) / 2.0;
  else if (r >= 5.0) row = 2, fr = (r - 5.0) / 3.0;
  else if (r >= 2.0) row = 1, fr = (r - 2.0) / 3.0;
  else row = 0, fr = r / 2.0;
  const auto along = [&](int at) {
    const auto& line = grid[static_cast<std::size_t>(at)];
    const auto c = static_cast<std::size_t>(column);
    return line[c] + fa * (line[c + 1] - line[c]);
  };
  const double low = along(row), high = along(row + 1);
  return low + fr * (high - low);
}

}  // namespace

double InputKnobGain(double knob) { return KnobGain(kInputLawDb, knob); }
double OutputKnobGain(double knob) { return KnobGain(kOutputLawDb, knob); }

StripSettings DeriveStripSettings(const StripKnobs& knobs) {
  const double a = Clamp(knobs.attack, 0.0, 10.5);
  const double rl = Clamp(knobs.release, 0.0, 10.5);
  const int n = Index(knobs.ratio, 7.0);
  const int detector = Index(knobs.detector, 7.0);
  const int audio = Index(knobs.audio, 5.0);
  const bool british = knobs.british > 0.5;
  const double fs2 = 2.0 * knobs.sampleRate, g = 1.0 / fs2;
  const RatioModel& model = kRatios[static_cast<std::size_t>(n)];

  StripSettings s{};
  s.inputGain = InputKnobGain(knobs.input);
  s.outputGain = OutputKnobGain(knobs.output);
  // The detector position is a bit field: bit 0 high-pass, bit 1 band emphasis, bit 2 link.
  // Position 5 is therefore link with high-pass.
  s.detectorHighPass = detector & 1;
  s.bandEmphasis = (detector >> 1) & 1;
  s.detectorLink = (detector >> 2) & 1;
  s.audioHighPass = audio & 1;
  // Audio positions work in pairs, with the odd one of each adding the high-pass. The two
  // distortion modes exclude each other.
  s.distortion2 = (audio == 2 || audio == 3) ? 1.0 : 0.0;
  s.distortion3 = (audio == 4 || audio == 5) ? 1.0 : 0.0;
  s.british = british ? 1.0 : 0.0;
  s.off = (knobs.power < 0.5 || knobs.bypass > 0.5) ? 1.0 : 0.0;

  // The steep 1:1 jumper turns the flat curve into a 9 dB/dB wall whose onset moves with attack.
  ReductionCurve::Shape shape = model.shape;
  // Slope growth is kept from the 1:1 row because it must stay nonzero. With equal knee-end and
  // final slopes the growth span is 0, so the wall is straight after its 1 dB knee. At attack 5
  // the onset is 12 + 4 = 16 dB.
  if (n == 0 && knobs.jumper11 > 0.5) shape = {12.0 + 0.16 * a * a, 1.0, 9.0, shape.slopeGrowth, 9.0, shape.scale};
  const double britishThresholdDb = n >= 1 ? shape.offsetDb + 3.0 : 7.0 + 0.16 * a * a;
  s.curve = ReductionCurve(shape, britishThresholdDb, british);
  s.opto = model.opto;
  s.britishMode = british;
  s.overshootFactor = model.overshootFactor;

  // Exponential taper from 50 µs at knob 0 to 30 ms at knob 10, since 0.0003025 * 99 adds 29.95
  // ms. Knob 5 gives about 2.77 ms before the factors below.
  double ta = 5e-5 + 0.00030252525252525255 * (std::pow(10.0, 0.2 * std::min(a, 10.0)) - 1.0);
  // For 2:1, 3:1 and 4:1 the fastest settings are shortened further: half the time at attack 0,
  // the full time from attack 2 up.
  if (n >= 1 && n <= 3) ta *= 0.5 + 0.5 * Ramp01(a / 2.0);
  ta *= model.attackFactor;
  if (british) ta *= 0.25;
  const double releaseTaper = Ramp01((rl - 5.0) / 3.0);
  // The extension is nonzero for Nuke only. At release 8 it gives 0.48 * 1.4 = 0.672 s, and at 10
  // it gives 0.5773 * 1.36, about 0.785 s.
  double tr = KnobStepTable(kReleaseSeconds, rl) *
              (1.0 + model.releaseExtension * (releaseTaper - 0.1 * Ramp01((rl - 8.0) / 2.0)));
  if (british) tr *= 0.3;
  s.attackSeconds = ta;
  s.attackGrowth = std::exp(g / ta);
  s.releaseSeconds = tr;
  s.releaseGrowth = std::exp(g / tr);
  s.memorySeconds = KnobStepTable(kMemorySeconds, rl);
  // No hold up to release 5, rising to 180 ms at 8. At a 48 kHz host rate that is 0.18 * 96000 =
  // 17280 sub-samples.
  s.releaseHoldSubSamples = releaseTaper * 0.18 * fs2;
  // Uses tr after the British factor, so British mode also raises this limit.
  s.releaseSlopeLimitDb = g * 6.9 * model.releaseSlopeFactor / tr;
  s.releaseKnob = rl;
  s.gridOffsetDb = GridOffsetDb(n, knobs.attack, knobs.release);

  const double slowBase = 0.8 - 0.08 * std::min(rl, 5.0);
  const double longRelease = Ramp01((rl - 5.0) / 5.0);
  s.slowBase = model.opto ? 0.6 * slowBase : model.slowScale * slowBase;
  // The first factor tapers the depth over release 5 to 10, while the second grows over 0 to 5 and
  // can be negative. For 6:1 the depth is -0.4 at release 0, 1.6 at 5 and 0.32 at 10.
  s.slowDepth = (1.0 - model.slowTaper * longRelease) * (0.4 * model.slowSlope * std::min(rl, 5.0) - 0.4 * model.slowOffset);
  s.slowScale = model.slowScale;
  // Falls from 1.6 at release 5 to 0.32 at 10, except for the opto ratio, which keeps 1.6
  // throughout.
  s.marginScale = 1.6 - 1.28 * longRelease * (1.0 - (model.opto ? 1.0 : 0.0));

  s.levelReductionFactor = model.levelReductionFactor;
  s.rippleDepth = 0.12 - 0.012 * std::min(rl, 5.0);
  s.harmonicWeight = 0.3 + 0.7 * Ramp01((a - 3.0) / 4.0);
  s.distortionKnee = model.distortionKnee;
  s.distortionKnee3 = model.distortionKnee3;
  s.distortionBase = model.distortionBase;
  s.distortion2Amount = model.distortion2;
  s.distortion3Amount = model.distortion3;
  return s;
}

}  // namespace qm::corvin
