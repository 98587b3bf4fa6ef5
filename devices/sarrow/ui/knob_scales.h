#pragma once
// The argument lists of Sarrow's knobs and switches, shared by the layout and the panel-script
// tests so that both read the same scales.

namespace qm::sarrow {

// Each knob's scale: style, outer radius, then its control (two for the concentric band knobs,
// the frequency ring first): "step", count, default, angles, names; or "cont", minimum, maximum,
// default, first and last angle, unit. Angles are degrees clockwise from twelve o'clock.
inline constexpr const char* kGainSwitch =
    R"(["red", 44.53, "step", 22, 4, 45, 60, 75, 90, 105, 120, 135, 150, 165, 180, 195, 210, 225, 240, 255, 270, 285, 300, 315, 330, 345, 360, "_LINE -20", "_LINE -15", "_LINE -10", "_LINE -5", "_LINE 0", "_LINE +5", "_LINE +10", "_OFF", "_MIC 20", "_MIC 25", "_MIC 30", "_MIC 35", "_MIC 40", "_MIC 45", "_MIC 50", "_OFF", "_MIC 55", "_MIC 60", "_MIC 65", "_MIC 70", "_MIC 75", "_MIC 80"])";
inline constexpr const char* kHighBand = R"(["fluted", 46.14, "cont", -16, 16, 0, 60, 300, "_dB"])";
inline constexpr const char* kMidBand =
    R"(["conc", 48.82, "step", 7, 3, 90, 120, 150, 180, 210, 240, 270, "_OFF", "_0.36 kHz", "_0.7 kHz", "_1.6 kHz", "_3.2 kHz", "_4.8 kHz", "_7.2 kHz", "cont", -18, 18, 0, 60, 300, "_dB"])";
inline constexpr const char* kLowBand =
    R"(["conc", 48.82, "step", 5, 2, 90, 120, 150, 180, 210, "_OFF", "_35 Hz", "_60 Hz", "_110 Hz", "_220 Hz", "cont", -16, 16, 0, 60, 300, "_dB"])";
inline constexpr const char* kHighPassSwitch =
    R"(["blue", 50.97, "step", 5, 0, 90, 120, 150, 180, 210, "_OFF", "_50 Hz", "_80 Hz", "_160 Hz", "_300 Hz"])";
inline constexpr const char* kOutputLevel = R"(["small", 12.5, "cont", -40, 0, 0, -135.0, 135.0, "_out"])";

}  // namespace qm::sarrow
