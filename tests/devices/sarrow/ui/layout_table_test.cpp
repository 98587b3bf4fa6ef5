// The preamplifier's layout table, row by row, against the table of its panel: the plate box,
// every scripted control's bounds, script, argument list and ui index in creation order, and
// the maker's name.

#include <gtest/gtest.h>

#include "devices/sarrow/ui/layout.h"
#include "embedded/sarrow_panel.h"
#include "tests/framework/host/layout_table.h"

namespace qm::sarrow {
namespace {

using Kind = LayoutRow::Kind;
using test::ExpectedRow;

// Holds the expected layout as literals: the script sources, one JSON argument list per control,
// and a row table that the single test compares with what LayoutRows() returns. The argument
// strings are copied out in full, so a changed range, angle or label in the layout shows up as a
// mismatch here. Row order matters, since it stands for creation order.
const char* const kFront = embedded::sarrow_panel::front_panel_js.data();
const char* const kRotary = embedded::sarrow_panel::rotary_js.data();
const char* const kButton = embedded::sarrow_panel::button_js.data();

constexpr const char* B0 = "[]";
// After "step" come the position count, the zero-based default, one angle per position and one
// label per position. Here 22 angles run from 45 to 360 in steps of 15, and default 4 is "_LINE 0"
// at 105 degrees. Adding a position means changing the count and both lists together.
constexpr const char* B1 =
    R"(["red", 44.53, "step", 22, 4, 45, 60, 75, 90, 105, 120, 135, 150, 165, 180, 195, 210, 225, 240, 255, 270, 285, 300, 315, 330, 345, 360, "_LINE -20", "_LINE -15", "_LINE -10", "_LINE -5", "_LINE 0", "_LINE +5", "_LINE +10", "_OFF", "_MIC 20", "_MIC 25", "_MIC 30", "_MIC 35", "_MIC 40", "_MIC 45", "_MIC 50", "_OFF", "_MIC 55", "_MIC 60", "_MIC 65", "_MIC 70", "_MIC 75", "_MIC 80"])";
constexpr const char* B2 = R"(["fluted", 46.14, "cont", -16, 16, 0, 60, 300, "_dB"])";
// Two controls in one list: a 7-way switch starting at index 3, "_1.6 kHz" at 180 degrees, then a
// gain from -18 to 18, default 0, turning from 60 to 300 degrees.
constexpr const char* B3 =
    R"(["conc", 48.82, "step", 7, 3, 90, 120, 150, 180, 210, 240, 270, "_OFF", "_0.36 kHz", "_0.7 kHz", "_1.6 kHz", "_3.2 kHz", "_4.8 kHz", "_7.2 kHz", "cont", -18, 18, 0, 60, 300, "_dB"])";
constexpr const char* B4 =
    R"(["conc", 48.82, "step", 5, 2, 90, 120, 150, 180, 210, "_OFF", "_35 Hz", "_60 Hz", "_110 Hz", "_220 Hz", "cont", -16, 16, 0, 60, 300, "_dB"])";
constexpr const char* B5 = R"(["blue", 50.97, "step", 5, 0, 90, 120, 150, 180, 210, "_OFF", "_50 Hz", "_80 Hz", "_160 Hz", "_300 Hz"])";
// The number is the starting state: phase starts out, EQ and NOISE start in.
constexpr const char* B6 = R"(["phase", 0])";
constexpr const char* B7 = R"(["EQ", 1])";
constexpr const char* B8 = R"(["small", 12.5, "cont", -40, 0, 0, -135.0, 135.0, "_out"])";
constexpr const char* B9 = R"(["NOISE", 1])";

ExpectedRow Script(int ui, IRECT r, const char* script, const char* args, bool ignoreMouse = false) {
  return {.kind = Kind::kScript, .bounds = r, .script = script, .args = args, .ui = ui, .ignoreMouse = ignoreMouse};
}

TEST(SarrowLayout, EveryRowAsThePanelTableGivesIt) {
  // Only the scripted rows carry a ui index, running from 0 without gaps; the box and the maker's
  // name leave theirs unset.
  const ExpectedRow expected[] = {
      {.kind = Kind::kBox,
       .bounds = {0, 0, 893.6f, 169},
       .box = {.fill = {0.15f, 0.16f, 0.17f, 1}, .outlineWidth = 0, .outline = {0, 0, 0, 1}, .pixelSnap = false}},
      Script(0, {0, 0, 893.6f, 169}, kFront, B0, true),
      Script(1, {60.32f, 21.16f, 184.32f, 145.16f}, kRotary, B1),
      Script(2, {202.04f, 31.43f, 306.04f, 135.43f}, kRotary, B2),
      Script(3, {333.29f, 30.43f, 439.29f, 136.43f}, kRotary, B3),
      Script(4, {464.46f, 30.43f, 570.46f, 136.43f}, kRotary, B4),
      Script(5, {594.39f, 25.43f, 710.39f, 141.43f}, kRotary, B5),
      Script(6, {729.65f, 28.7f, 762.38f, 85.84f}, kButton, B6),
      Script(7, {729.65f, 87.18f, 762.38f, 144.05f}, kButton, B7),
      Script(8, {847.6f, 49, 881.6f, 83}, kRotary, B8),
      Script(9, {847.6f, 128, 881.6f, 144}, kButton, B9),
      {.kind = Kind::kMakerName, .bounds = {700, 153, 830, 164}},
  };
  test::ExpectLayoutRows(LayoutRows(), expected);
}

}  // namespace
}  // namespace qm::sarrow
