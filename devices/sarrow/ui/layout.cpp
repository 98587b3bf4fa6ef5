#include "devices/sarrow/ui/layout.h"

#include <vector>

#include "devices/sarrow/ui/knob_scales.h"
#include "embedded/sarrow_panel.h"
#include "framework/host/editor_panel.h"

namespace qm::sarrow {
namespace {

enum Script { kFrontPanel, kRotary, kButton };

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

std::span<const LayoutRow> LayoutRows() { return Rows(); }

void Layout(PanelEditor& editor, IGraphics& g) { editor.LayOutRows(g, LayoutRows()); }

}  // namespace qm::sarrow
