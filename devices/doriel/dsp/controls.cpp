/*
 * Turns the switch positions and tuning values into the coefficients that the detector, link, gain
 * stage and meters run on. DesignControls rounds the switches to indices, picks rows from the
 * fitted tables or evaluates the variable release curves, lets positive or non-negative tuning
 * values replace fitted ones, and last converts times in seconds to one-pole shares at the sample
 * rate. That order matters: the feedback detector's values go in before the overrides, and the Y
 * weight is computed after them. Nothing is kept between calls; Core decides when to call again.
 */
#include "devices/doriel/dsp/controls.h"

#include <cmath>

#include "framework/dsp/glide.h"

namespace qm::doriel {
namespace {

// The exact value is 1 / 0.69315, matching the five-decimal logarithms added in the segments
// below, so u runs from 0 to 1 over a doubling of time to within about 1e-5.
constexpr double kPerOctave = 1.4426891726177593;  // 1 / ln 2, as the release fits were made

// Static curve per knee (hard, medium, soft) and ratio (1.5:1 .. INF:1).
struct CurvePoint {
  // The slope is near 1 - 1/ratio: 1.5:1 would ideally give 0.333, and the hard knee's fit has
  // 0.317.
  double thresholdOffsetDb, kneeWidthDb, slope;
};
constexpr CurvePoint kCurve[3][7] = {
    {{-0.159, 4.495, 0.31702}, {-1.694, 2.925, 0.46519}, {-2.513, 3.802, 0.62645}, {-2.813, 3.677, 0.71049},
     {-3.05, 3.455, 0.79091}, {-3.218, 0.855, 0.8457}, {-3.405, 1.073, 0.94304}},
    {{3.19, 7.68, 0.30736}, {-0.396, 6.392, 0.45709}, {-2.452, 5.254, 0.61663}, {-3.144, 5.22, 0.70173},
     {-3.7, 4.785, 0.78248}, {-4.033, 4.5, 0.8384}, {-4.504, 4.357, 0.93519}},
    {{7.384, 27.669, 0.33681}, {0.914, 18.659, 0.47519}, {-2.24, 14.742, 0.64825}, {-3.345, 13.424, 0.73971},
     {-4.21, 12.346, 0.82672}, {-4.716, 11.758, 0.88771}, {-5.47, 10.819, 0.99157}}};

struct AttackPoint {
  double seconds, releaseMultiplier;
};
constexpr AttackPoint kAttack[7] = {{0.000243, 0.183}, {0.000437, 0.179}, {0.001525, 0.311}, {0.005946, 0.987},
                                    {0.012026, 1.703}, {0.018566, 2.352}, {0.043072, 3.433}};
constexpr AttackPoint kAttackOutside{0.000126, 1};

// The release model: branch weights, branch times X and Y, level-follower time Z and the attack
// time c3 of the slow branches.
struct Release {
  // Branch Y has no stored weight; it gets what wFast and wX leave, 1 - 0 - 0.589 = 0.411 in the
  // first row of kRelease. A c3 of 0 means the slow branches have no attack time of their own.
  double wFast, wX, y, x, z, c3;
};
constexpr Release kReleaseStart{0.25, 0.25, 0.5, 0.05, 0.01, 0};
constexpr Release kRelease[6] = {{0, 0.589, 0.032, 0.03316, 0.00885, 0},
                                 {0, 1, 0.001, 0.04436, 0.01087, 1},
                                 {0.0015, 0.9467, 4.0513, 0.0544, 0.01188, 0.12017},
                                 {0.0012, 0.9913, 1.0508, 0.2296, 0.02177, 0.17947},
                                 {0.0006, 0.9832, 1.831, 0.35282, 0.02809, 0.18164},
                                 {0.0003, 0.968, 3.0295, 0.60509, 0.03365, 0.20747}};
constexpr Release kReleaseSoft[6] = {{0.0036, 0.4299, 0.044, 0.04842, 0.00885, 0},
                                     {0.0038, 0.9863, 0.0305, 0.06399, 0.01087, 0},
                                     {0.0016, 0.5342, 0.182, 0.05027, 0.01188, 0},
                                     {0.0012, 0.4694, 0.7758, 0.06965, 0.02177, 0},
                                     {0.001, 0.4, 1.3323, 0.06366, 0.02809, 0.0001},
                                     {0.0003, 0.4289, 2.2167, 0.07686, 0.03365, 0.0003}};
// EffectiveThresholdDb subtracts these, so a negative entry raises the threshold.
constexpr double kReleaseOffsetDb[6] = {-0.352, -0.279, -0.2, 0, 0.127, 0.28};

// The feedback detector's release: X weight and time, Y time, release and attack multipliers.
struct OldRelease {
  double wX, x, y, releaseMultiplier, attackMultiplier;
};
constexpr OldRelease kOldRelease[6] = {{0.639, 0.03167, 0.035, 1.277, 0.762}, {0.939, 0.04384, 0.0446, 1.274, 0.767},
                                       {0.651, 0.06465, 0.0641, 1.368, 0.776}, {0.497, 0.06398, 0.4092, 1.289, 0.846},
                                       {0.473, 0.07355, 0.8145, 1.241, 0.895}, {0.429, 0.08604, 1.6199, 0.913, 0.869}};

// Core::Reset starts the link glide at the last entry, so that position is at rest straight after
// a reset.
constexpr double kLinkAmount[7] = {0, 0.383, 0.535, 0.694, 0.8, 0.9, 0.983};
constexpr double kOldOffsetDb[3] = {3.45, 3.42, 3.4};
constexpr double kNoiseAmplitude = 4.875752668197414e-05;
constexpr double kSecondHarmonic = 4e-5;

bool InTable(int index, int size) { return index >= 0 && index < size; }

// The variable release between the fitted points. Segments are tried in order and a later one
// wins on a shared bound.
Release VariableRelease(double e) {
  // The time e is in seconds. Each segment starts from a kRelease row, the rows standing at 0.05,
  // 0.1, 0.2, 0.5, 1 and 2 s, and moves linearly in ln e.
  const double ln = std::log(e);
  Release r = kReleaseStart;
  // Halfway in pitch, e = 0.0707 gives u = 0.5, hence wX = 0.7945 and y = 0.0165.
  if (e >= 0.05 && e <= 0.1) {
    const double u = (ln + 2.99573) * kPerOctave;
    r = {0, 0.589 + 0.411 * u, 0.032 - 0.031 * u, 0.03316 + 0.0112 * u, 0.00885 + 0.00202 * u, u};
  }
  // Here the slopes are per unit of ln e, so v ends at 0.693, not 1. Y's time climbs from 0.001 to
  // 4.05 s while its weight grows from 0 to 0.0518.
  if (e >= 0.1 && e <= 0.2) {
    const double v = ln + 2.30259;
    r = {0.002164033758926639 * v,          1 - 0.07689533290052657 * v,
         0.001 + 5.843323955853711 * v,     0.04436 + 0.014484599293082304 * v,
         0.01087 + 0.001457116064343937 * v, 1 - 1.2693212147442832 * v};
  }
  if (e >= 0.2 && e <= 0.5) {
    const double v = ln + 1.60944;
    r = {0.0015 - 0.00032740726189306875 * v, 0.9467 + 0.04867454626810289 * v,
         4.0513 - 3.27461829770051 * v,       0.0544 + 0.19119492737015575 * v,
         0.01188 + 0.010793526067074835 * v,  0.12017 + 0.06471750210086326 * v};
  }
  if (e >= 0.5 && e <= 1) {
    const double u = (ln + 0.69315) * kPerOctave;
    r = {0.0012 - 0.0006 * u,  0.9913 - 0.008 * u,   1.0508 + 0.7802 * u,
         0.2296 + 0.12323 * u, 0.02177 + 0.00632 * u, 0.17947 + 0.00217 * u};
  }
  if (e >= 1 && e <= 2) {
    const double u = ln * kPerOctave;
    r = {0.0006 - 0.0003 * u,    0.9832 - 0.0153 * u,  1.831 + 1.1985 * u,
         0.35282 + 0.25227 * u, 0.02809 + 0.00556 * u, 0.18164 + 0.02583 * u};
  }
  // Past the last row only Y's time keeps growing, to about 4.54 s at e = 3.
  if (e >= 2 && e <= 3) r = {0.0003, 0.968, 3.0295 + 3.735911411448442 * (ln - 0.69315), 0.60509, 0.03365, 0.20747};
  return r;
}

// The same scheme starting from the kReleaseSoft rows. Below 0.5 s c3 stays 0, so the slow
// branches use the fast attack share unless p_c3 is set.
Release VariableReleaseSoft(double e) {
  const double ln = std::log(e);
  Release r = kReleaseStart;
  if (e >= 0.05 && e <= 0.1) {
    const double u = (ln + 2.99573) * kPerOctave;
    r = {0.0036 + 0.0001 * u, 0.4299 + 0.5564 * u, 0.044 - 0.0135 * u, 0.04842 + 0.01556 * u, 0.00885 + 0.00202 * u, 0};
  }
  if (e >= 0.1 && e <= 0.2) {
    const double u = (ln + 2.30259) * kPerOctave;
    r = {0.0038 - 0.0022 * u, 0.9863 - 0.4521 * u, 0.0305 + 0.1515 * u, 0.06399 - 0.01372 * u, 0.01087 + 0.00101 * u, 0};
  }
  if (e >= 0.2 && e <= 0.5) {
    // The factor is 1 / 0.91629, that is 1 / ln 2.5, because this segment spans 0.2 to 0.5 s
    // rather than a doubling.
    const double u = (ln + 1.60944) * 1.0913575396435626;
    r = {0.0016 - 0.0003 * u, 0.5342 - 0.0648 * u, 0.182 + 0.5938 * u, 0.05027 + 0.01937 * u, 0.01188 + 0.00989 * u, 0};
  }
  if (e >= 0.5 && e <= 1) {
    const double u = (ln + 0.69315) * kPerOctave;
    r = {0.0012 - 0.0002 * u,    0.4694 - 0.0694 * u,  0.7758 + 0.5566 * u,
         0.06965 - 0.00599 * u, 0.02177 + 0.00632 * u, 0.0001 * u};
  }
  if (e >= 1 && e <= 2) {
    const double d = ln;
    r = {0.001 - 0.0010098824208324315 * d,    0.4 + 0.04169371708865324 * d,
         1.3323 + 1.2759143042631462 * d,      0.06366 + 0.019043497078554423 * d,
         0.02809 + 0.008021351799754741 * d,   0.0001 + 0.0002885378345235519 * d};
  }
  if (e >= 2 && e <= 3) r = {0.0003, 0.4289, 2.2167 + 2.733371149530175 * (ln - 0.69315), 0.07686, 0.03365, 0.0003};
  return r;
}

// These segments have their own break points, apart from those of the release times.
double VariableReleaseOffsetDb(double e) {
  const double ln = std::log(e);
  double offset = 0;
  if (e >= 0.05 && e <= 0.15) offset = (ln + 2.99573) * 0.13653616843101737 - 0.518;
  if (e >= 0.15 && e <= 0.2) offset = (ln + 1.89712) * 0.3128476084538376 - 0.368;
  if (e >= 0.2 && e <= 0.25) offset = (ln + 1.60944) * 0.29129694362283765 - 0.278;
  if (e >= 0.25 && e <= 0.5) offset = (ln + 1.38629) * 0.07501983697612348 - 0.213;
  if (e >= 0.5 && e <= 0.75) offset = (ln + 0.69315) * 0.8631957974696031 - 0.161;
  if (e >= 0.75 && e <= 1.1) offset = (ln + 0.28768) * 0.36293375806156825 + 0.189;
  if (e >= 1.1 && e <= 1.5) offset = (ln - 0.09531) * 0.24181847493148476 + 0.328;
  if (e >= 1.5 && e <= 3) offset = (ln - 0.40547) * 0.08223328283921229 + 0.403;
  return offset;
}

}  // namespace

// Halves round upwards: 1.5 gives 2 and -0.5 gives 0.
int Nearest(double value) {
  const double n = std::floor(value + 0.5);
  if (!(n > -1000)) return -1000;  // far outside every table, also for NaN
  // Bounding before the cast matters, since converting a double that does not fit an int is
  // undefined. A huge release value still counts as variable, being above 5.
  return n < 1000 ? static_cast<int>(n) : 1000;
}

ControlSet DesignControls(const Params& p, double sampleRate) {
  // k(tau): the share of a one-pole with time constant tau, in seconds.
  const auto share = [sampleRate](double seconds) { return dsp::OnePoleShare(1.0 / seconds, sampleRate); };
  const int knee = Nearest(p.p_knee), attack = Nearest(p.p_attack), release = Nearest(p.p_release);
  const int ratio = Nearest(p.p_ratio), link = Nearest(p.p_link);
  const bool soft = knee == 2;
  ControlSet c;

  // Either index out of range selects a plain 0.5 slope with no offset and no knee.
  const CurvePoint curve = InTable(knee, 3) && InTable(ratio, 7) ? kCurve[knee][ratio] : CurvePoint{0, 0, 0.5};
  c.slope = curve.slope;
  c.thresholdOffsetDb = curve.thresholdOffsetDb;
  c.kneeHalf = 0.5 * curve.kneeWidthDb;
  // The floor keeps the inverse finite for the zero-width fallback, which gets 1000.
  c.kneeInv = 1.0 / std::fmax(curve.kneeWidthDb, 0.001);
  c.kneeHalfInv = 0.5 * c.kneeInv;
  c.ratioIndex = ratio;

  const AttackPoint att = InTable(attack, 7) ? kAttack[attack] : kAttackOutside;

  double e = p.p_relvar * 0.001;
  // Milliseconds become seconds, held to the range the segments cover. NaN passes both
  // comparisons, matches no segment and so ends with kReleaseStart and a zero offset.
  e = e < 0.05 ? 0.05 : (e > 3 ? 3 : e);
  Release r = kReleaseStart;
  if (InTable(release, 6)) r = soft ? kReleaseSoft[release] : kRelease[release];
  if (release >= 6) r = soft ? VariableReleaseSoft(e) : VariableRelease(e);
  c.releaseOffsetDb = InTable(release, 6) ? kReleaseOffsetDb[release] : (release >= 6 ? VariableReleaseOffsetDb(e) : 0);

  // Without a fixed feedback row, the feedback detector borrows the feed-forward release. The fast
  // weight is folded into X because wFast is cleared below, which leaves Y's share unchanged: at 1
  // s with a hard knee, X gets 0.0006 + 0.9832 = 0.9838.
  OldRelease old{r.wFast + r.wX, r.x, r.y, 1, 1};
  if (InTable(release, 6)) old = kOldRelease[release];

  c.linkTarget = InTable(link, 7) ? kLinkAmount[link] : 0;
  c.oldOffsetDb = InTable(knee, 3) ? kOldOffsetDb[knee] : kOldOffsetDb[0];
  c.typeOld = p.p_type > 0.5 ? 1 : 0;
  if (c.typeOld == 1) {
    r.wX = old.wX;
    r.wFast = 0;
    r.x = old.x;
    r.y = old.y;
  } else {
    old.attackMultiplier = 1;
  }

  // Weights accept 0 as an override, so a negative value selects the fit; times need a positive
  // value, as a zero time has no rate.
  c.wFast = p.p_orb >= 0 ? p.p_orb : r.wFast;
  c.wX = p.p_ora2 >= 0 ? p.p_ora2 : r.wX;
  const double relY = p.p_ors > 0 ? p.p_ors : r.y;
  const double attackSeconds = p.p_ota > 0 ? p.p_ota : att.seconds;
  const double relX = p.p_orf > 0 ? p.p_orf : r.x;
  c.lateKnee = soft ? p.p_klev : 0;
  c.lateKneeOld = soft ? p.p_klevo : 0;

  // The attack setting scales the level follower's release: the fastest table attack with the
  // first release gives 0.183 * 0.00885 = 0.00162 s. Unlike the branch times, it is not stretched
  // by p_tscale.
  const double relLevel = att.releaseMultiplier * r.z;
  c.kAttack = share(attackSeconds * p.p_tak * p.p_tscale);
  c.kOldAttack = share((1 + 0.3 * c.lateKneeOld) * attackSeconds * old.attackMultiplier * p.p_oak * p.p_tscale);
  c.kOldRelease = share(relLevel * old.releaseMultiplier * p.p_otd);
  c.kRelY = share(p.p_tscale * relY);
  c.kRelMeter = share(relY * p.p_mrs * p.p_tscale);
  c.kRelX = share(p.p_tscale * relX);
  c.kLevelRelease = p.p_lsrel > 0 ? share(p.p_lsrel) : share(relLevel * p.p_tdk);
  // A share of 1 reaches the target in one step. A positive p_tag moves the attack into the
  // branches, so the follower's own attack becomes immediate and the two do not add up.
  c.kAttackFast = 1;
  if (p.p_tag > 0) {
    c.kAttackFast = share(p.p_tag);
    c.kAttack = 1;
  }
  const double slowAttack = p.p_c3 > 0 ? p.p_c3 : r.c3;
  c.kAttackSlow = slowAttack > 0 ? share(slowAttack) : c.kAttackFast;
  // Computed after the overrides so that the three weights still sum to 1.
  c.wY = 1 - c.wFast - c.wX;
  c.kRms = c.kRmsAttack = share(p.p_rmst);
  if (p.p_patk > 0) {
    c.kRmsAttack = share(p.p_patk);
    c.kAttack = 1;
  }

  // The argument is a rate, 1 / 0.0003 s, and no tuning value scales it.
  c.kFast = dsp::OnePoleShare(3333.3333333333335, sampleRate);

  // Indices go out unchecked; in Core, a thrust other than 1 or 2 leaves the detector signal
  // unfiltered, and an unknown meter source gives a zero target.
  c.thrustIndex = Nearest(p.p_thrust);
  c.shapeIndex = Nearest(p.p_shape);
  c.blendIndex = Nearest(p.p_blend);
  c.meterIndex = Nearest(p.p_meter);
  c.msTarget = Nearest(p.p_ms);
  // As factors of 0 or 1 these silence the noise and the harmonics without a branch per sample.
  c.analogOn = c.analogGate = p.p_analog > 0.5 ? 1 : 0;
  c.noiseAmp = c.analogOn * kNoiseAmplitude;
  c.h2Amount = c.analogOn * kSecondHarmonic;
  return c;
}

}  // namespace qm::doriel
