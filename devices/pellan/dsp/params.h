#pragma once
// The DSP parameters of the two-channel compressor, in record order (the dump order). The name
// table, which the patch addresses, puts `active` first.

#include <array>

namespace qm::pellan {

struct Params {
  double thrL = 0.0;        // threshold knob, -37.79..11.76
  double thrR = 0.0;
  double ratL = 0.5;        // compression knob as a fraction
  double ratR = 0.5;
  double ogL = 0.0;         // output gain, dB
  double ogR = 0.0;
  double metersel = 2.0;    // needles show 0 input, 1 output, 2 gain change
  double igL = 0.0;         // input gain, dB
  double igR = 0.0;
  double mixL = 100.0;      // wet share, %
  double mixR = 100.0;
  double noiseamt = 0.0;    // added noise, 0.5 or less is off
  double hpL = 0.0;         // side-chain high-pass on above 0.5
  double hpR = 0.0;
  double cmode = 0.0;       // 0 linked stereo, 1 two channels, 2 mid/side
  double monsel = 2.0;      // output monitor: 0 left, 1 mono, 2 stereo, 3 right
  double active = 1.0;      // processing in (1) or bypassed to the dry input (0)
  double intrim = 0.0;      // input trim of both channels, dB
  double outtrim = 0.0;     // output trim of both channels, dB
  double refdbfs = -16.5;   // digital level that stands for +4 dBu
  double relrate = 125.0;   // detector release, dB/s
  double attrate = 150.0;   // detector attack, dB/s
  double gratt = 0.2;       // rise time of the gain reduction, ms
  double knee = 0.5;        // soft knee width, dB
  double thd2 = 0.0005;     // second-order distortion of the VCA
  double thd3 = 0.00004;    // third-order distortion of the VCA
  double clipdbu = 26.0;    // clip level of the input and output stages, dBu
};

// The name table: a name's position is its pending slot.
inline constexpr std::array<const char*, 27> kDspParamNames = {
    "active",   "thrL", "thrR",  "ratL",    "ratR",    "ogL",     "ogR",     "metersel", "igL",
    "igR",      "mixL", "mixR",  "noiseamt", "hpL",    "hpR",     "cmode",   "monsel",   "intrim",
    "outtrim", "refdbfs", "relrate", "attrate", "gratt", "knee", "thd2", "thd3", "clipdbu"};

// The record order, which the dump follows.
inline constexpr std::array<const char*, 27> kDspStateNames = {
    "thrL",     "thrR",   "ratL",   "ratR",    "ogL",     "ogR",   "metersel", "igL",  "igR",
    "mixL",     "mixR",   "noiseamt", "hpL",   "hpR",     "cmode", "monsel",   "active", "intrim",
    "outtrim", "refdbfs", "relrate", "attrate", "gratt", "knee", "thd2", "thd3", "clipdbu"};

// The parameters in name-table order.
inline constexpr std::array<double Params::*, 27> kParamSlots = {
    &Params::active,  &Params::thrL,    &Params::thrR,    &Params::ratL,     &Params::ratR,  &Params::ogL,
    &Params::ogR,     &Params::metersel, &Params::igL,    &Params::igR,      &Params::mixL,  &Params::mixR,
    &Params::noiseamt, &Params::hpL,    &Params::hpR,     &Params::cmode,    &Params::monsel, &Params::intrim,
    &Params::outtrim, &Params::refdbfs, &Params::relrate, &Params::attrate,  &Params::gratt, &Params::knee,
    &Params::thd2,    &Params::thd3,    &Params::clipdbu};

inline double& ParamSlot(Params& params, int slot) { return params.*kParamSlots[slot]; }

// The parameters in record order.
inline constexpr std::array<double Params::*, 27> kRecordSlots = {
    &Params::thrL,    &Params::thrR,    &Params::ratL,    &Params::ratR,     &Params::ogL,    &Params::ogR,
    &Params::metersel, &Params::igL,    &Params::igR,     &Params::mixL,     &Params::mixR,   &Params::noiseamt,
    &Params::hpL,     &Params::hpR,     &Params::cmode,   &Params::monsel,   &Params::active, &Params::intrim,
    &Params::outtrim, &Params::refdbfs, &Params::relrate, &Params::attrate,  &Params::gratt,  &Params::knee,
    &Params::thd2,    &Params::thd3,    &Params::clipdbu};

}  // namespace qm::pellan
