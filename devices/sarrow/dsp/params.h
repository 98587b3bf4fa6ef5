#pragma once
// The DSP parameters of the preamplifier and equaliser, in name-table order (also the order of the
// dump and of the record). The host writes every one of them, unscaled.

#include <array>

namespace qm::sarrow {

struct Params {
  double p_gain = 4.0;   // gain step 0..21: line -20..+10, off, mic 20..50, off, mic 55..80
  double p_hf = 0.0;     // high shelf gain, -16..16 dB
  double p_midf = 0.0;   // mid frequency index 0..6 (0 off)
  double p_midg = 0.0;   // mid gain, -18..18 dB
  double p_lff = 0.0;    // low frequency index 0..4 (0 off)
  double p_lfg = 0.0;    // low gain, -16..16 dB
  double p_hpf = 0.0;    // high-pass index 0..4 (0 off)
  double p_eq = 1.0;     // equaliser in above 0.5
  double p_phase = 0.0;  // polarity reversed above 0.5
  double p_out = 0.0;    // output level, -40..0 dB; -39.9 or lower is silence
  double p_noise = 1.0;  // modelled noise on above 0.5
};

// The DSP parameter name table: a name's position is its slot.
inline constexpr std::array<const char*, 11> kDspParamNames = {
    "p_gain", "p_hf", "p_midf", "p_midg", "p_lff", "p_lfg", "p_hpf", "p_eq", "p_phase", "p_out", "p_noise"};

inline constexpr std::array<double Params::*, 11> kParamSlots = {
    &Params::p_gain, &Params::p_hf, &Params::p_midf, &Params::p_midg, &Params::p_lff,  &Params::p_lfg,
    &Params::p_hpf,  &Params::p_eq, &Params::p_phase, &Params::p_out, &Params::p_noise};

inline double& ParamSlot(Params& params, int slot) { return params.*kParamSlots[slot]; }

}  // namespace qm::sarrow
