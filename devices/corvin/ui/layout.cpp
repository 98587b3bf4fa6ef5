#include "devices/corvin/ui/layout.h"

#include <vector>

#include "embedded/corvin_panel.h"
#include "framework/host/editor_panel.h"

namespace qm::corvin {
namespace {

constexpr float kStrip = 169.f;
constexpr IColor kBlack{0, 0, 0, 1};
constexpr IColor kStripFill{0.12f, 0.12f, 0.13f, 1.f};
constexpr const char* kStripSnippet = "_tab = __STRIP;";

enum class Script { kPlate, kField, kKnob, kSwitch };

const char* ScriptText(Script s) {
  switch (s) {
    case Script::kPlate: return embedded::corvin_panel::plate_js.data();
    case Script::kField: return embedded::corvin_panel::field_js.data();
    case Script::kKnob: return embedded::corvin_panel::knob_js.data();
    case Script::kSwitch: return embedded::corvin_panel::switch_js.data();
  }
  return "";
}

// Argument lists of the scripted controls.
constexpr const char* kNone = "[]";
constexpr const char* kBig = R"(["big", 52.0, 0, 10.5, 5])";
constexpr const char* kMixKnob = R"(["small", 11, 0, 100, 100])";
constexpr const char* kHeadroomTrim = R"(["screw", 7, 4, 28, 16, 7])";
constexpr const char* kSideTrim = R"(["screw", 7, -10, 10, 0, 41])";
constexpr const char* kBat = R"(["bat", 36])";
constexpr const char* kRocker = R"(["rocker"])";
constexpr const char* kEar = R"(["ear"])";

// Areas the second strip's controls leave to the right-end panel and the first strip's
// switches, and the areas the right-end plate leaves to the second strip's controls.
const std::vector<IRECT> kSecondStripSkips = {{866, 181, 928, 217}, {1316, 169, 1456, 209}, {1340, 209, 1456, 338}};
const std::vector<IRECT> kRightEndSkips = {{1290, 169, 1378, 338}, {1360, 281, 1392, 305}, {1360, 177, 1410, 193}};

constexpr BoxStyle kStripBox{.fill = kStripFill, .outline = kBlack};

LayoutRow StripPanel(IRECT r) { return LayoutRow::Box(r, kStripBox); }
LayoutRow Maker(IRECT r) { return LayoutRow::MakerName(r); }
LayoutRow Jsui(IRECT r, Script s, const char* args, int ui) {
  return LayoutRow::Script({.bounds = r, .script = ScriptText(s), .args = args, .ui = ui});
}
LayoutRow Plate(IRECT r, int ui) {
  LayoutRow row = Jsui(r, Script::kPlate, kNone, ui);
  row.spec.ignoreMouse = true;
  return row;
}
LayoutRow Switch(IRECT r, const char* args, int ui, int strip) {
  LayoutRow row = Jsui(r, Script::kSwitch, args, ui);
  row.spec.strip = strip;
  row.spec.stripSnippet = kStripSnippet;
  return row;
}
// The stereo block serves both strips and keeps the slice it shows in `_tab`: the strip snippet
// would set that back to 0 after every call, so the block has its strip number but no snippet.
LayoutRow Ear(IRECT r, int ui) {
  LayoutRow row = Jsui(r, Script::kSwitch, kEar, ui);
  row.spec.strip = 0;
  return row;
}
// The second strip's controls, with its skip areas.
LayoutRow Second(LayoutRow row) {
  row.spec.skipRects = kSecondStripSkips;
  return row;
}
// A control drawn and hit only inside `visible`.
LayoutRow Visible(LayoutRow row, IRECT visible) {
  row.spec.visible = visible;
  return row;
}
// The plate instance that finishes the second strip's right end, painted straight to the frame.
LayoutRow RightEnd(LayoutRow row) {
  row.spec.visible = {1338, 169, 1456, 338};
  row.spec.drawDirect = true;
  row.spec.skipRects = kRightEndSkips;
  return row;
}

// One control of the panel, in creation order (later rows draw over earlier ones).
const std::vector<LayoutRow>& Rows() {
  static const std::vector<LayoutRow> rows = {
        StripPanel({0, 0, 1456, kStrip}),
        Plate({0, 0, 1456, kStrip}, 0),
        Jsui({48, 0, 760, 169}, Script::kField, kNone, 1),
        Jsui({764, 30, 880, 146}, Script::kKnob, kBig, 2),     // input
        Jsui({914, 30, 1030, 146}, Script::kKnob, kBig, 3),    // attack
        Jsui({1064, 30, 1180, 146}, Script::kKnob, kBig, 4),   // release
        Jsui({1198, 30, 1314, 146}, Script::kKnob, kBig, 5),   // output
        Switch({885, 20, 909, 156}, kBat, 6, 0),               // image link
        Switch({1035, 20, 1059, 156}, kBat, 7, 0),             // British mode
        Switch({1330, 26, 1364, 76}, kRocker, 8, 0),           // power
        Ear({1400, 33, 1450, 137}, 9),                         // stereo mode, slice view and link
        Jsui({1300, 88, 1344, 134}, Script::kKnob, kMixKnob, 10),
        Jsui({1333, 92, 1369, 132}, Script::kKnob, kHeadroomTrim, 11),
        Jsui({1361, 92, 1397, 132}, Script::kKnob, kSideTrim, 12),
        Maker({60, 104, 200, 115}),

        StripPanel({0, 169, 1338, 338}),
        Visible(Second(Plate({0, 169, 1456, 338}, 13)), {0, 169, 1338, 338}),  // stops at the right end
        Second(Jsui({48, 169, 760, 338}, Script::kField, kNone, 14)),
        Second(Jsui({764, 199, 880, 315}, Script::kKnob, kBig, 15)),
        Second(Jsui({914, 199, 1030, 315}, Script::kKnob, kBig, 16)),
        Second(Jsui({1064, 199, 1180, 315}, Script::kKnob, kBig, 17)),
        Second(Jsui({1198, 199, 1314, 315}, Script::kKnob, kBig, 18)),
        Second(Switch({885, 189, 909, 325}, kBat, 19, 1)),
        Second(Switch({1035, 189, 1059, 325}, kBat, 20, 1)),
        Visible(Second(Jsui({1300, 257, 1344, 303}, Script::kKnob, kMixKnob, 23)), {1300, 257, 1338, 303}),
        Maker({60, 273, 200, 284}),

        // The second strip's right end: the shared controls live on the first strip only.
        StripPanel({1338, 169, 1456, 338}),
        RightEnd(Plate({0, 169, 1456, 338}, 0)),

        LayoutRow::Badge({95, 20, 121, 38}, 0),
        LayoutRow::Badge({95, 189, 121, 207}, 1),
        LayoutRow::Fold({125, 20, 147, 38}),
        LayoutRow::Hook(),
  };
  return rows;
}

}  // namespace

void Layout(PanelEditor& editor, IGraphics& g) { editor.LayOutRows(g, Rows()); }

}  // namespace qm::corvin
