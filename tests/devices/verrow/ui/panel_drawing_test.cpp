// The equaliser's panel scripts drawn call for call as their plain transcriptions: both plates,
// every kind of knob and selector at its default, at other values, with its value plate up and
// gone again, and the lamps lit and dark.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "embedded/verrow_panel.h"
#include "embedded/verrow_plain.h"
#include "tests/framework/jsui/panel_looks.h"

namespace qm::verrow {
namespace {

using namespace qm::test;

// After the unit "_dB" comes a count, 9, then three runs of that length: the labels, the values
// they mark and the positions of the marks. A mark added to one run has to be added to the other
// two and to the count. Each 5 dB takes 31.25 of position, so 0 dB stands at 0 and the ends at
// -125 and 125.
const std::string kTrimDb =
    R"(["trim", 26, "cont", 0, "_dB", 9, "_-20", "_", "_-10", "_", "_0", "_", "_10", "_", "_20", -20, -15, -10, -5, 0, 5, 10, 15, 20, -125, -93.75, -62.5, -31.25, 0, 31.25, 62.5, 93.75, 125])";
const std::string kTrimMid =
    R"(["trim", 26, "cont", 0, "_dB", 5, "_-10", "_-5", "_0", "_5", "_10", -10, -5, 0, 5, 10, -125.0, -62.5, 0.0, 62.5, 125.0])";
const std::string kBig =
    R"(["big", 33, "cont", 0, "_", 11, "_0", "_1", "_2", "_3", "_4", "_5", "_6", "_7", "_8", "_9", "_10", 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -142, -113.6, -85.2, -56.8, -28.400000000000006, 0, 28.400000000000006, 56.80000000000001, 85.19999999999999, 113.6, 142])";
// A "step" selector has no run of values: its value is the index of a label. The default 3 is
// "_100", and 2.6 reads as that same label because it rounds to 3.
const std::string kLowSelect = R"(["chicken", 35, "step", 3, "_Hz", 4, "_20", "_30", "_60", "_100", -78, -34, 10, 54])";
const std::string kMidSelect =
    R"(["chicken", 35, "step", 4, "_kHz", 11, "_0,2", "_0,3", "_0,5", "_0,7", "_1", "_1,5", "_2", "_3", "_4", "_5", "_7", -150, -120, -90, -60, -30, 0, 30, 60, 90, 120, 150])";
// Half the height of the 1440 by 338 panel, which holds two plates.
constexpr IRECT kPlate{0, 0, 1440, 169};
constexpr IRECT kKnob{0, 0, 110, 116};

TEST(VerrowPanelDrawing, PlatesAsWritten) {
  const Look looks[] = {
      // Painted twice: the grain starts again from its seed every time.
      {"programme plate", "[]", kPlate, {Paint(), Paint()}},
      {"mid-range plate", R"(["me"])", kPlate, {Paint()}},
      {"any other argument draws the programme plate", R"(["pe"])", kPlate, {Paint()}},
      {"a smaller plate", "[]", {0, 0, 700, 120}, {Paint()}},
  };
  ExpectSameLooks(embedded::verrow_panel::front_panel_js, embedded::verrow_plain::plain_front_panel_js, looks);
}

// The steps of a look run in order on the state left by the ones before, so where a Paint() stands
// decides what it shows. Near zero the gain plate rounds to one decimal: 0.06 reads "+0.1 dB",
// 0.03 reads "0.0 dB". The selector's drag from 60 to 100 is 40 pixels down, one detent, from 3 to
// 2.
TEST(VerrowPanelDrawing, KnobsAndSelectorsAsWritten) {
  const Look looks[] = {
      {"gain at its default, then at both ends", kTrimDb, kKnob,
       {Paint(), Send("val", "[-20]"), Paint(), Send("val", "[20]"), Paint()}},
      {"gain plate while turned, then gone", kTrimDb, kKnob,
       {Send("val", "[-5]"), Press(55, 60), Paint(), DragTo(55, 20), Paint(), Release(55, 20), Wait(950), Paint()}},
      {"gain plate at a small value and near zero", kTrimDb, kKnob,
       {Send("val", "[0.06]"), Press(55, 60), Paint(), Send("val", "[0.03]"), Paint()}},
      {"mid-range gain", kTrimMid, kKnob, {Paint(), Send("msg_float", "[7.5]"), Press(55, 60), Paint()}},
      {"boost knob at a few values", kBig, kKnob,
       {Paint(), Send("val", "[2.6]"), Paint(), Send("msg_int", "[10]"), Press(55, 60), Paint()}},
      {"boost knob reset to its default with alt", kBig, kKnob,
       {Send("val", "[7]"), Press(55, 60, {.alt = true}), Paint(), Release(55, 60), Paint()}},
      {"selector at each end and in between", kLowSelect, kKnob,
       {Paint(), Send("val", "[0]"), Paint(), Send("val", "[2.6]"), Press(55, 60), Paint()}},
      {"selector turned a detent", kLowSelect, kKnob, {Press(55, 60), DragTo(55, 100), Paint(), Release(55, 100), Paint()}},
      {"selector outside its labels shows no plate", kLowSelect, kKnob, {Send("val", "[7]"), Press(55, 60), Paint()}},
      {"eleven-step selector", kMidSelect, kKnob, {Paint(), Send("val", "[10]"), DoubleClick(55, 60), Paint()}},
  };
  // No expected drawing is stored here: the plain script, given the same looks, is the reference.
  // A deliberate change to what one script draws has to be made in the other as well.
  ExpectSameLooks(embedded::verrow_panel::rotary_js, embedded::verrow_plain::plain_rotary_js, looks);
}

// A lamp starts lit before any value arrives, so the first Paint() needs no Send(). The press
// alone flips it, which is why the last click is painted without a release.
TEST(VerrowPanelDrawing, LampsAsWritten) {
  const Look looks[] = {
      {"small lamp lit, then dark", R"(["lamp"])", {0, 0, 28, 28}, {Paint(), Send("val", "[0]"), Paint()}},
      {"large lamp clicked off and on", R"(["lamp"])", {0, 0, 56, 56},
       {Paint(), Press(28, 28), Release(28, 28), Paint(), Press(28, 28), Paint()}},
      // On from 0.5 upward.
      {"lamp at the switching point", R"(["lamp"])", {0, 0, 56, 56},
       {Send("val", "[0.49]"), Paint(), Send("msg_float", "[0.5]"), Paint()}},
  };
  ExpectSameLooks(embedded::verrow_panel::valve_lamp_js, embedded::verrow_plain::plain_valve_lamp_js, looks);
}

}  // namespace
}  // namespace qm::verrow
