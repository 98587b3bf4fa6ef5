#include "devices/pellan/ui/layout.h"

#include "devices/pellan/ui/image_box.h"
#include "embedded/pellan_panel.h"
#include "framework/host/editor_panel.h"

namespace qm::pellan {
namespace {

// Argument lists of the panel script, by what the control is.
constexpr const char* kVeil = R"(["shade"])";
constexpr const char* kMeterButtons = R"(["radio", "INPUT", "OUTPUT", "GAIN CHANGE"])";
constexpr const char* kLevelScrew = R"(["screw", -18.0, 18.0, 0, "db"])";
constexpr const char* kOutputGain = R"(["big", -20, 20, 0, "db"])";
constexpr const char* kCompression = R"(["big", 0, 100, 50, "ratio"])";
constexpr const char* kThreshold = R"(["big", -37.79, 11.76, 0, "thr"])";
constexpr const char* kRedLamp = R"(["led", "red", 0])";
constexpr const char* kBelowLamp = R"(["led", "amber", 1])";
constexpr const char* kNeedle = R"(["needle"])";
constexpr const char* kMonitorButtons = R"(["radio", "LEFT", "MONO", "ST", "RIGHT"])";
constexpr const char* kModeButtons = R"(["radio", "ST", "DUO", "MS"])";
constexpr const char* kNoise = R"(["small", 0, 100, 0, "noise"])";
constexpr const char* kSwitch = R"(["toggle"])";
constexpr const char* kMix = R"(["small", 0, 100, 100, "pct"])";
constexpr const char* kInputGain = R"(["small", -20, 20, 0, "db"])";

using Kind = PanelRow::Kind;

constexpr PanelRow Slice(PanelImage image, IRECT bounds, IRECT placement) {
  return {Kind::kSlice, bounds, image, placement};
}
constexpr PanelRow Script(int ui, IRECT bounds, const char* args) {
  return {Kind::kScript, bounds, PanelImage::kFront, {}, ui, args};
}

constexpr PanelImage A = PanelImage::kFront, B = PanelImage::kRack;

// The images are drawn at half their pixel size; each slice lays a whole image so that the
// wanted region falls inside its bounds. The rows of slices leave no gap.
constexpr PanelRow kRows[] = {
    Slice(A, {0, 0, 1345, 169}, {0, 0, 1938, 169}),  // front panel
    Script(0, {844, 10, 1194, 164}, kVeil),
    Script(3, {1202, 84, 1318, 128}, kMeterButtons),  // "Meter"
    Script(6, {5, 84, 57, 124}, kLevelScrew),         // "In Level"
    Script(10, {1102, 66, 1166, 130}, kOutputGain),   // "Output Gain R"
    Script(11, {990, 66, 1054, 130}, kCompression),   // "Compression R"
    Script(12, {878, 66, 942, 130}, kThreshold),      // "Threshold R"
    Script(16, {354, 66, 418, 130}, kOutputGain),     // "Output Gain L"
    Script(17, {242, 66, 306, 130}, kCompression),    // "Compression L"
    Script(18, {130, 66, 194, 130}, kThreshold),      // "Threshold L"
    Script(20, {22, 37, 40, 55}, kRedLamp),           // input clip
    Script(21, {947, 28, 965, 46}, kRedLamp),         // channel 2 ABOVE
    Script(22, {855, 28, 873, 46}, kBelowLamp),       // channel 2 BELOW
    Script(23, {652, 30, 812, 126}, kNeedle),         // RIGHT meter
    Script(24, {199, 28, 217, 46}, kRedLamp),         // channel 1 ABOVE
    Script(25, {107, 28, 125, 46}, kBelowLamp),       // channel 1 BELOW
    Script(26, {460, 30, 620, 126}, kNeedle),         // LEFT meter
    {Kind::kMakerName, {1194, 73, 1324, 84}},
    Slice(A, {1345, 0, 1421, 169}, {-517, 0, 1421, 169}),      // output clip and level
    Script(5, {1364, 84, 1416, 124}, kLevelScrew),             // "Out Level"
    Script(19, {1381, 37, 1399, 55}, kRedLamp),                // output clip
    Slice(A, {0, 169, 17, 338}, {-1345, 169, 593, 338}),       // left rail
    Slice(B, {17, 169, 461, 338}, {17, 169, 905, 338}),        // rack panel, left half
    Slice(A, {461, 169, 961, 338}, {-901, 169, 1037, 338}),    // settings panel
    Script(1, {821, 263, 953, 301}, kMonitorButtons),          // "Monitor"
    Script(2, {821, 187, 953, 225}, kModeButtons),             // "Comp Mode"
    Script(4, {752, 220, 798, 266}, kNoise),                   // "Noise"
    Script(7, {607, 302, 643, 320}, kSwitch),                  // "HP-SC R"
    Script(8, {682, 220, 728, 266}, kMix),                     // "Mix R"
    Script(9, {542, 220, 588, 266}, kInputGain),               // "Input R"
    Script(13, {479, 302, 515, 320}, kSwitch),                 // "HP-SC L"
    Script(14, {612, 220, 658, 266}, kMix),                    // "Mix L"
    Script(15, {472, 220, 518, 266}, kInputGain),              // "Input L"
    Slice(B, {961, 169, 1405, 338}, {517, 169, 1405, 338}),    // rack panel, right half
    Slice(A, {1405, 169, 1421, 338}, {-457, 169, 1481, 338}),  // right edge
};

void Layout(PanelEditor& editor, IGraphics& g) {
  if (!editor.BeginLayout(g)) return;
  const char* script = embedded::pellan_panel::pellan_ui_js.data();
  for (const PanelRow& row : kRows) {
    switch (row.kind) {
      case Kind::kSlice: {
        const std::string_view png = row.image == PanelImage::kFront ? embedded::pellan_panel::panel_a_png
                                                                     : embedded::pellan_panel::panel_b_png;
        g.AttachControl(new ImageBox(row.bounds, row.placement,
                                     reinterpret_cast<const unsigned char*>(png.data()),
                                     static_cast<int>(png.size())));
        break;
      }
      case Kind::kScript:
        editor.AddJsui(g, {.bounds = row.bounds, .script = script, .args = row.args, .ui = row.ui});
        break;
      case Kind::kMakerName:
        editor.AddMakerName(g, row.bounds);
        break;
    }
  }
  editor.EndLayout(g);
}

}  // namespace

std::span<const PanelRow> PanelRows() {
  return kRows;
}

std::unique_ptr<DeviceEditor> MakeEditor(DevicePlugin& plugin) {
  return MakePanelEditor(plugin, &Layout);
}

}  // namespace qm::pellan
