/*
 * Describes the editor as a table of rows, a background box followed by scripted controls, and
 * hands that table to the panel editor. Each scripted row joins a rectangle, a script chosen by
 * Kind, and an argument list that carries the legends and scale. The table is built once, and both
 * public functions work from that same copy. The argument lists repeat defaults and choice orders
 * from kParams in tables.cpp, so the two have to be edited together.
 */
#include "devices/doriel/ui/layout.h"

#include <vector>

#include "embedded/doriel_panel.h"
#include "framework/host/editor_panel.h"

namespace qm::doriel {
namespace {

// Picks only the script; colours, legends and scales come from the argument list. tables.cpp uses
// the name kMeter for a parameter id, so bringing that declaration into this file could make the
// name ambiguous here.
enum Kind { kFront, kMeter, kRotary, kButton };

// Returning a bare pointer drops the length, so the embedded script text has to end in a null
// character.
const char* ScriptOf(Kind kind) {
  // There is no default case, which lets a compiler warn when a new Kind is left out. The empty
  // string after the switch is reached only by a value outside the enum.
  switch (kind) {
    case kFront: return embedded::doriel_panel::front_js.data();
    case kMeter: return embedded::doriel_panel::meter_js.data();
    case kRotary: return embedded::doriel_panel::knob_js.data();
    case kButton: return embedded::doriel_panel::button_js.data();
  }
  return "";
}

// One scripted control per jsui index, in index order: its rect (left, top, right, bottom), its
// script and its argument list. The plate and the meters only show; everything else takes the
// mouse.
LayoutRow Row(int ui, IRECT rect, Kind kind, const char* args) {
  // The mouse test relies on the numbering: 0 is the plate, 1 and 2 are the meters. A display-only
  // control added at a later index would still take the mouse unless this condition changes too.
  return LayoutRow::Script(
      {.bounds = rect, .script = ScriptOf(kind), .args = args, .ui = ui, .ignoreMouse = ui <= 2});
}

// Alpha 1 makes the dark grey opaque. The box covers the whole panel and is the first row, so the
// controls created after it lie on top.
constexpr BoxStyle kPlateBox{.fill = {0.11f, 0.11f, 0.11f, 1}, .pixelSnap = false};

// The function-local static is filled on the first call, and later calls return the same vector.
// Building it on demand also avoids depending on the order in which other source files initialize
// their globals.
const std::vector<LayoutRow>& Rows() {
  // Knob lists hold the default, the legend count and the legends; "cont" knobs then give one
  // value and one angle per legend, "step" knobs only angles. Threshold starts at 10, as in
  // kParams, and pairs 0 with angle 0 and -20 with 150. Button lists give the state count, the
  // legend count, the legends and their colours, then one number per state whose bits match the
  // legends. Link Shape has 0, 1, 2, 3, so BP, state 3, covers both HP and LP. Thrust has 4, 2, 1
  // because its legends run from LOUD down to NORM.
  static const std::vector<LayoutRow> rows = {
      LayoutRow::Box({0, 0, 1830, 169}, kPlateBox),
      Row(0, {0, 0, 1830, 169}, kFront, "[]"),
      Row(1, {1270, 14, 1466, 130}, kMeter, R"(["L"])"),
      Row(2, {1472, 14, 1668, 130}, kMeter, R"(["R"])"),
      // Threshold
      Row(3, {18, 48, 90, 120}, kRotary,
          R"(["silver", 15, "cont", 10, 8, "_+10", "_+8", "_+4", "_0", "_-4", "_-8", "_-12", "_-20", 10, 8, 4, 0, -4, -8, -12, -20, -150, -110, -62, 0, 40, 78, 114, 150])"),
      // Activity lamp
      Row(4, {47, 28, 61, 42}, kButton, R"(["none", 1, 1, "_", "r", 1])"),
      // Attack, Ratio, Release
      Row(5, {95, 39, 185, 129}, kRotary,
          R"(["black", 20, "step", 3, 7, "_.03", "_.1", "_.3", "_1", "_3", "_10", "_30", -120.0, -80.0, -40.0, 0.0, 40.0, 80.0, 120.0])"),
      Row(6, {187, 39, 277, 129}, kRotary,
          R"(["black", 20, "step", 3, 7, "_1.5", "_2", "_3", "_4", "_6", "_10", "_\u221e", -120.0, -80.0, -40.0, 0.0, 40.0, 80.0, 120.0])"),
      Row(7, {279, 39, 369, 129}, kRotary,
          R"(["black", 20, "step", 3, 7, "_.05", "_.1", "_.2", "_.5", "_1", "_2", "_", -120.0, -80.0, -40.0, 0.0, 40.0, 80.0, 120.0])"),
      // Variable Release
      Row(8, {375, 49, 453, 127}, kRotary,
          R"(["silver", 11, "cont", 500, 6, "_50m", "_.15s", "_.25s", "_.75s", "_1.5s", "_3s", 50, 150, 250, 750, 1500, 3000, -140, -95, -45, 45, 95, 140])"),
      // Knee, Thrust, Type
      Row(9, {464, 40, 514, 126}, kButton,
          R"(["white", 3, 3, "_HARD", "_MED", "_SOFT", "r", "o", "g", 1, 2, 4])"),
      Row(10, {514, 40, 564, 126}, kButton,
          R"(["yellow", 3, 3, "_LOUD", "_MED", "_NORM", "r", "o", "g", 4, 2, 1])"),
      Row(11, {564, 40, 614, 126}, kButton, R"(["grey", 2, 2, "_NEW", "_OLD", "o", "g", 1, 2])"),
      // L/R Link
      Row(12, {620, 36, 716, 132}, kRotary,
          R"(["black", 20, "step", 6, 7, "_IND", "_50", "_60", "_70", "_80", "_90", "_100", -120.0, -80.0, -40.0, 0.0, 40.0, 80.0, 120.0])"),
      // Link Shape, Stereo Mode
      Row(13, {714, 40, 754, 126}, kButton, R"(["green", 4, 2, "_HP", "_LP", "g", "g", 0, 1, 2, 3])"),
      Row(14, {760, 40, 800, 126}, kButton, R"(["grey", 2, 2, "_L/R", "_M/S", "g", "o", 1, 2])"),
      // Side Thresh
      Row(15, {804, 60, 860, 116}, kRotary,
          R"(["silver", 11, "cont", 0, 3, "_-10", "_0", "_+10", -10, 0, 10, -140.0, 0.0, 140.0])"),
      // Comp In, Bypass, Gain Mode
      Row(16, {872, 56, 900, 126}, kButton, R"(["white", 2, 1, "_", "g", 0, 1])"),
      Row(17, {900, 56, 928, 126}, kButton, R"(["white", 2, 1, "_", "y", 0, 1])"),
      Row(18, {928, 56, 956, 126}, kButton, R"(["red", 2, 1, "_", "r", 0, 1])"),
      // Make-up Gain
      Row(19, {960, 46, 1036, 122}, kRotary,
          R"(["red", 17, "cont", 0, 7, "_0", "_3", "_6", "_9", "_12", "_18", "_+24", 0, 3, 6, 9, 12, 18, 24, -140, -95, -45, 0, 45, 95, 140])"),
      // Blend
      Row(20, {1034, 40, 1066, 126}, kButton, R"(["grey", 3, 2, "_X", "_||", "g", "g", 0, 1, 2])"),
      // Mix, Mid Level, Side Level
      Row(21, {1063, 55, 1129, 121}, kRotary,
          R"(["silver", 11, "cont", 100, 6, "_0", "_20", "_40", "_60", "_80", "_100", 0, 20, 40, 60, 80, 100, -140.0, -84.0, -28.0, 28.0, 84.0, 140.0])"),
      Row(22, {1142, 60, 1198, 116}, kRotary,
          R"(["silver", 11, "cont", 0, 6, "_off", "_", "_", "_0", "_", "_+12", -60, -20, -10, 0, 6, 12, -140, -95, -50, 20, 80, 140])"),
      Row(23, {1202, 60, 1258, 116}, kRotary,
          R"(["silver", 11, "cont", 0, 6, "_off", "_", "_", "_0", "_", "_+12", -60, -20, -10, 0, 6, 12, -140, -95, -50, 20, 80, 140])"),
      // L/R Tilt
      Row(24, {1461, 138, 1477, 154}, kRotary, R"(["screw", 5, "cont", 0, 2, "_", "_", -2, 2, -135, 135])"),
      // Meter, Output Stage, Analog
      Row(25, {1677, 40, 1723, 126}, kButton,
          R"(["grey", 3, 3, "_GR", "_OUT", "_IN", "r", "o", "g", 1, 2, 4])"),
      Row(26, {1730, 100, 1758, 144}, kButton, R"(["grey", 2, 1, "_", "g", 0, 1])"),
      Row(27, {1758, 100, 1786, 144}, kButton, R"(["grey", 2, 1, "_", "g", 0, 1])"),
      // Calibration
      Row(28, {1790, 118, 1810, 138}, kRotary,
          R"(["screw", 6, "step", 4, 7, "_+12dBu", "_+14dBu", "_+16dBu", "_+18dBu", "_+20dBu", "_+22dBu", "_+24dBu", -135.0, -90.0, -45.0, 0.0, 45.0, 90.0, 135.0])"),
  };
  return rows;
}

}  // namespace

// The span owns nothing and looks into the static vector, so it stays valid after the call. If
// Rows returned its vector by value, the span would point at freed memory.
std::span<const LayoutRow> LayoutRows() { return Rows(); }

// The descriptor's makeEditor passes this function to MakePanelEditor, so its signature has to
// stay what that call accepts.
void Layout(PanelEditor& editor, IGraphics& g) { editor.LayOutRows(g, LayoutRows()); }

}  // namespace qm::doriel
