// The 560 x 720 panel: the front plate, two gain-reduction meters, the top bar, the two
// sections (section b is section a moved 310 pixels right) and the centre column. Every control
// is a scripted one that talks only to the patch, by its ui index.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "devices/tessaly/ui/layout.h"
#include "devices/tessaly/plugin/tessaly.h"
#include "embedded/tessaly_panel.h"
#include "framework/controls/panel_box.h"
#include "framework/host/editor_panel.h"

namespace qm::tessaly {
namespace {

// Picks the control's script in ScriptOf and decides in Layout whether it takes the mouse.
enum Kind { kPlate, kMeter, kKnob, kKey };

// The bounds are panel pixels (left, top, right, bottom); args is the script's argument list as
// JSON text.
struct ControlRow {
  int ui;
  Kind kind;
  IRECT rect;
  std::string args;
};

constexpr float kSectionShift = 310.f;
constexpr int kFirstSectionUi = 9;

// Shortest text that reads back as the number, with at least one decimal ("10.0", "11.7704").
std::string Decimal(double value) {
  // to_chars writes no terminating zero, so the string is built from the start and end pointers.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  std::string s(text, end);
  // 10 comes out as "10" and becomes "10.0". A text with an exponent, such as "1e+05", stays as it
  // is, because ".0" after it would no longer be a number.
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

// A frequency knob on a logarithmic scale, written as 25 unlabelled points.
std::string FrequencyArgs(double min, double max, double initial) {
  constexpr int kPoints = 25;
  std::string labels, values, angles;
  for (int k = 0; k < kPoints; ++k) {
    // 25 points make 24 equal ratio steps, so k = 0 gives min and k = 24 gives max; both must be
    // above zero. From 10 to 500, k = 12 gives 10 * sqrt(50) = 70.7107 at angle -135 + 11.25 * 12
    // = 0.
    const double v = std::round(min * std::pow(max / min, k / 24.0) * 1e4) / 1e4;
    labels += ", \"_\"";
    values += ", " + Decimal(v);
    angles += ", " + Decimal(-135.0 + 11.25 * k);
  }
  // The point count comes before three runs of that length: all labels, then all values, then all
  // angles.
  return "[\"advv\", 13, \"cont\", " + Decimal(initial) + ", \"hz\", " + std::to_string(kPoints) + labels + values +
         angles + "]";
}

// Three points, paired by position: the values -20, 0 and 20 sit at the angles -135, 0 and 135.
const std::string kMini = R"(["mini", 9, "cont", 0.0, "db", 3, "_", "_", "_", -20, 0, 20, -135, 0, 135])";
const std::string kTeal = R"(["teal", "toggle", 0, "_"])";
std::string Threshold(const char* initial) {
  return std::string(R"(["big", 21, "cont", )") + initial +
         R"(, "db", 5, "_-20", "_", "_0", "_", "_+20", -20, -10, 0, 10, 20, -135.0, -67.5, 0.0, 67.5, 135.0])";
}
std::string Advanced(const char* initial, const char* format) {
  return std::string(R"(["advv", 13, "cont", )") + initial + R"(, ")" + format +
         R"(", 2, "_", "_", 0, 100, -135, 135])";
}

// Section a, in ui order; section b repeats it 310 pixels to the right.
std::vector<ControlRow> SectionRows() {
  // The 21 rows take ui 9 to 29, which is not the parameter order: the PRE|POST key is last here,
  // while kTone is the last parameter. A step knob's initial value counts its points from zero:
  // the ratio knob's 3 is "_4", as kRatios[3] is "4:1".
  return {
      {9, kKnob, {15, 175, 113, 257}, Threshold("10.0")},
      {10, kKnob, {133, 175, 231, 257}, Threshold("0.0")},
      {11, kKey, {116, 207, 130, 221}, kTeal},
      {12, kKnob, {15, 263, 113, 345},
       R"(["big", 21, "step", 3.0, "none", 6, "_.1", "_.3", "_1", "_3", "_10", "_30", -125.0, -75.0, -25.0, 25.0, 75.0, 125.0])"},
      {13, kKnob, {133, 263, 231, 345},
       R"(["big", 21, "step", 1.0, "none", 6, "_.1", "_.2", "_.4", "_.8", "_1.6", "_AUTO", -125.0, -75.0, -25.0, 25.0, 75.0, 125.0])"},
      {14, kKey, {101.5f, 329.5f, 114.5f, 342.5f}, kTeal},
      {15, kKey, {219.5f, 329.5f, 232.5f, 342.5f}, kTeal},
      {16, kKnob, {15, 351, 113, 433},
       R"(["big", 21, "step", 3, "none", 7, "_1.5", "_2", "_3", "_4", "_5", "_10", "_20", -135.0, -90.0, -45.0, 0.0, 45.0, 90.0, 135.0])"},
      {17, kKnob, {133, 351, 231, 433}, R"(["big", 21, "cont", 100.0, "pct", 2, "_DRY", "_WET", 0, 100, -135, 135])"},
      {18, kKey, {105, 421, 145, 443}, R"(["amber", "toggle", 0, "IN"])"},
      {19, kKnob, {65, 515, 107, 565}, FrequencyArgs(10, 500, 10)},
      {20, kKnob, {105, 515, 147, 565}, FrequencyArgs(150, 5000, 2500)},
      {21, kKnob, {145, 515, 187, 565}, R"(["advv", 13, "cont", 0.0, "db", 3, "_", "_", "_", -12, 0, 12, -135, 0, 135])"},
      {22, kKnob, {185, 515, 227, 565}, FrequencyArgs(1000, 20000, 20000)},
      {23, kKey, {30, 526, 46, 542}, R"(["tealv", "toggle", 0, "_"])"},
      {24, kKnob, {65, 639, 107, 689}, Advanced("100.0", "pct")},
      {25, kKnob, {105, 639, 147, 689}, Advanced("50.0", "pct")},
      {26, kKnob, {145, 639, 187, 689}, Advanced("0.0", "pct")},
      {27, kKnob, {185, 639, 227, 689}, R"(["advv", 13, "cont", 0.0, "tone", 3, "_", "_", "_", -10, 0, 10, -135, 0, 135])"},
      {28, kKey, {20, 642, 56, 658}, R"(["flatv", "cycle", 2, "OFF|ON"])"},
      {29, kKey, {20, 666, 56, 682}, R"(["flatv", "cycle", 2, "PRE|POST"])"},
  };
}

std::vector<ControlRow> Rows() {
  std::vector<ControlRow> rows = {
      {0, kPlate, {0, 0, 560, 720}, "[]"},
      {1, kMeter, {20, 52, 230, 164}, R"(["L"])"},
      {2, kMeter, {330, 52, 540, 164}, R"(["R"])"},
      {3, kKnob, {235, 6, 265, 36}, kMini},
      {4, kKey, {274, 15, 286, 27}, kTeal},
      {5, kKnob, {295, 6, 325, 36}, kMini},
      {6, kKey, {361, 13, 411, 29}, R"(["flat", "cycle", 3, "HQ OFF|HQ 2X|HQ 4X"])"},
      {7, kKey, {423, 13, 469, 29}, R"(["flat", "toggle", 0, "BYPASS"])"},
      {8, kKey, {493, 13, 539, 29}, R"(["amber", "toggle", 0, "ADV"])"},
  };
  const std::vector<ControlRow> section = SectionRows();
  rows.insert(rows.end(), section.begin(), section.end());
  // Rows are copied by value, so section a's stay as they are. The threshold knob goes from ui 9
  // at x 15 to 113 to ui 30 at x 325 to 423.
  for (ControlRow row : section) {
    // The parameter count serves as the ui step because a section has 21 of both; with another
    // number of rows the indexes would collide or leave gaps.
    row.ui += kSectionParamCount;
    row.rect.L += kSectionShift;
    row.rect.R += kSectionShift;
    rows.push_back(row);
  }
  // Numbering goes on at 9 + 2 * 21 = 51 and ends at 57, which makes the 58 of kNumUi. The radio
  // keys carry 0, 1 and 2 in the order of kModes. The width knob's uneven points still give an
  // even scale: 180 degrees for 0 to 100 and 90 for 100 to 150 are both 1.8 per percent.
  const std::vector<ControlRow> centre = {
      {51, kKey, {260, 137, 300, 159}, R"(["amber", "radio", 0, "MN"])"},
      {52, kKey, {260, 179, 300, 201}, R"(["amber", "radio", 1, "ST"])"},
      {53, kKey, {260, 221, 300, 243}, R"(["amber", "radio", 2, "MS"])"},
      {54, kKey, {272, 292, 288, 308}, kTeal},
      {55, kKnob, {255, 342, 305, 398}, R"(["adv", 15, "cont", 0.0, "bal", 3, "_M", "_", "_S", -100, 0, 100, -135, 0, 135])"},
      {56, kKnob, {255, 422, 305, 478},
       R"(["adv", 15, "cont", 100.0, "pct", 3, "_0", "_100", "_150", 0, 100, 150, -135, 45, 135])"},
      {57, kKnob, {255, 594, 305, 650},
       R"(["adv", 15, "cont", 0.0, "db", 3, "_-12", "_0", "_+12", -12, 0, 12, -135, 0, 135])"},
  };
  rows.insert(rows.end(), centre.begin(), centre.end());
  return rows;
}

const char* ScriptOf(Kind kind) {
  switch (kind) {
    case kPlate: return embedded::tessaly_panel::plate_js.data();
    case kMeter: return embedded::tessaly_panel::meter_js.data();
    case kKnob: return embedded::tessaly_panel::knob_js.data();
    default: return embedded::tessaly_panel::keys_js.data();
  }
}

}  // namespace

// The rows in ui order, for tests.
std::vector<std::pair<int, std::string>> ControlArguments() {
  std::vector<std::pair<int, std::string>> list;
  // Rows already yields ascending ui indexes, so nothing is sorted here; the arguments are copied
  // because the rows end with the loop.
  for (const ControlRow& row : Rows()) list.emplace_back(row.ui, row.args);
  return list;
}

void Layout(PanelEditor& editor, IGraphics& g) {
  // On false nothing is attached here and EndLayout is not called.
  if (!editor.BeginLayout(g)) return;
  g.AttachControl(new PanelBox({0, 0, 560, 720}, {0, 0, 0, 1}, 0, 0, {0, 0, 0, 1}, false));
  g.AttachControl(new PanelBox({0, 0, 560, 720}, {0.12f, 0.12f, 0.13f, 1.0f}, 0, 0, {0, 0, 0, 1}, false));
  std::vector<ControlRow> rows = Rows();
  // Ascending ui puts the plate, index 0, ahead of the meters and controls it carries, whatever
  // order Rows is written in.
  std::sort(rows.begin(), rows.end(), [](const ControlRow& a, const ControlRow& b) { return a.ui < b.ui; });
  for (const ControlRow& row : rows) {
    // args points into the row's own string, which lives in rows until Layout returns.
    JsuiSpec spec{.bounds = row.rect, .script = ScriptOf(row.kind), .args = row.args.c_str(), .ui = row.ui};
    // The plate and the meters show; they take no gesture.
    spec.ignoreMouse = row.kind == kPlate || row.kind == kMeter;
    editor.AddJsui(g, spec);
  }
  editor.EndLayout(g);
}

}  // namespace qm::tessaly
