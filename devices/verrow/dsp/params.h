#pragma once
// The core's parameters as the patch and the host address them: by name (the name table) and by
// slot (a position in that table). The fields follow the name table; the engine's own record
// lists them with `armed` after the programme section's controls (kDumpOrder).

namespace qm::verrow {

struct Params {
  double armed = 0.0;     // not 0: programme changes are sampled every 8 ms and glided in
  double lf_freq = 3.0;   // position 0..3: 20, 30, 60, 100 Hz
  double lf_boost = 0.0;  // 0 .. 10
  double lf_atten = 0.0;  // 0 .. 10
  double hf_freq = 4.0;   // position 0..6: 3, 4, 5, 8, 10, 12, 16 kHz
  double hf_boost = 0.0;  // 0 .. 10
  double hf_bw = 0.0;     // 0 narrowest .. 10 widest
  double hfa_freq = 1.0;  // position 0..2: 5, 10, 20 kHz
  double hf_atten = 0.0;  // 0 .. 10
  double valve = 1.0;     // on from 0.5
  double in_gain = 0.0;   // dB, -20 .. 20
  double out_gain = 0.0;  // dB, -20 .. 20
  double me_low_freq = 2.0;   // position 0..4: 200, 300, 500, 700, 1000 Hz
  double me_low_peak = 0.0;   // 0 .. 10
  double me_mid_freq = 4.0;   // position 0..10: 0.2 .. 7 kHz
  double me_mid_dip = 0.0;    // 0 .. 10
  double me_high_freq = 2.0;  // position 0..4: 1.5, 2, 3, 4, 5 kHz
  double me_high_peak = 0.0;  // 0 .. 10
  double me_out_gain = 0.0;   // dB, -10 .. 10
  double me_in = 1.0;         // mid-range section in from 0.5
  double pe_in = 1.0;         // programme section in from 0.5
};

inline constexpr int kNumDspParams = 21;

inline constexpr const char* kDspParamNames[kNumDspParams] = {
    "armed",    "lf_freq",     "lf_boost",    "lf_atten",    "hf_freq",    "hf_boost",     "hf_bw",
    "hfa_freq", "hf_atten",    "valve",       "in_gain",     "out_gain",   "me_low_freq",  "me_low_peak",
    "me_mid_freq", "me_mid_dip", "me_high_freq", "me_high_peak", "me_out_gain", "me_in",    "pe_in"};

inline constexpr double Params::* kParamMembers[kNumDspParams] = {
    &Params::armed,       &Params::lf_freq,      &Params::lf_boost,    &Params::lf_atten,
    &Params::hf_freq,     &Params::hf_boost,     &Params::hf_bw,       &Params::hfa_freq,
    &Params::hf_atten,    &Params::valve,        &Params::in_gain,     &Params::out_gain,
    &Params::me_low_freq, &Params::me_low_peak,  &Params::me_mid_freq, &Params::me_mid_dip,
    &Params::me_high_freq, &Params::me_high_peak, &Params::me_out_gain, &Params::me_in,
    &Params::pe_in};

// The engine record's parameter order (and the diagnostic dump's), as slots of the name table.
inline constexpr int kDumpOrder[kNumDspParams] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 12, 13, 14, 15, 16, 17, 18, 19, 20};

inline double& ParamSlot(Params& params, int slot) { return params.*kParamMembers[slot]; }
inline double ParamSlot(const Params& params, int slot) { return params.*kParamMembers[slot]; }

}  // namespace qm::verrow
