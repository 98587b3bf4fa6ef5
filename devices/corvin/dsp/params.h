#pragma once
// The DSP parameters of the two-strip compressor, in the order of its name table. The host and
// the patch write them between calls; the core only reads them (clamping and rounding on read).

namespace qm::corvin {

struct Params {
  double p_in = 5.0;      // input knob, 0..10.5
  double p_atk = 5.0;     // attack knob, 0..10.5
  double p_rel = 5.0;     // release knob, 0..10.5
  double p_out = 5.0;     // output knob, 0..10.5
  double p_ratio = 4.0;   // ratio index 0..7 ("1:1" .. "Nuke")
  double p_det = 0.0;     // detector index 0..7: bit 0 high-pass, bit 1 band emphasis, bit 2 link
  double p_audio = 0.0;   // audio index 0..5: bit 0 high-pass, 2..3 distortion 2, 4..5 distortion 3
  double p_byp = 0.0;     // strip bypass
  double p_ilink = 0.0;   // image link (shared)
  double p_brit = 0.0;    // British mode
  double p_power = 1.0;   // power (shared)
  double p_hr = 16.0;     // headroom in dB, 4..28 (shared)
  double p_mix = 100.0;   // dry/wet mix in percent
  double p_j11 = 1.0;     // 1:1 jumper: steep curve when on (shared)
  double p_ms = 0.0;      // mid/side operation requested (shared)
  double p_sth = 0.0;     // side threshold offset in dB, -10..10 (shared)
  double p_lnk = 1.0;     // strip 2 follows strip 1's settings (shared)
  double p_in_r = 5.0;
  double p_atk_r = 5.0;
  double p_rel_r = 5.0;
  double p_out_r = 5.0;
  double p_ratio_r = 4.0;
  double p_det_r = 0.0;
  double p_audio_r = 0.0;
  double p_byp_r = 0.0;
  double p_brit_r = 0.0;
  double p_mix_r = 100.0;

  bool operator==(const Params&) const = default;
};

inline constexpr int kNumDspParams = 27;

inline constexpr const char* kDspParamNames[kNumDspParams] = {
    "p_in",    "p_atk",  "p_rel",   "p_out",  "p_ratio",   "p_det",   "p_audio",   "p_byp",   "p_ilink",
    "p_brit",  "p_power", "p_hr",   "p_mix",  "p_j11",     "p_ms",    "p_sth",     "p_lnk",   "p_in_r",
    "p_atk_r", "p_rel_r", "p_out_r", "p_ratio_r", "p_det_r", "p_audio_r", "p_byp_r", "p_brit_r", "p_mix_r"};

inline constexpr double Params::* kDspParamMembers[kNumDspParams] = {
    &Params::p_in,    &Params::p_atk,   &Params::p_rel,   &Params::p_out,     &Params::p_ratio,
    &Params::p_det,   &Params::p_audio, &Params::p_byp,   &Params::p_ilink,   &Params::p_brit,
    &Params::p_power, &Params::p_hr,    &Params::p_mix,   &Params::p_j11,     &Params::p_ms,
    &Params::p_sth,   &Params::p_lnk,   &Params::p_in_r,  &Params::p_atk_r,   &Params::p_rel_r,
    &Params::p_out_r, &Params::p_ratio_r, &Params::p_det_r, &Params::p_audio_r, &Params::p_byp_r,
    &Params::p_brit_r, &Params::p_mix_r};

// DSP parameter `slot` (0 .. kNumDspParams - 1), as the name table numbers them.
inline double& ParamSlot(Params& params, int slot) { return params.*kDspParamMembers[slot]; }
inline double ParamSlot(const Params& params, int slot) { return params.*kDspParamMembers[slot]; }

}  // namespace qm::corvin
