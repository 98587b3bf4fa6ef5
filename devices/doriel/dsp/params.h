#pragma once
// The DSP parameters of the bus compressor: the 25 front-panel controls, then the tuning values
// that voice the detector, the release model and the meters. The record order is the dump order;
// the name table below is the order in which the patch addresses them.

namespace qm::doriel {

struct Params {
  double p_thresh = 10;     // threshold, dB (-20..+10)
  double p_attack = 3;      // attack index 0..6
  double p_ratio = 3;       // ratio index 0..6
  double p_release = 3;     // release index 0..5, 6 = variable
  double p_relvar = 500;    // variable release time, ms
  double p_knee = 0;        // 0 hard, 1 medium, 2 soft
  double p_thrust = 2;      // detector filter: 0 flat, 1 medium, 2 loud
  double p_type = 0;        // above 0.5: feedback detector ("Old"), else feed-forward ("New")
  double p_link = 6;        // link index 0..6
  double p_shape = 0;       // link filter: 0 flat, 1 high-pass, 2 low-pass, 3 band-pass
  double p_in = 1;          // compression in (1) or out (0)
  double p_byp = 0;         // bypass (1)
  double p_man = 1;         // above 0.5: manual make-up from p_gain, else automatic
  double p_gain = 0;        // manual make-up, dB
  double p_blend = 0;       // 0 wet only, 1 crossfade, 2 parallel
  double p_mix = 100;       // mix, percent
  double p_meter = 0;       // meter source: 0 gain reduction, 1 output, 2 input
  double p_tilt = 0;        // tilt of the gain reduction between the channels (-2..+2)
  double p_cal = 20;        // level of digital full scale, dBu
  double p_analog = 1;      // analog colour and noise on (above 0.5)
  double p_xfmr = 0;        // output stage headroom: above 0.5 +32 dBu, else +28 dBu
  double p_ms = 0;          // 0 left/right, 1 mid/side
  double p_sth = 0;         // threshold offset of the side channel, dB
  double p_mlev = 0;        // mid output level, dB
  double p_slev = 0;        // side output level, dB
  double p_tscale = 1;      // multiplier of the attack and release time constants
  double p_lsrel = 0;       // > 0: release time of the level follower, s
  double p_tag = 0;         // > 0: attack time of the fast and X branches, s
  double p_patk = 0;        // > 0: attack time of the mean-square detector, s
  double p_orb = -1;        // >= 0: weight of the fast release branch
  double p_ora2 = -1;       // >= 0: weight of the X release branch
  double p_orf = -1;        // > 0: release time X, s
  double p_ors = -1;        // > 0: release time Y, s
  double p_ota = -1;        // > 0: attack time, s
  double p_oldrms = 1;      // feedback detector: mean-square level when > 0, else peak
  double p_tdk = 1;         // multiplier of the level follower's release time
  double p_dfl = 1;         // floor of the level follower below threshold minus half knee, dB
  double p_klev = 1;        // soft knee, feed-forward: knee applied after the release branches
  double p_oak = 1;         // multiplier of the feedback attack time
  double p_oldlev = 1;      // feedback detector: level follower when > 0, solved loop otherwise
  double p_klevo = 1;       // soft knee, feedback: knee applied after smoothing
  double p_vuret = 2.5;     // needle return frequency, Hz
  double p_vudn = 2.1;      // needle drive frequency, Hz
  double p_vuz = 0.81;      // needle damping ratio
  double p_mrs = 1;         // multiplier of release time Y for the meter branch
  double p_c3 = 0;          // > 0: attack time of the Y and meter branches, s
  double p_tofs = 0.3;      // threshold offset, dB
  double p_rgc = 0.01;      // programme-dependent release factor per dB of gain reduction
  double p_rg0 = 0;         // unused by the processing
  double p_otd = 1;         // multiplier of the feedback release time
  double p_rmst = 0.0065;   // mean-square averaging time, s
  double p_tak = 1;         // multiplier of the feed-forward attack time
};

inline constexpr int kNumDspParams = 52;

// The order in which the patch and the host side address the parameters by name.
inline constexpr const char* kDspParamNames[kNumDspParams] = {
    "p_tscale", "p_lsrel",  "p_tag",    "p_patk",   "p_orb",    "p_ora2",  "p_orf",    "p_ors",   "p_ota",
    "p_oldrms", "p_tdk",    "p_dfl",    "p_klev",   "p_oak",    "p_oldlev", "p_klevo", "p_vuret",  "p_vudn",
    "p_vuz",    "p_mrs",    "p_c3",     "p_tofs",   "p_rgc",    "p_rg0",    "p_otd",   "p_rmst",   "p_tak",
    "p_thresh", "p_attack", "p_ratio",  "p_release", "p_relvar", "p_knee",  "p_thrust", "p_type",  "p_link",
    "p_shape",  "p_in",     "p_byp",    "p_man",    "p_gain",   "p_blend", "p_mix",    "p_meter", "p_tilt",
    "p_cal",    "p_analog", "p_xfmr",   "p_ms",     "p_sth",    "p_mlev",  "p_slev"};

// The member behind each entry of kDspParamNames.
inline constexpr double Params::*kDspParamMembers[kNumDspParams] = {
    &Params::p_tscale, &Params::p_lsrel,  &Params::p_tag,    &Params::p_patk,   &Params::p_orb,
    &Params::p_ora2,   &Params::p_orf,    &Params::p_ors,    &Params::p_ota,    &Params::p_oldrms,
    &Params::p_tdk,    &Params::p_dfl,    &Params::p_klev,   &Params::p_oak,    &Params::p_oldlev,
    &Params::p_klevo,  &Params::p_vuret,  &Params::p_vudn,   &Params::p_vuz,    &Params::p_mrs,
    &Params::p_c3,     &Params::p_tofs,   &Params::p_rgc,    &Params::p_rg0,    &Params::p_otd,
    &Params::p_rmst,   &Params::p_tak,    &Params::p_thresh, &Params::p_attack, &Params::p_ratio,
    &Params::p_release, &Params::p_relvar, &Params::p_knee,  &Params::p_thrust, &Params::p_type,
    &Params::p_link,   &Params::p_shape,  &Params::p_in,     &Params::p_byp,    &Params::p_man,
    &Params::p_gain,   &Params::p_blend,  &Params::p_mix,    &Params::p_meter,  &Params::p_tilt,
    &Params::p_cal,    &Params::p_analog, &Params::p_xfmr,   &Params::p_ms,     &Params::p_sth,
    &Params::p_mlev,   &Params::p_slev};

// Slot i of the name table.
inline double& ParamSlot(Params& params, int slot) { return params.*kDspParamMembers[slot]; }
inline double ParamSlot(const Params& params, int slot) { return params.*kDspParamMembers[slot]; }

// The name-table slots in record order (the order of a parameter dump).
inline constexpr int kDumpOrder[kNumDspParams] = {27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39,
                                                  40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 0,
                                                  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                                  14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26};

}  // namespace qm::doriel
