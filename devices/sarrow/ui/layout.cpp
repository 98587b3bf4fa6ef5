#include "devices/sarrow/ui/layout.h"

#include <vector>

#include "embedded/sarrow_panel.h"
#include "framework/host/editor_panel.h"

namespace qm::sarrow {
namespace {

enum Script { kFrontPanel, kRotary, kButton };

// Each knob's scale: style, outer radius, then its control (two for the concentric band knobs,
// the frequency ring first): "step", count, default, angles, names; or "cont", minimum, maximum,
// default, first and last angle, unit. Angles are degrees clockwise from twelve o'clock.
constexpr const char* kGainSwitch =
    R"(["red", 44.53, "step", 22, 4, 45, 60, 75, 90, 105, 120, 135, 150, 165, 180, 195, 210, 225, 240, 255, 270, 285, 300, 315, 330, 345, 360, "_LINE -20", "_LINE -15", "_LINE -10", "_LINE -5", "_LINE 0", "_LINE +5", "_LINE +10", "_OFF", "_MIC 20", "_MIC 25", "_MIC 30", "_MIC 35", "_MIC 40", "_MIC 45", "_MIC 50", "_OFF", "_MIC 55", "_MIC 60", "_MIC 65", "_MIC 70", "_MIC 75", "_MIC 80"])";
constexpr const char* kHighBand = R"(["fluted", 46.14, "cont", -16, 16, 0, 60, 300, "_dB"])";
constexpr const char* kMidBand =
    R"(["conc", 48.82, "step", 7, 3, 90, 120, 150, 180, 210, 240, 270, "_OFF", "_0.36 kHz", "_0.7 kHz", "_1.6 kHz", "_3.2 kHz", "_4.8 kHz", "_7.2 kHz", "cont", -18, 18, 0, 60, 300, "_dB"])";
constexpr const char* kLowBand =
    R"(["conc", 48.82, "step", 5, 2, 90, 120, 150, 180, 210, "_OFF", "_35 Hz", "_60 Hz", "_110 Hz", "_220 Hz", "cont", -16, 16, 0, 60, 300, "_dB"])";
constexpr const char* kHighPassSwitch =
    R"(["blue", 50.97, "step", 5, 0, 90, 120, 150, 180, 210, "_OFF", "_50 Hz", "_80 Hz", "_160 Hz", "_300 Hz"])";
constexpr const char* kOutputLevel = R"(["small", 12.5, "cont", -40, 0, 0, -135.0, 135.0, "_out"])";

const char* ScriptText(Script s) {
  switch (s) {
    case kFrontPanel: return embedded::sarrow_panel::front_panel_js.data();
    case kRotary: return embedded::sarrow_panel::rotary_js.data();
    default: return embedded::sarrow_panel::button_js.data();
  }
}

LayoutRow Jsui(IRECT r, Script s, const char* args, int ui) {
  return LayoutRow::Script({.bounds = r, .script = ScriptText(s), .args = args, .ui = ui});
}
// The front panel only draws: the mouse goes to the controls laid over it.
LayoutRow Plate(IRECT r, int ui) {
  LayoutRow row = Jsui(r, kFrontPanel, "[]", ui);
  row.spec.ignoreMouse = true;
  return row;
}
LayoutRow Knob(IRECT r, const char* args, int ui) { return Jsui(r, kRotary, args, ui); }
LayoutRow Button(IRECT r, const char* args, int ui) { return Jsui(r, kButton, args, ui); }

constexpr BoxStyle kPlateBox{.fill = {0.15f, 0.16f, 0.17f, 1}, .pixelSnap = false};

// In creation order (later rows draw on top): the plate under the front panel's drawing, then
// the controls. Each knob's box is centred on the dot scale the plate prints for it; the two
// upper buttons sit in the plate's button recess.
const std::vector<LayoutRow>& Rows() {
  static const std::vector<LayoutRow> rows = {
      LayoutRow::Box({0, 0, 893.6f, 169}, kPlateBox),
      Plate({0, 0, 893.6f, 169}, 0),
      Knob({60.32f, 21.16f, 184.32f, 145.16f}, kGainSwitch, 1),         // Gain
      Knob({202.04f, 31.43f, 306.04f, 135.43f}, kHighBand, 2),          // HF Gain
      Knob({333.29f, 30.43f, 439.29f, 136.43f}, kMidBand, 3),           // Mid Freq, Mid Gain
      Knob({464.46f, 30.43f, 570.46f, 136.43f}, kLowBand, 4),           // LF Freq, LF Gain
      Knob({594.39f, 25.43f, 710.39f, 141.43f}, kHighPassSwitch, 5),    // High Pass
      Button({729.65f, 28.7f, 762.38f, 85.84f}, R"(["phase", 0])", 6),  // Phase
      Button({729.65f, 87.18f, 762.38f, 144.05f}, R"(["EQ", 1])", 7),   // EQ
      Knob({847.6f, 49, 881.6f, 83}, kOutputLevel, 8),                  // Output
      Button({847.6f, 128, 881.6f, 144}, R"(["NOISE", 1])", 9),         // Noise
      LayoutRow::MakerName({700, 153, 830, 164}),
  };
  return rows;
}

}  // namespace

void Layout(PanelEditor& editor, IGraphics& g) { editor.LayOutRows(g, Rows()); }

}  // namespace qm::sarrow
