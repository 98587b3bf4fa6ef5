// The bus compressor's panel scripts drawn call for call as their plain transcriptions: the
// front plate, the meters at rest, at zero, at full scale and in mid/side, every knob style at
// its default, at other values and with its value plate, and every kind of button at each of
// its positions, held down and let go, and the activity lamp.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "embedded/doriel_panel.h"
#include "embedded/doriel_plain.h"
#include "tests/framework/jsui/panel_looks.h"

namespace qm::doriel {
namespace {

using namespace qm::test;

// A look holds a title, the script's arguments as JSON, the control's rectangle and a list of
// steps. Steps run in order and keep the state the earlier ones left, so moving a Paint changes
// what is compared.
TEST(DorielPanelDrawing, FrontPlateAsWritten) {
  // The second rectangle is half the panel's 1830 by 169, with 84.5 rounded up to 85.
  const Look looks[] = {
      // Painted twice: the wear starts again from its seed every time.
      {"the plate", "[]", {0, 0, 1830, 169}, {Paint(), Paint()}},
      {"a resized plate: streaks, specks and patches follow its area", "[]", {0, 0, 915, 85}, {Paint()}},
  };
  // Both scripts get the same looks, the embedded panel script first and its plain transcription
  // second, so a new look is written only once.
  ExpectSameLooks(embedded::doriel_panel::front_js, embedded::doriel_plain::plain_front_js, looks);
}

// The needle position arrives through pos and also through msg_float, so both ways in are drawn.
TEST(DorielPanelDrawing, MetersAsWritten) {
  // A rectangle here; in the editor test the same name is a host parameter's index.
  constexpr IRECT kMeter{0, 0, 196, 116};
  // In the "R" look the position is sent once: the paint after ms returns to 0 still has the
  // needle at 0.3, and only the mode differs.
  const Look looks[] = {
      {"left at rest, at 0 VU, at nothing and past full scale", R"(["L"])", kMeter,
       {Paint(), Send("pos", "[1.0]"), Paint(), Send("pos", "[0]"), Paint(), Send("msg_float", "[2.5]"), Paint()}},
      {"left and right in mid/side and back", R"(["R"])", kMeter,
       {Send("ms", "[1]"), Send("pos", "[0.3]"), Paint(), Send("ms", "[0]"), Paint()}},
      {"the left one in mid/side", R"(["L"])", kMeter, {Send("ms", "[1]"), Paint()}},
      {"without an argument", "[]", kMeter, {Paint()}},
  };
  ExpectSameLooks(embedded::doriel_panel::meter_js, embedded::doriel_plain::plain_meter_js, looks);
}

// Presses land on the centre of each rectangle, such as 36, 36 in a 72 pixel square, so a resized
// knob needs its gesture points moved too.
TEST(DorielPanelDrawing, KnobsAsWritten) {
  // After the style and a number come "cont" or "step", the default, the count of marks and that
  // many labels, whose leading underscore is not part of the text. A "cont" knob then lists a
  // value and an angle for each mark, a "step" knob only the angles, its values being positions
  // from 0. Angles between marks are interpolated: threshold 2 lies halfway from 4 at -62 to 0 at
  // 0, so it points to -31. The lists must match the count, or values would be read as angles.
  const Look looks[] = {
      {"threshold: silver pot at its default, at 2 and with its plate",
       R"(["silver", 15, "cont", 10, 8, "_+10", "_+8", "_+4", "_0", "_-4", "_-8", "_-12", "_-20", 10, 8, 4, 0, -4, -8, -12, -20, -150, -110, -62, 0, 40, 78, 114, 150])",
       {0, 0, 72, 72},
       {Paint(), Send("val", "[2]"), Paint(), Press(36, 36), DragTo(36, 0), Paint(), Release(36, 0), Wait(950), Paint()}},
      {"ratio: black switch with its infinity label",
       R"(["black", 20, "step", 3, 7, "_1.5", "_2", "_3", "_4", "_6", "_10", "_\u221e", -120.0, -80.0, -40.0, 0.0, 40.0, 80.0, 120.0])",
       {0, 0, 90, 90}, {Paint(), Send("val", "[6]"), Press(45, 45), Paint(), DoubleClick(45, 45), Paint()}},
      {"variable release in milliseconds and seconds",
       R"(["silver", 11, "cont", 500, 6, "_50m", "_.15s", "_.25s", "_.75s", "_1.5s", "_3s", 50, 150, 250, 750, 1500, 3000, -140, -95, -45, 45, 95, 140])",
       {0, 0, 78, 78}, {Press(39, 39), Paint(), Send("val", "[1500]"), Paint()}},
      {"make-up: red pot",
       R"(["red", 17, "cont", 0, 7, "_0", "_3", "_6", "_9", "_12", "_18", "_+24", 0, 3, 6, 9, 12, 18, 24, -140, -95, -45, 0, 45, 95, 140])",
       {0, 0, 76, 76}, {Paint(), Send("msg_float", "[10.5]"), Press(38, 38), Paint()}},
      {"mix in percent, reset with ctrl",
       R"(["silver", 11, "cont", 100, 6, "_0", "_20", "_40", "_60", "_80", "_100", 0, 20, 40, 60, 80, 100, -140.0, -84.0, -28.0, 28.0, 84.0, 140.0])",
       {0, 0, 66, 66}, {Send("val", "[30]"), Press(33, 33, {.ctrl = true}), Paint()}},
      {"mid level with its blank labels",
       R"(["silver", 11, "cont", 0, 6, "_off", "_", "_", "_0", "_", "_+12", -60, -20, -10, 0, 6, 12, -140, -95, -50, 20, 80, 140])",
       {0, 0, 56, 56}, {Paint(), Send("val", "[-60]"), Press(28, 28), Paint()}},
      {"tilt: a screw pot", R"(["screw", 5, "cont", 0, 2, "_", "_", -2, 2, -135, 135])", {0, 0, 16, 16},
       {Paint(), Press(8, 8), Paint(), Send("val", "[-1.25]"), Paint()}},
      {"calibration: a screw switch",
       R"(["screw", 6, "step", 4, 7, "_+12dBu", "_+14dBu", "_+16dBu", "_+18dBu", "_+20dBu", "_+22dBu", "_+24dBu", -135.0, -90.0, -45.0, 0.0, 45.0, 90.0, 135.0])",
       {0, 0, 20, 20}, {Paint(), Send("val", "[0]"), Press(10, 10), Paint()}},
      {"a small knurled knob",
       R"(["small", 14, "cont", 0, 3, "_-10", "_0", "_+10", -10, 0, 10, -140.0, 0.0, 140.0])",
       {0, 0, 56, 56}, {Paint(), Send("val", "[7]"), Paint()}},
      {"without arguments: a grey pot on its fallback scale", "[]", {0, 0, 60, 60}, {Paint(), Press(30, 30), Paint()}},
  };
  // One script draws all the knob styles, so a change made for one of them can show up in any of
  // these looks.
  ExpectSameLooks(embedded::doriel_panel::knob_js, embedded::doriel_plain::plain_knob_js, looks);
}

// Positions count from 0, and a plain press steps forwards. The knee look goes from 0 to 1, then
// shift takes it back to 0 and round to 2, the soft end.
TEST(DorielPanelDrawing, ButtonsAsWritten) {
  // Also used by the type button, which has two LEDs.
  constexpr IRECT kThree{0, 0, 50, 86};
  // After the colour come the number of positions, the number of LEDs, a label and a colour letter
  // for each LED, and one mask per position. Bit 0 of a mask lights the first LED: thrust's masks
  // 4, 2, 1 light NORM at position 0 and LOUD at position 2, while link shape's 0 lights neither
  // LED and its 3 lights both HP and LP.
  const Look looks[] = {
      {"activity lamp dark, half and full", R"(["none", 1, 1, "_", "r", 1])", {0, 0, 14, 14},
       {Paint(), Send("led", "[0.5]"), Paint(), Send("led", "[1.5]"), Paint(), Press(7, 7), Paint()}},
      {"knee through its positions, held and let go, and back with shift",
       R"(["white", 3, 3, "_HARD", "_MED", "_SOFT", "r", "o", "g", 1, 2, 4])", kThree,
       {Paint(), Press(25, 75), Paint(), Release(25, 75), Paint(), Press(25, 75, {.shift = true}), Release(25, 75),
        Press(25, 75, {.shift = true}), Release(25, 75), Paint()}},
      {"thrust at loud and normal", R"(["yellow", 3, 3, "_LOUD", "_MED", "_NORM", "r", "o", "g", 4, 2, 1])", kThree,
       {Paint(), Send("val", "[2]"), Paint()}},
      {"type", R"(["grey", 2, 2, "_NEW", "_OLD", "o", "g", 1, 2])", kThree, {Paint(), Send("val", "[1]"), Paint()}},
      {"link shape flat and band-pass", R"(["green", 4, 2, "_HP", "_LP", "g", "g", 0, 1, 2, 3])", {0, 0, 40, 86},
       {Paint(), Send("val", "[3]"), Paint()}},
      {"stereo mode", R"(["grey", 2, 2, "_L/R", "_M/S", "g", "o", 1, 2])", {0, 0, 40, 86}, {Send("msg_int", "[1]"), Paint()}},
      {"bypass with one legend-less LED, past its last position", R"(["white", 2, 1, "_", "y", 0, 1])", {0, 0, 28, 70},
       {Paint(), Send("val", "[1.5]"), Paint()}},
      {"gain mode", R"(["red", 2, 1, "_", "r", 0, 1])", {0, 0, 28, 70}, {Send("val", "[1]"), Paint()}},
      {"blend with its two-bar legend", R"(["grey", 3, 2, "_X", "_||", "g", "g", 0, 1, 2])", {0, 0, 32, 86},
       {Paint(), Send("val", "[1]"), Paint(), Send("val", "[2]"), Paint()}},
      {"meter source", R"(["grey", 3, 3, "_GR", "_OUT", "_IN", "r", "o", "g", 1, 2, 4])", {0, 0, 46, 86},
       {Send("val", "[2]"), Paint()}},
      {"without arguments", "[]", {0, 0, 28, 44}, {Paint(), Press(14, 30), Paint()}},
  };
  // Values out of range belong to the comparison: the lamp's 1.5 clamps to 1, and bypass's 1.5
  // rounds to 2 and is held at its last position, 1.
  ExpectSameLooks(embedded::doriel_panel::button_js, embedded::doriel_plain::plain_button_js, looks);
}

}  // namespace
}  // namespace qm::doriel
