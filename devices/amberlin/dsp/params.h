#pragma once
// The DSP parameters of the two-strip limiter, in the order of the name table through which the
// host side and the patch address them.

#include <cstddef>

namespace qm::amberlin {

struct Params {
  double p_in = 0.5;     // strip-1 input knob, 0..1
  double p_out = 0.5;    // strip-1 output knob, 0..1
  double p_att = 4.0;    // strip-1 attack knob, 1..7; below 0.5 the off position
  double p_rel = 4.0;    // strip-1 release knob, 1..7
  double p_b1 = 0.0;     // strip-1 ratio buttons, 1 the highest ratio, pressed above 0.5
  double p_b2 = 0.0;
  double p_b3 = 0.0;
  double p_b4 = 1.0;
  double p_model = 1.0;  // 0 "Rev A", 1 "LN", 2 "AE"
  double p_meter = 0.0;  // 0 GR, 1 "+8", 2 "+4", 3 Off (device bypassed)
  double p_link = 1.0;   // stereo link between the detectors, 0..1
  double p_ms = 0.0;     // 0 left/right, 1 mid/side
  double p_sthr = 0.0;   // side threshold, dB
  double p_head = 0.0;   // headroom, dB
  double p_itr = 0.0;    // input trim, dB
  double p_otr = 0.0;    // output trim, dB
  double p_mix = 1.0;    // wet share
  double p_inR = 0.5;    // strip 2's own copies of the strip-1 controls
  double p_outR = 0.5;
  double p_attR = 4.0;
  double p_relR = 4.0;
  double p_b1R = 0.0;
  double p_b2R = 0.0;
  double p_b3R = 0.0;
  double p_b4R = 1.0;
  double p_clk = 1.0;    // strip link: strip 2 follows strip 1's controls
  double p_schp = 20.0;  // side-chain high-pass, Hz; 20 is off
};

inline constexpr const char* kDspParamNames[] = {
    "p_in",   "p_out",  "p_att",  "p_rel",  "p_b1", "p_b2", "p_b3",  "p_b4",  "p_model",
    "p_meter", "p_link", "p_ms",  "p_sthr", "p_head", "p_itr", "p_otr", "p_mix", "p_inR",
    "p_outR", "p_attR", "p_relR", "p_b1R",  "p_b2R", "p_b3R", "p_b4R", "p_clk", "p_schp"};
inline constexpr int kNumDspParams = static_cast<int>(std::size(kDspParamNames));

inline constexpr double Params::*kParamMembers[] = {
    &Params::p_in,   &Params::p_out,  &Params::p_att,  &Params::p_rel,  &Params::p_b1,   &Params::p_b2,
    &Params::p_b3,   &Params::p_b4,   &Params::p_model, &Params::p_meter, &Params::p_link, &Params::p_ms,
    &Params::p_sthr, &Params::p_head, &Params::p_itr,  &Params::p_otr,  &Params::p_mix,  &Params::p_inR,
    &Params::p_outR, &Params::p_attR, &Params::p_relR, &Params::p_b1R,  &Params::p_b2R,  &Params::p_b3R,
    &Params::p_b4R,  &Params::p_clk,  &Params::p_schp};
static_assert(std::size(kParamMembers) == std::size(kDspParamNames));
static_assert(sizeof(Params) == kNumDspParams * sizeof(double));

// Parameter `slot` of the name table (0 <= slot < kNumDspParams).
inline double& ParamSlot(Params& params, int slot) { return params.*kParamMembers[slot]; }

}  // namespace qm::amberlin
