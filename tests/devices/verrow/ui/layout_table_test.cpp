// The equaliser's layout table, row by row, against the table of its panel: every control's
// bounds, script, argument list and ui index in creation order, and the maker's name.

#include <gtest/gtest.h>

#include "devices/verrow/ui/layout.h"
#include "embedded/verrow_panel.h"
#include "tests/framework/host/layout_table.h"

namespace qm::verrow {
namespace {

using Kind = LayoutRow::Kind;
using test::ExpectedRow;

// These point into the embedded script text without copying it, so rows with the same script share
// one address.
const char* const kPlate = embedded::verrow_panel::front_panel_js.data();
const char* const kKnob = embedded::verrow_panel::rotary_js.data();
const char* const kLamp = embedded::verrow_panel::valve_lamp_js.data();

constexpr const char* A1 = R"(["me"])";
constexpr const char* A2 = "[]";
constexpr const char* A3 = R"(["lamp"])";
// The count after the unit, here 5, gives the length of each run that follows: labels, values,
// then angles in degrees. The angles are linear in the value, 12.5 degrees per dB, so -10 lands at
// -125.
constexpr const char* A4 =
    R"(["trim", 26, "cont", 0, "_dB", 5, "_-10", "_-5", "_0", "_5", "_10", -10, -5, 0, 5, 10, -125.0, -62.5, 0.0, 62.5, 125.0])";
constexpr const char* A5 =
    R"(["big", 33, "cont", 0, "_", 11, "_0", "_1", "_2", "_3", "_4", "_5", "_6", "_7", "_8", "_9", "_10", 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -142.0, -113.6, -85.2, -56.80000000000001, -28.400000000000006, 0.0, 28.399999999999977, 56.79999999999998, 85.19999999999999, 113.6, 142.0])";
// A "step" list has no values, just labels and angles, as the position itself is the value. The
// number after "step" matches the parameter's default position, here 2 for the 3 kHz mark.
constexpr const char* A6 = R"(["chicken", 35, "step", 2, "_kHz", 5, "_1,5", "_2", "_3", "_4", "_5", -80, -40, 0, 40, 80])";
constexpr const char* A7 =
    R"(["chicken", 35, "step", 4, "_kHz", 11, "_0,2", "_0,3", "_0,5", "_0,7", "_1", "_1,5", "_2", "_3", "_4", "_5", "_7", -150, -120, -90, -60, -30, 0, 30, 60, 90, 120, 150])";
constexpr const char* A8 =
    R"(["chicken", 35, "step", 2, "_kHz", 5, "_0,2", "_0,3", "_0,5", "_0,7", "_1", -80, -40, 0, 40, 80])";
// A bare "_" is a mark without text: nine marks stand 5 dB apart, but just those at multiples of
// 10 carry a number.
constexpr const char* A9 =
    R"(["trim", 26, "cont", 0, "_dB", 9, "_-20", "_", "_-10", "_", "_0", "_", "_10", "_", "_20", -20, -15, -10, -5, 0, 5, 10, 15, 20, -125, -93.75, -62.5, -31.25, 0, 31.25, 62.5, 93.75, 125])";
// Same labels and values as A5, but the angles are written differently, such as -56.8 against
// -56.80000000000001. The two lists are therefore not interchangeable as text.
constexpr const char* A10 =
    R"(["big", 33, "cont", 0, "_", 11, "_0", "_1", "_2", "_3", "_4", "_5", "_6", "_7", "_8", "_9", "_10", 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -142, -113.6, -85.2, -56.8, -28.400000000000006, 0, 28.400000000000006, 56.80000000000001, 85.19999999999999, 113.6, 142])";
constexpr const char* A11 = R"(["chicken", 35, "step", 1, "_kHz", 3, "_5", "_10", "_20", -50, 0, 50])";
constexpr const char* A12 =
    R"(["chicken", 35, "step", 4, "_kHz", 7, "_3", "_4", "_5", "_8", "_10", "_12", "_16", -96, -64, -32, 0, 32, 64, 96])";
// The angles are 44 degrees apart and, unlike those of the other stepped lists, not centred on 0.
constexpr const char* A13 = R"(["chicken", 35, "step", 3, "_Hz", 4, "_20", "_30", "_60", "_100", -78, -34, 10, 54])";

ExpectedRow Script(int ui, IRECT r, const char* script, const char* args, bool ignoreMouse = false) {
  return {.kind = Kind::kScript, .bounds = r, .script = script, .args = args, .ui = ui, .ignoreMouse = ignoreMouse};
}

TEST(VerrowLayout, EveryRowAsThePanelTableGivesIt) {
  // Bounds are left, top, right, bottom. The lower half repeats the upper one's heights 169
  // further down, so knob tops are at 27 and 196. The two plates come first and ignore the mouse,
  // since they span the area of all the controls.
  const ExpectedRow expected[] = {
      Script(0, {0, 169, 1440, 338}, kPlate, A1, true),
      Script(1, {0, 0, 1440, 169}, kPlate, A2, true),
      Script(2, {90, 131, 118, 159}, kLamp, A3),
      Script(3, {1240, 226, 1296, 282}, kLamp, A3),
      Script(4, {1313, 196, 1423, 312}, kKnob, A4),
      Script(5, {1023, 196, 1133, 312}, kKnob, A5),
      Script(6, {905, 196, 1015, 312}, kKnob, A6),
      Script(7, {723, 196, 833, 312}, kKnob, A5),
      Script(8, {605, 196, 715, 312}, kKnob, A7),
      Script(9, {423, 196, 533, 312}, kKnob, A5),
      Script(10, {305, 196, 415, 312}, kKnob, A8),
      Script(11, {1240, 57, 1296, 113}, kLamp, A3),
      Script(12, {1313, 27, 1423, 143}, kKnob, A9),
      Script(13, {1113, 27, 1223, 143}, kKnob, A10),
      Script(14, {1001, 27, 1111, 143}, kKnob, A11),
      Script(15, {873, 27, 983, 143}, kKnob, A10),
      Script(16, {761, 27, 871, 143}, kKnob, A10),
      Script(17, {649, 27, 759, 143}, kKnob, A12),
      Script(18, {521, 27, 631, 143}, kKnob, A10),
      Script(19, {409, 27, 519, 143}, kKnob, A10),
      Script(20, {297, 27, 407, 143}, kKnob, A13),
      Script(21, {171, 27, 281, 143}, kKnob, A9),
      {.kind = Kind::kMakerName, .bounds = {39, 118, 169, 129}},
  };
  test::ExpectLayoutRows(LayoutRows(), expected);
}

}  // namespace
}  // namespace qm::verrow
