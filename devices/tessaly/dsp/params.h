#pragma once
// The DSP parameters of the dual-section bus compressor, in name-table order (also the order of the
// dump). Section a works on the left channel (mid in MS), section b on the right (side); each has
// the same 21 controls. The host writes every one of them, unscaled.

namespace qm::tessaly {

struct Params {
  // Section a
  double p_thr_a = 10.0;     // threshold control, -20..20 (tapered to dB)
  double p_mkp_a = 0.0;      // make-up gain, dB
  double p_tlk_a = 1.0;      // auto gain on
  double p_atk_a = 3.0;      // attack position 0..5
  double p_amod_a = 0.0;     // attack: whole positions at or below 0.5, free above
  double p_rel_a = 1.0;      // release position 0..5 (above 4.5 Auto)
  double p_rmod_a = 0.0;     // release: whole positions at or below 0.5, free above
  double p_rat_a = 3.0;      // ratio index 0..6
  double p_mix_a = 100.0;    // compressor mix, %
  double p_in_a = 1.0;       // compressor in
  double p_hpf_a = 10.0;     // side-chain high-pass, Hz
  double p_mf_a = 2500.0;    // side-chain peak frequency, Hz
  double p_mfg_a = 0.0;      // side-chain peak gain, dB
  double p_lpf_a = 20000.0;  // side-chain low-pass, Hz
  double p_solo_a = 0.0;     // side-chain listen on
  double p_sat_a = 0.0;      // saturation on
  double p_post_a = 1.0;     // saturation position: 0 before the compressor, 1 after
  double p_smix_a = 100.0;   // saturation mix, %
  double p_odd_a = 50.0;     // odd-harmonic drive, %
  double p_even_a = 0.0;     // even-harmonic amount, %
  double p_tone_a = 0.0;     // tilt, -10..10
  // Section b
  double p_thr_b = 10.0;
  double p_mkp_b = 0.0;
  double p_tlk_b = 1.0;
  double p_atk_b = 3.0;
  double p_amod_b = 0.0;
  double p_rel_b = 1.0;
  double p_rmod_b = 0.0;
  double p_rat_b = 3.0;
  double p_mix_b = 100.0;
  double p_in_b = 1.0;
  double p_hpf_b = 10.0;
  double p_mf_b = 2500.0;
  double p_mfg_b = 0.0;
  double p_lpf_b = 20000.0;
  double p_solo_b = 0.0;
  double p_sat_b = 0.0;
  double p_post_b = 1.0;
  double p_smix_b = 100.0;
  double p_odd_b = 50.0;
  double p_even_b = 0.0;
  double p_tone_b = 0.0;
  // Both sections
  double p_mode = 1.0;     // 0 MN, 1 ST (linked detectors), 2 MS
  double p_bal = 0.0;      // mid/side balance of the compression, -100..100
  double p_width = 100.0;  // stereo width, %
  double p_head = 0.0;     // saturation headroom, dB
  double p_gin = 0.0;      // input gain, dB
  double p_gout = 0.0;     // output gain, dB
  double p_iolk = 1.0;     // output gain follows the input gain inversely
  double p_hq = 0.0;       // saturation oversampling: 0 off, 1 2x, 2 4x
  double p_byp = 0.0;      // bypass on
};

inline constexpr int kNumDspParams = 51;
inline constexpr int kSectionParamCount = 21;  // slot of a section b control = slot of its twin + 21

// The DSP parameter name table: a name's position is its slot.
inline constexpr const char* kDspParamNames[kNumDspParams] = {
    "p_thr_a",  "p_mkp_a",  "p_tlk_a",  "p_atk_a", "p_amod_a", "p_rel_a",  "p_rmod_a", "p_rat_a",  "p_mix_a",
    "p_in_a",   "p_hpf_a",  "p_mf_a",   "p_mfg_a", "p_lpf_a",  "p_solo_a", "p_sat_a",  "p_post_a", "p_smix_a",
    "p_odd_a",  "p_even_a", "p_tone_a", "p_thr_b", "p_mkp_b",  "p_tlk_b",  "p_atk_b",  "p_amod_b", "p_rel_b",
    "p_rmod_b", "p_rat_b",  "p_mix_b",  "p_in_b",  "p_hpf_b",  "p_mf_b",   "p_mfg_b",  "p_lpf_b",  "p_solo_b",
    "p_sat_b",  "p_post_b", "p_smix_b", "p_odd_b", "p_even_b", "p_tone_b", "p_mode",   "p_bal",    "p_width",
    "p_head",   "p_gin",    "p_gout",   "p_iolk",  "p_hq",     "p_byp"};

inline constexpr double Params::*kParamMembers[kNumDspParams] = {
    &Params::p_thr_a,  &Params::p_mkp_a,  &Params::p_tlk_a,  &Params::p_atk_a,  &Params::p_amod_a,
    &Params::p_rel_a,  &Params::p_rmod_a, &Params::p_rat_a,  &Params::p_mix_a,  &Params::p_in_a,
    &Params::p_hpf_a,  &Params::p_mf_a,   &Params::p_mfg_a,  &Params::p_lpf_a,  &Params::p_solo_a,
    &Params::p_sat_a,  &Params::p_post_a, &Params::p_smix_a, &Params::p_odd_a,  &Params::p_even_a,
    &Params::p_tone_a, &Params::p_thr_b,  &Params::p_mkp_b,  &Params::p_tlk_b,  &Params::p_atk_b,
    &Params::p_amod_b, &Params::p_rel_b,  &Params::p_rmod_b, &Params::p_rat_b,  &Params::p_mix_b,
    &Params::p_in_b,   &Params::p_hpf_b,  &Params::p_mf_b,   &Params::p_mfg_b,  &Params::p_lpf_b,
    &Params::p_solo_b, &Params::p_sat_b,  &Params::p_post_b, &Params::p_smix_b, &Params::p_odd_b,
    &Params::p_even_b, &Params::p_tone_b, &Params::p_mode,   &Params::p_bal,    &Params::p_width,
    &Params::p_head,   &Params::p_gin,    &Params::p_gout,   &Params::p_iolk,   &Params::p_hq,
    &Params::p_byp};

inline double& ParamSlot(Params& params, int slot) {
  return params.*kParamMembers[slot];
}
inline double ParamSlot(const Params& params, int slot) {
  return params.*kParamMembers[slot];
}

// One section's 21 controls, read from the section's slots.
struct SectionParams {
  double thr, mkp, tlk, atk, amod, rel, rmod, rat, mix, in, hpf, mf, mfg, lpf, solo, sat, post, smix, odd,
      even, tone;
};
static_assert(sizeof(SectionParams) == kSectionParamCount * sizeof(double));

inline SectionParams ReadSection(const Params& params, int section) {
  double values[kSectionParamCount];
  for (int i = 0; i < kSectionParamCount; ++i)
    values[i] = ParamSlot(params, section * kSectionParamCount + i);
  return {values[0],  values[1],  values[2],  values[3],  values[4],  values[5],  values[6],
          values[7],  values[8],  values[9],  values[10], values[11], values[12], values[13],
          values[14], values[15], values[16], values[17], values[18], values[19], values[20]};
}

}  // namespace qm::tessaly
