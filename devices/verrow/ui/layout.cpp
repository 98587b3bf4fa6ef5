#include "devices/verrow/ui/layout.h"

#include <vector>

#include "embedded/verrow_panel.h"
#include "framework/host/editor_panel.h"

namespace qm::verrow {
namespace {

enum Script { kPlate, kKnob, kLamp };

// Scales of the knobs and selectors: style, radius, kind, default, unit, the printed points'
// labels, for continuous knobs their values, and their angles (degrees clockwise from twelve).
// The two 0 to 10 scales differ only in how their angles are written.
constexpr const char* kMidRangePlate = R"(["me"])";
constexpr const char* kProgrammePlate = "[]";
constexpr const char* kLampArgs = R"(["lamp"])";
constexpr const char* kMidRangeGain =
    R"(["trim", 26, "cont", 0, "_dB", 5, "_-10", "_-5", "_0", "_5", "_10", -10, -5, 0, 5, 10, -125.0, -62.5, 0.0, 62.5, 125.0])";
constexpr const char* kMidRangeAmount =
    R"(["big", 33, "cont", 0, "_", 11, "_0", "_1", "_2", "_3", "_4", "_5", "_6", "_7", "_8", "_9", "_10", 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -142.0, -113.6, -85.2, -56.80000000000001, -28.400000000000006, 0.0, 28.399999999999977, 56.79999999999998, 85.19999999999999, 113.6, 142.0])";
constexpr const char* kMidRangeHigh =
    R"(["chicken", 35, "step", 2, "_kHz", 5, "_1,5", "_2", "_3", "_4", "_5", -80, -40, 0, 40, 80])";
constexpr const char* kMidRangeMid =
    R"(["chicken", 35, "step", 4, "_kHz", 11, "_0,2", "_0,3", "_0,5", "_0,7", "_1", "_1,5", "_2", "_3", "_4", "_5", "_7", -150, -120, -90, -60, -30, 0, 30, 60, 90, 120, 150])";
constexpr const char* kMidRangeLow =
    R"(["chicken", 35, "step", 2, "_kHz", 5, "_0,2", "_0,3", "_0,5", "_0,7", "_1", -80, -40, 0, 40, 80])";
constexpr const char* kProgrammeGain =
    R"(["trim", 26, "cont", 0, "_dB", 9, "_-20", "_", "_-10", "_", "_0", "_", "_10", "_", "_20", -20, -15, -10, -5, 0, 5, 10, 15, 20, -125, -93.75, -62.5, -31.25, 0, 31.25, 62.5, 93.75, 125])";
constexpr const char* kProgrammeAmount =
    R"(["big", 33, "cont", 0, "_", 11, "_0", "_1", "_2", "_3", "_4", "_5", "_6", "_7", "_8", "_9", "_10", 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -142, -113.6, -85.2, -56.8, -28.400000000000006, 0, 28.400000000000006, 56.80000000000001, 85.19999999999999, 113.6, 142])";
constexpr const char* kAttenSelect = R"(["chicken", 35, "step", 1, "_kHz", 3, "_5", "_10", "_20", -50, 0, 50])";
constexpr const char* kHighSelect =
    R"(["chicken", 35, "step", 4, "_kHz", 7, "_3", "_4", "_5", "_8", "_10", "_12", "_16", -96, -64, -32, 0, 32, 64, 96])";
constexpr const char* kLowSelect = R"(["chicken", 35, "step", 3, "_Hz", 4, "_20", "_30", "_60", "_100", -78, -34, 10, 54])";

const char* ScriptText(Script s) {
  switch (s) {
    case kPlate: return embedded::verrow_panel::front_panel_js.data();
    case kKnob: return embedded::verrow_panel::rotary_js.data();
    default: return embedded::verrow_panel::valve_lamp_js.data();
  }
}

LayoutRow Jsui(IRECT r, Script s, const char* args, int ui) {
  return LayoutRow::Script({.bounds = r, .script = ScriptText(s), .args = args, .ui = ui});
}
// The painted plates only draw: the mouse goes to the controls laid over them.
LayoutRow Plate(IRECT r, const char* args, int ui) {
  LayoutRow row = Jsui(r, kPlate, args, ui);
  row.spec.ignoreMouse = true;
  return row;
}
LayoutRow Knob(IRECT r, const char* args, int ui) { return Jsui(r, kKnob, args, ui); }
LayoutRow Lamp(IRECT r, int ui) { return Jsui(r, kLamp, kLampArgs, ui); }

// In creation order (later rows draw on top). The top row of knobs belongs to the programme
// section, the bottom row to the mid-range section; each knob's box is centred on the column the
// plate prints its legend over. The maker's name sits under the nameplate lettering.
const std::vector<LayoutRow>& Rows() {
  static const std::vector<LayoutRow> rows = {
      Plate({0, 169, 1440, 338}, kMidRangePlate, 0),
      Plate({0, 0, 1440, 169}, kProgrammePlate, 1),
      Lamp({90, 131, 118, 159}, 2),                       // PE In
      Lamp({1240, 226, 1296, 282}, 3),                    // ME In
      Knob({1313, 196, 1423, 312}, kMidRangeGain, 4),     // ME Output Gain
      Knob({1023, 196, 1133, 312}, kMidRangeAmount, 5),   // ME High Peak
      Knob({905, 196, 1015, 312}, kMidRangeHigh, 6),      // ME High Freq
      Knob({723, 196, 833, 312}, kMidRangeAmount, 7),     // ME Mid Dip
      Knob({605, 196, 715, 312}, kMidRangeMid, 8),        // ME Mid Freq
      Knob({423, 196, 533, 312}, kMidRangeAmount, 9),     // ME Low Peak
      Knob({305, 196, 415, 312}, kMidRangeLow, 10),       // ME Low Freq
      Lamp({1240, 57, 1296, 113}, 11),                    // Valve Stage
      Knob({1313, 27, 1423, 143}, kProgrammeGain, 12),    // Output Gain
      Knob({1113, 27, 1223, 143}, kProgrammeAmount, 13),  // HF Atten
      Knob({1001, 27, 1111, 143}, kAttenSelect, 14),      // HF Atten Frequency
      Knob({873, 27, 983, 143}, kProgrammeAmount, 15),    // HF Boost
      Knob({761, 27, 871, 143}, kProgrammeAmount, 16),    // HF Bandwidth
      Knob({649, 27, 759, 143}, kHighSelect, 17),         // HF Frequency
      Knob({521, 27, 631, 143}, kProgrammeAmount, 18),    // LF Atten
      Knob({409, 27, 519, 143}, kProgrammeAmount, 19),    // LF Boost
      Knob({297, 27, 407, 143}, kLowSelect, 20),          // LF Frequency
      Knob({171, 27, 281, 143}, kProgrammeGain, 21),      // Input Gain
      LayoutRow::MakerName({39, 118, 169, 129}),
  };
  return rows;
}

}  // namespace

std::span<const LayoutRow> LayoutRows() { return Rows(); }

void Layout(PanelEditor& editor, IGraphics& g) { editor.LayOutRows(g, LayoutRows()); }

}  // namespace qm::verrow
