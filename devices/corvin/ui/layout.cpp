#include "devices/corvin/ui/layout.h"

#include <span>
#include <vector>

#include "embedded/corvin_panel.h"
#include "framework/controls/panel_box.h"
#include "framework/controls/text_box.h"
#include "framework/host/editor_panel.h"

namespace qm::corvin {
namespace {

constexpr float kStrip = 169.f;
constexpr IColor kBlack{0, 0, 0, 1};
constexpr IColor kStripFill{0.12f, 0.12f, 0.13f, 1.f};
constexpr IColor kMakerInk{0.79f, 0.64f, 0.41f, 0.9f};
constexpr float kMakerSize = 7.5f;
constexpr int kCentred = 1;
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
const std::vector<IRECT> kNoSkips;

enum class Kind { kStripPanel, kScript, kMaker, kBadge, kFold, kHook };

// One control of the panel, in creation order (later rows draw over earlier ones).
struct Row {
  Kind kind;
  IRECT bounds;
  Script script = Script::kPlate;
  const char* args = kNone;
  int ui = -1;
  IRECT visible{};
  bool direct = false;
  bool ignoreMouse = false;
  int strip = -1;  // switches: the strip number for the strip snippet; badges: the strip
  const std::vector<IRECT>* skips = &kNoSkips;
};

Row StripPanel(IRECT r) { return {.kind = Kind::kStripPanel, .bounds = r}; }
Row Maker(IRECT r) { return {.kind = Kind::kMaker, .bounds = r}; }
Row Jsui(IRECT r, Script s, const char* args, int ui) {
  return {.kind = Kind::kScript, .bounds = r, .script = s, .args = args, .ui = ui};
}
Row Plate(IRECT r, int ui) {
  Row row = Jsui(r, Script::kPlate, kNone, ui);
  row.ignoreMouse = true;
  return row;
}
Row Switch(IRECT r, const char* args, int ui, int strip) {
  Row row = Jsui(r, Script::kSwitch, args, ui);
  row.strip = strip;
  return row;
}
// The second strip's controls, with its skip areas.
Row Second(Row row) {
  row.skips = &kSecondStripSkips;
  return row;
}
// A control drawn and hit only inside `visible`.
Row Visible(Row row, IRECT visible) {
  row.visible = visible;
  return row;
}
// The plate instance that finishes the second strip's right end, painted straight to the frame.
Row RightEnd(Row row) {
  row.visible = {1338, 169, 1456, 338};
  row.direct = true;
  row.skips = &kRightEndSkips;
  return row;
}

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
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
        Switch({1400, 33, 1450, 137}, kEar, 9, 0),             // stereo mode, slice view and link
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

        {.kind = Kind::kBadge, .bounds = {95, 20, 121, 38}, .strip = 0},
        {.kind = Kind::kBadge, .bounds = {95, 189, 121, 207}, .strip = 1},
        {.kind = Kind::kFold, .bounds = {125, 20, 147, 38}},
        {.kind = Kind::kHook, .bounds = {0, 0, 1, 1}},
  };
  return rows;
}

void Build(PanelEditor& editor, IGraphics& g, const Row& row) {
  switch (row.kind) {
    case Kind::kStripPanel:
      g.AttachControl(new PanelBox(row.bounds, kStripFill, 0.f, 0.f, kBlack, true));
      break;
    case Kind::kMaker:
      g.AttachControl(new TextBox(row.bounds, "QUILLMERE", kMakerSize, kMakerInk, true, kCentred));
      break;
    case Kind::kScript: {
      JsuiSpec spec{.bounds = row.bounds, .script = ScriptText(row.script), .args = row.args, .ui = row.ui};
      spec.visible = row.visible;
      spec.drawDirect = row.direct;
      spec.ignoreMouse = row.ignoreMouse;
      if (row.strip >= 0) spec.strip = row.strip, spec.stripSnippet = kStripSnippet;
      spec.skipRects = *row.skips;
      editor.AddJsui(g, spec);
      break;
    }
    case Kind::kBadge: editor.AddStripBadge(g, row.bounds, row.strip); break;
    case Kind::kFold: editor.AddFoldButton(g, row.bounds); break;
    case Kind::kHook: editor.AddDrawHook(g); break;
  }
}

}  // namespace

void Layout(PanelEditor& editor, IGraphics& g) {
  if (!editor.BeginLayout(g)) return;
  g.AttachControl(new PanelBox({0, 0, static_cast<float>(g.Width()), static_cast<float>(g.Height())}, kBlack, 0.f,
                               0.f, kBlack, false));
  for (const Row& row : Rows()) Build(editor, g, row);
  editor.EndLayout(g);
}

}  // namespace qm::corvin
