#pragma once
// The core's parameters as the patch and the host address them: by name (the name table) and by
// slot (a position in that table). The fields follow the name table.

namespace qm::lumisk {

struct Params {
  double link = 1.0;   // above 0.5 the strips are linked and strip B follows strip A's controls
  double vusel = 0.0;  // above 0.5 the selected needles show strip B while unlinked
  double peak = 50.0;  // peak reduction of strip A, 0 .. 100
  double gainc = 20.0;  // make-up gain of strip A, 0 .. 100
  double mode = 1.0;    // 1 compress, 2 limit (told apart at 1.5)
  double emph = 0.0;    // detector emphasis of strip A, dB
  double dwmix = 100.0;  // wet share of both strips, %
  double pwr = 1.0;      // below 0.5 the input passes untouched
  double stmode = 0.0;   // above 0.5 mid/side
  double intrim = 0.0;   // input trim of strip A, dB
  double outtrim = 0.0;  // output trim of strip A, dB
  double peakb = 50.0;
  double gaincb = 20.0;
  double modeb = 1.0;
  double emphb = 0.0;
  double intrimb = 0.0;
  double outtrimb = 0.0;
  double sthr = 0.0;    // side threshold, dB: lowers strip B's detector drive in mid/side
  double schpf = 20.0;  // side-chain high-pass cut-off, Hz; in circuit above 20.5
};

inline constexpr int kNumDspParams = 19;

inline constexpr const char* kDspParamNames[kNumDspParams] = {
    "link", "vusel", "peak",  "gainc",  "mode",  "emph",    "dwmix", "pwr",     "stmode", "intrim",
    "outtrim", "peakb", "gaincb", "modeb", "emphb", "intrimb", "outtrimb", "sthr", "schpf"};

inline constexpr double Params::* kParamMembers[kNumDspParams] = {
    &Params::link,    &Params::vusel,   &Params::peak,   &Params::gainc,   &Params::mode,
    &Params::emph,    &Params::dwmix,   &Params::pwr,    &Params::stmode,  &Params::intrim,
    &Params::outtrim, &Params::peakb,   &Params::gaincb, &Params::modeb,   &Params::emphb,
    &Params::intrimb, &Params::outtrimb, &Params::sthr,  &Params::schpf};

// The order in which the engine's record lists its parameters (and the diagnostic dump writes
// them), as slots of the name table: the strip controls first, the patch-only pair after them.
inline constexpr int kDumpOrder[kNumDspParams] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0, 1, 17, 18};

inline double& ParamSlot(Params& params, int slot) { return params.*kParamMembers[slot]; }
inline double ParamSlot(const Params& params, int slot) { return params.*kParamMembers[slot]; }

}  // namespace qm::lumisk
