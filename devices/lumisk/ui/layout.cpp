/*
 * Describes the two-strip panel as one ordered table of rows and passes it to the editor. Small
 * builders wrap a rectangle, a script, its arguments and a ui index into a row, and modifiers take
 * a row by value, set a field or two and return it, so they nest. The ui indexes tie each row to
 * the name, hidden and disabled tables of the plug-in.
 */
#include "devices/lumisk/ui/layout.h"

#include <vector>

#include "embedded/lumisk_panel.h"
#include "framework/host/editor_panel.h"

namespace qm::lumisk {
namespace {

constexpr IColor kStripFill{0.2f, 0.2f, 0.2f, 1.f};
constexpr IColor kStripEdge{0.36f, 0.36f, 0.35f, 1.f};
constexpr const char* kStripSnippet = "_tab = __STRIP;";

enum class Script { kPanel, kControl, kMeter, kTab };

// The switch has no default, so a compiler can warn when a new Script value lacks a case; the
// return after it only serves values outside the enum.
const char* ScriptText(Script s) {
  switch (s) {
    case Script::kPanel: return embedded::lumisk_panel::front_panel_js.data();
    case Script::kControl: return embedded::lumisk_panel::control_js.data();
    case Script::kMeter: return embedded::lumisk_panel::vu_meter_js.data();
    case Script::kTab: return embedded::lumisk_panel::slice_tab_js.data();
  }
  return "";
}

// Control arguments: half sweep, style, default position, readout, radius.
constexpr const char* kNone = "[]";
// The third number repeats the parameter's initial value as a fraction of its range: gain starts
// at 20 of 0 to 100, hence 0.2. It is a literal, so a changed default in tables.cpp must be
// changed here too. That file uses the names kGainKnob and kPeakKnob for ranges, separate from
// these strings.
constexpr const char* kGainKnob = "[150, 1, 0.2, 1, 29.0]";
constexpr const char* kPeakKnob = "[150, 1, 0.5, 1, 29.0]";
constexpr const char* kMeterSelector = "[45, 2, 0.5, 2, 18.0]";
constexpr const char* kSlopeToggle = "[0, 4, 0.0, 5, 11.0]";
constexpr const char* kPowerToggle = "[0, 4, 1.0, 6, 11.0]";
constexpr const char* kEmphasisScrew = "[150, 3, 0.5, 3, 8.0]";
constexpr const char* kMixScrew = "[150, 3, 1.0, 4, 7.0]";
constexpr const char* kStereoSelector = "[45.0, 2, 0.0, 7, 15.0]";
constexpr const char* kTrimScrew = "[150, 3, 0.5, 9, 7.0]";
constexpr const char* kSideThresholdScrew = "[150, 3, 0.5, 8, 7.0]";
constexpr const char* kHighPassScrew = "[150, 3, 0.0, 10, 8.0]";
// One meter script draws three different things; this argument selects which.
constexpr const char* kFace = R"(["face"])";
constexpr const char* kNeedle = R"(["needle"])";
constexpr const char* kClip = R"(["clip"])";

// Strip 2's plate print without a control there: the SC HPF print (narrowed so that it leaves
// the emphasis legend and the gain scale whole), the two clip legends, and the MIX and S THR
// print under the meter.
const std::vector<IRECT> kSecondStripSkips = {
    {172, 239, 236, 331}, {238, 175, 308, 209}, {656, 175, 734, 209}, {402, 290, 598, 337}};
// In panel coordinates, like the list above: it stops 4 units short of strip 2's top and bottom
// edges, so the plate's border there is still drawn.
const std::vector<IRECT> kRightEndSkips = {{789, 173, 975, 334}};

// Strip 1 is outlined with width 1. Strip 2 is made of two pieces with width 0, so no line shows
// where they meet.
LayoutRow StripPanel(IRECT r, float outline) {
  return LayoutRow::Box(r, {.fill = kStripFill, .outlineWidth = outline, .outline = kStripEdge});
}
LayoutRow Jsui(IRECT r, Script s, const char* args, int ui) {
  return LayoutRow::Script({.bounds = r, .script = ScriptText(s), .args = args, .ui = ui});
}
LayoutRow Control(IRECT r, const char* args, int ui) { return Jsui(r, Script::kControl, args, ui); }
// Plates, dials and needles ignore the mouse.
LayoutRow Passive(IRECT r, Script s, const char* args, int ui) {
  LayoutRow row = Jsui(r, s, args, ui);
  row.spec.ignoreMouse = true;
  return row;
}
// Strip is 0 for the upper tab and 1 for the lower one; it is set beside the snippet that mentions
// __STRIP.
LayoutRow Tab(IRECT r, int ui, int strip) {
  LayoutRow row = Jsui(r, Script::kTab, kNone, ui);
  row.spec.strip = strip;
  row.spec.stripSnippet = kStripSnippet;
  return row;
}
// Replaces the row's skip list instead of adding to it, so a row with a list of its own must not
// go through here.
LayoutRow Second(LayoutRow row) {
  row.spec.skipRects = kSecondStripSkips;
  return row;
}
// Limits what is shown while the bounds stay those of the whole strip, so a partly shown plate
// keeps its 1000 x 169 layout.
LayoutRow Visible(LayoutRow row, IRECT visible) {
  row.spec.visible = visible;
  return row;
}

// One control of the panel, in creation order (later rows draw over earlier ones).
const std::vector<LayoutRow>& Rows() {
  // Built on the first call and then shared by every editor, so a row must hold nothing that
  // belongs to one editor. Strip 2 repeats strip 1 with 169 added to y and 24 to the ui index: the
  // gain knob at y 58 with index 1 returns at y 227 with index 25. Indexes 16 to 21 lie exactly
  // over slice A's controls and start hidden.
  static const std::vector<LayoutRow> rows = {
      StripPanel({0, 0, 1000, 169}, 1.f),
      Passive({0, 0, 1000, 169}, Script::kPanel, kNone, 0),
      Control({248, 58, 332, 142}, kGainKnob, 1),
      Control({668, 58, 752, 142}, kPeakKnob, 2),
      Control({852, 24, 908, 80}, kMeterSelector, 3),
      Control({56, 98, 104, 138}, kSlopeToggle, 4),
      Control({892, 102, 940, 142}, kPowerToggle, 5),
      Control({120, 104, 168, 132}, kEmphasisScrew, 6),
      Control({428, 133, 476, 159}, kMixScrew, 7),
      Passive({394, 18, 606, 126}, Script::kMeter, kFace, 8),
      Passive({394, 18, 606, 126}, Script::kMeter, kNeedle, 9),
      Control({804, 98, 856, 150}, kStereoSelector, 10),
      Jsui({664, 10, 692, 38}, Script::kMeter, kClip, 11),
      Jsui({244, 10, 272, 38}, Script::kMeter, kClip, 12),
      Control({310, 11, 358, 37}, kTrimScrew, 13),
      Control({736, 11, 784, 37}, kTrimScrew, 14),
      Tab({56, 63, 206, 81}, 15, 0),
      Control({248, 58, 332, 142}, kGainKnob, 16),
      Control({668, 58, 752, 142}, kPeakKnob, 17),
      Control({56, 98, 104, 138}, kSlopeToggle, 18),
      Control({120, 104, 168, 132}, kEmphasisScrew, 19),
      Control({310, 11, 358, 37}, kTrimScrew, 20),
      Control({736, 11, 784, 37}, kTrimScrew, 21),
      Control({536, 133, 584, 159}, kSideThresholdScrew, 22),
      Control({182, 104, 230, 132}, kHighPassScrew, 23),

      StripPanel({0, 169, 798, 338}, 0.f),
      Second(Visible(Passive({0, 169, 1000, 338}, Script::kPanel, kNone, 24), {0, 169, 798, 338})),
      Second(Control({248, 227, 332, 311}, kGainKnob, 25)),
      Second(Control({668, 227, 752, 311}, kPeakKnob, 26)),
      Second(Control({56, 267, 104, 307}, kSlopeToggle, 28)),
      Second(Control({120, 273, 168, 301}, kEmphasisScrew, 30)),
      Second(Passive({394, 187, 606, 295}, Script::kMeter, kFace, 32)),
      Second(Passive({394, 187, 606, 295}, Script::kMeter, kNeedle, 33)),
      Second(Control({310, 180, 358, 206}, kTrimScrew, 37)),
      Second(Control({736, 180, 784, 206}, kTrimScrew, 38)),
      Second(Tab({56, 232, 206, 250}, 39, 1)),
      Second(Control({248, 227, 332, 311}, kGainKnob, 40)),
      Second(Control({668, 227, 752, 311}, kPeakKnob, 41)),
      Second(Control({56, 267, 104, 307}, kSlopeToggle, 42)),
      Second(Control({120, 273, 168, 301}, kEmphasisScrew, 43)),
      Second(Control({310, 180, 358, 206}, kTrimScrew, 44)),
      Second(Control({736, 180, 784, 206}, kTrimScrew, 45)),

      // Strip 2's right end: plain plate where strip 1 has the device-wide controls.
      StripPanel({796, 169, 1000, 338}, 0.f),
      [] {
        // Uses ui index 0, the same as strip 1's plate, where strip 2's main plate has 24. It
        // comes after strip 2's controls and overlaps the main plate by 2 units, from 796 to 798,
        // so no gap opens between them.
        LayoutRow row = Visible(Passive({0, 169, 1000, 338}, Script::kPanel, kNone, 0), {796, 169, 1000, 338});
        row.spec.skipRects = kRightEndSkips;
        return row;
      }(),

      LayoutRow::Badge({150, 6, 176, 24}, 0),
      LayoutRow::Badge({150, 175, 176, 193}, 1),
      LayoutRow::Fold({180, 6, 202, 24}),
      LayoutRow::Hook(),
  };
  return rows;
}

}  // namespace

void Layout(PanelEditor& editor, IGraphics& g) { editor.LayOutRows(g, Rows()); }

}  // namespace qm::lumisk
