#include "devices/amberlin/ui/layout.h"

#include <vector>

#include "embedded/amberlin_panel.h"
#include "framework/controls/panel_box.h"
#include "framework/host/editor_panel.h"

namespace qm::amberlin {
namespace {

enum Script { kPlate, kMeter, kRotary, kButtons, kLamp, kKeys };

constexpr float kWidth = 918, kStrip = 169, kHeight = 338;
constexpr IColor kPlateGrey{0.12f, 0.12f, 0.13f, 1};

// The strip scripts: knobs and ratio buttons keep to their own strip whatever side the keys
// ask for. A strip script repaints its control after every message; the meters, which hear
// from the patch every 30 ms, keep to one needle by their argument instead, so that they
// repaint only when their needle moves.
constexpr const char* kStaySide = "if (SIDE !== __STRIP) side(__STRIP);";
constexpr const char* kKeysSide = "SIDE = __STRIP;";
constexpr const char* kOneNeedle = "[1]";

// Where the second strip's plate pieces hide what belongs to the shared controls: the S THR
// trim, STEREO switch, IN trim and lamp; the MODEL switch, MIX, LINK, SC HPF and HEADROOM trims;
// the METER legends and the OUT trim and lamp (kept clear of the medallion and its screws).
const std::vector<IRECT> kLeftMask = {{8, 185, 58, 324}, {46, 224, 80, 284}};
const std::vector<IRECT> kMiddleMask = {{192, 183, 256, 241}, {166, 291, 282, 338}, {488, 217, 554, 338}};
const std::vector<IRECT> kRightMask = {{777, 175, 847, 325}, {858, 290, 898, 312}, {878, 312, 902, 327}};

struct ControlRow {
  IRECT bounds;
  Script script;
  const char* args;
  int ui;
  int strip = -1;
  const char* snippet = nullptr;
  IRECT visible{};
  const std::vector<IRECT>* mask = nullptr;
};

// The first strip, in drawing order.
const ControlRow kFirstStrip[] = {
    {{0, 0, 918, 169}, kPlate, "[]", 0},
    {{621, 35, 761, 111}, kMeter, kOneNeedle, 1},
    {{84, 47, 170, 133}, kRotary, "[1, 0.2, 1]", 2, 0, kStaySide},                      // INPUT
    {{267, 47, 353, 133}, kRotary, "[1, 0.6259, 1]", 3, 0, kStaySide},                  // OUTPUT
    {{431, 30, 487, 70}, kRotary, "[2, 0.5714285714285714, 1]", 4, 0, kStaySide},       // ATTACK
    {{431, 104, 487, 144}, kRotary, "[3, 0.6666666666666666, 1]", 5, 0, kStaySide},     // RELEASE
    {{200, 29, 248, 59}, kRotary, "[4, 0.5]", 6, 0, kStaySide},                         // MODEL
    {{173, 128, 221, 152}, kRotary, "[5, 1.0]", 7, 0, kStaySide},                       // MIX
    {{227, 128, 275, 152}, kRotary, "[9, 1.0]", 8, 0, kStaySide},                       // LINK
    {{4, 74, 76, 102}, kRotary, "[7, 0.0]", 9, 0, kStaySide},                           // STEREO
    {{0, 28, 72, 52}, kRotary, "[8, 0.5]", 10, 0, kStaySide},                           // S THR
    {{488, 128, 568, 152}, kRotary, "[10, 0.5]", 11, 0, kStaySide},                     // HEADROOM
    {{488, 60, 568, 84}, kRotary, "[13, 0.0]", 12, 0, kStaySide},                       // SC HPF
    {{568, 23, 592, 147}, kButtons, "[0]", 13, 0, kStaySide},                           // RATIO
    {{794, 23, 818, 147}, kButtons, "[1]", 14, 0, kStaySide},                           // METER
    {{3, 121, 75, 145}, kRotary, "[11, 0.5]", 15, 0, kStaySide},                        // IN trim
    {{843, 121, 915, 145}, kRotary, "[12, 0.5]", 16, 0, kStaySide},                     // OUT trim
    {{9, 124, 27, 142}, kLamp, "[]", 17},                                               // IN lamp
    {{891, 124, 909, 142}, kLamp, "[]", 18},                                            // OUT lamp
    {{187, 92, 261, 110}, kKeys, "[]", 19, 0, kKeysSide},
};

// The second strip, in drawing order, after its left and middle plate pieces.
const ControlRow kSecondStrip[] = {
    {{621, 204, 761, 280}, kMeter, kOneNeedle, 21, -1, nullptr, {}, &kMiddleMask},
    {{84, 216, 170, 302}, kRotary, "[1, 0.2, 1]", 22, 1, kStaySide, {}, &kMiddleMask},
    {{267, 216, 353, 302}, kRotary, "[1, 0.6259, 1]", 23, 1, kStaySide, {}, &kMiddleMask},
    {{431, 199, 487, 239}, kRotary, "[2, 0.5714285714285714, 1]", 24, 1, kStaySide, {}, &kMiddleMask},
    {{431, 273, 487, 313}, kRotary, "[3, 0.6666666666666666, 1]", 25, 1, kStaySide, {}, &kMiddleMask},
    {{568, 192, 592, 316}, kButtons, "[0]", 33, 1, kStaySide, {}, &kMiddleMask},
    {{187, 261, 261, 279}, kKeys, "[]", 39, 1, kKeysSide, {}, &kMiddleMask},
};
const ControlRow kLeftPiece = {{0, 169, 918, 338}, kPlate, "[]", 0, -1, nullptr, {0, 169, 66, 338}, &kLeftMask};
const ControlRow kMiddlePiece = {{0, 169, 918, 338}, kPlate, "[]", 20, -1, nullptr, {64, 169, 775, 338}, &kMiddleMask};
const ControlRow kRightPiece = {{0, 169, 918, 338}, kPlate, "[]", 0, -1, nullptr, {775, 169, 918, 338}, &kRightMask};

const char* ScriptText(Script s) {
  switch (s) {
    case kPlate: return embedded::amberlin_panel::front_plate_js.data();
    case kMeter: return embedded::amberlin_panel::vu_meter_js.data();
    case kRotary: return embedded::amberlin_panel::rotary_js.data();
    case kButtons: return embedded::amberlin_panel::buttons_js.data();
    case kLamp: return embedded::amberlin_panel::clip_lamp_js.data();
    default: return embedded::amberlin_panel::strip_keys_js.data();
  }
}

void Add(PanelEditor& editor, IGraphics& g, const ControlRow& row) {
  JsuiSpec spec{.bounds = row.bounds, .script = ScriptText(row.script), .args = row.args, .ui = row.ui,
                .visible = row.visible, .ignoreMouse = row.script == kPlate || row.script == kMeter || row.script == kLamp,
                .strip = row.strip, .stripSnippet = row.snippet};
  if (row.mask) {
    spec.keepSmallFills = false;
    spec.skipRects = *row.mask;
  }
  editor.AddJsui(g, spec);
}

void PlateBox(IGraphics& g, const IRECT& bounds) { g.AttachControl(new PanelBox(bounds, kPlateGrey, 0, 0, {0, 0, 0, 1}, true)); }

}  // namespace

void Layout(PanelEditor& editor, IGraphics& g) {
  if (!editor.BeginLayout(g)) return;
  g.AttachControl(new PanelBox({0, 0, kWidth, kHeight}, {0, 0, 0, 1}, 0, 0, {0, 0, 0, 1}, false));  // background
  PlateBox(g, {0, 0, kWidth, kStrip});
  for (const ControlRow& row : kFirstStrip) Add(editor, g, row);
  editor.AddMakerName(g, {600, 114, 780, 125});
  PlateBox(g, {0, kStrip, 66, kHeight});
  Add(editor, g, kLeftPiece);
  PlateBox(g, {64, kStrip, 775, kHeight});
  Add(editor, g, kMiddlePiece);
  for (const ControlRow& row : kSecondStrip) Add(editor, g, row);
  editor.AddMakerName(g, {600, 283, 780, 294});
  PlateBox(g, {775, kStrip, kWidth, kHeight});
  Add(editor, g, kRightPiece);
  editor.AddStripBadge(g, {100, 6, 124, 22}, 0);
  editor.AddStripBadge(g, {100, 175, 124, 191}, 1);
  editor.AddFoldButton(g, {128, 6, 148, 22});
  editor.AddDrawHook(g);
  editor.EndLayout(g);
}

}  // namespace qm::amberlin
