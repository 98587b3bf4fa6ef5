/*
 * Holds a fixed table, keyed by device name, of the parameter values the module benchmark sends
 * through the host. Its audio timing looks up the entry whose name equals the bundle's file name
 * without extension, then finds each parameter by title and converts the plain value to a
 * normalised one through the controller. A device with no entry is still timed, but its heaviest
 * and automation runs then stay at the defaults.
 */
#pragma once
// Per device, what "heaviest" and "automation" mean through the host: parameter titles with plain
// values. The heaviest settings put every costly stage to work (the same settings as the core
// benchmarks); under automation the listed controls sweep between two plain values, a step every
// block.

#include <string_view>
#include <vector>

namespace qm::bench {

// One value, queued once before the first block, so the settling time that precedes the timing
// already runs with it.
struct Setting {
  // Must equal the parameter's title exactly, case included; a title that is not found is noted on
  // stderr and skipped. The view owns no text, so it needs a string that outlives the table, as a
  // literal does.
  std::string_view title;
  // In the host parameter's units, which can differ from the core's: Amberlin's "Input" is 80 here
  // where the core benchmark sets p_in to 0.8.
  double plain;
};

struct Sweep {
  std::string_view title;
  // The benchmark's triangle starts at `to`, reaches `from` after 100 blocks and is back after
  // 200. With 2 and 8, block 0 gives 8, block 50 gives 5 and block 100 gives 2. `from` may be the
  // larger, which makes the control move against the others.
  double from, to;
};

struct DeviceSettings {
  std::string_view device;  // the bundle's name
  std::vector<Setting> heaviest;
  std::vector<Sweep> automation;
};

inline const std::vector<DeviceSettings>& AllDeviceSettings() {
  // Built on the first call and kept until the program ends, so pointers to its entries stay valid
  // between calls.
  static const std::vector<DeviceSettings> table = {
      {"Corvin",
       {{"Input", 8},       {"Attack", 2},       {"Release", 9},      {"Output", 4},      {"Ratio", 5},
        {"Detector", 7},    {"Audio", 5},        {"Image Link", 1},   {"British Mode", 1}, {"Mix", 80},
        {"Stereo Mode", 1}, {"S Thresh", 4},     {"Slice Link", 0},   {"Input R", 7},     {"Attack R", 6},
        {"Release R", 3},   {"Ratio R", 7},      {"Detector R", 3},   {"Audio R", 3},     {"British Mode R", 1},
        {"Mix R", 60}},
       {{"Input", 2, 8}, {"Attack", 9, 1}, {"Release", 1, 9}, {"Mix", 40, 100}}},
      {"Tessaly",
       {{"Mode", 2},           {"M/S Balance", 30},    {"HQ", 2},          {"L/M Saturation", 1},
        {"R/S Saturation", 1}, {"L/M Sat Position", 0}, {"L/M Odd", 80},   {"R/S Odd", 80},
        {"L/M Even", 30},      {"L/M Tone", -4},       {"R/S Tone", 6},    {"L/M Thresh", 0},
        {"R/S Thresh", -6},    {"L/M Attack", 2.6},    {"L/M Atk Mod", 1}, {"L/M Release", 5},
        {"L/M Rel Mod", 1},    {"R/S Ratio", 6},       {"Link", 0}},
       {{"L/M Thresh", -10, 10}, {"L/M Attack", 0.5, 4.5}, {"Input", -6, 6}}},
      {"Sarrow",
       {{"Gain", 21}, {"HF Gain", 8}, {"Mid Freq", 3}, {"Mid Gain", 9}, {"LF Freq", 2}, {"LF Gain", -6},
        {"High Pass", 2}, {"EQ", 1}, {"Phase", 0}, {"Output", -3}, {"Noise", 1}},
       {{"Mid Gain", -18, 18}, {"LF Gain", 16, -16}, {"HF Gain", -16, 16}, {"Output", -15, -5}}},
      {"Amberlin",
       {{"Model", 2},         {"Strip Link", 0},     {"Stereo Mode", 1},    {"Stereo Link", 50},
        {"SC HPF", 150},      {"Input", 80},         {"Input R", 90},       {"Attack", 7},
        {"Attack R", 6},      {"Release", 7},        {"Release R", 6.5},    {"Ratio 1 (20)", 1},
        {"Ratio 2 (12|8)", 1}, {"Ratio 3 (8|4)", 1}, {"Ratio 4 (4|2)", 1},  {"Ratio 1 (20) R", 1},
        {"Ratio 2 (12|8) R", 1}, {"Ratio 3 (8|4) R", 1}, {"Ratio 4 (4|2) R", 1}},
       {{"Input", 30, 70}, {"SC HPF", 20, 80}}},
      {"Doriel",
       {{"Threshold", -20}, {"Knee", 2},       {"Release", 6},      {"Variable Release", 1300},
        {"Link Shape", 3},  {"Blend", 2},      {"Mix", 60},         {"Gain Mode", 0},
        {"Stereo Mode", 1}, {"Side Thresh", 3}, {"Mid Level", 2},   {"Side Level", -4},
        {"L/R Tilt", 1.5},  {"Meter", 1},      {"Calibration", 24}},
       {{"Threshold", -20, 0}, {"Release", 1, 6}}},
      {"Lumisk",
       {{"Stereo", 1}, {"S Threshold", 6}, {"SC HPF", 150}, {"Peak Reduction", 90}, {"Peak Reduction R/S", 90},
        {"Gain", 60}, {"Gain R/S", 60}, {"Emphasis", 6}, {"Emphasis R/S", -4}},
       {{"Peak Reduction", 30, 90}, {"Gain", 40, 70}}},
      {"Pellan",
       {{"Comp Mode", 1}, {"Meter", 0}, {"Noise", 60}, {"Threshold L", -20}, {"Threshold R", -20}},
       {{"Threshold L", -33, 7}, {"Threshold R", 7, -33}, {"Compression L", 10, 90}, {"Output Gain R", -10, 10}}},
      {"Verrow",
       {{"LF Boost", 5},     {"LF Atten", 3},    {"HF Boost", 6},      {"HF Bandwidth", 5},
        {"HF Atten", 4},     {"ME Low Peak", 6}, {"ME Mid Dip", 4},    {"ME High Peak", 7}},
       {{"HF Boost", 0, 10}, {"ME Mid Dip", 10, 0}}},
  };
  return table;
}

}  // namespace qm::bench
