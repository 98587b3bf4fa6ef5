// The preamplifier's panel scripts drawn call for call as their plain transcriptions: the
// front panel with its wear, every knob style at its default, at other values and with its value
// plate for each of its controls, and the three buttons in and out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/sarrow/ui/knob_scales.h"
#include "embedded/sarrow_panel.h"
#include "embedded/sarrow_plain.h"
#include "tests/framework/jsui/panel_looks.h"

namespace qm::sarrow {
namespace {

using namespace qm::test;

TEST(SarrowPanelDrawing, FrontPanelAsWritten) {
  const Look looks[] = {
      // Painted twice: the wear starts again from its seed every time.
      {"the panel", "[]", {0, 0, 893.6f, 169}, {Paint(), Paint()}},
      {"a shorter panel", "[]", {0, 0, 893.6f, 120}, {Paint()}},
  };
  ExpectSameLooks(embedded::sarrow_panel::front_panel_js, embedded::sarrow_plain::plain_front_panel_js, looks);
}

TEST(SarrowPanelDrawing, KnobsAsWritten) {
  const Look looks[] = {
      {"gain switch at its default, at both ends and with its plate", kGainSwitch, {0, 0, 124, 124},
       {Paint(), Send("val", "[0]"), Paint(), Send("val", "[21]"), Paint(), Press(62, 62), DragTo(62, 55), Paint(),
        Release(62, 55), Wait(950), Paint()}},
      {"gain switch sent a value between positions", kGainSwitch, {0, 0, 124, 124}, {Send("msg_float", "[7.6]"), Paint()}},
      {"high band at its ends and with its plate", kHighBand, {0, 0, 104, 104},
       {Paint(), Send("val", "[-16]"), Paint(), Send("val", "[16]"), Press(52, 52), Paint(), DoubleClick(52, 52), Paint()}},
      {"mid band: ring and centre knob each with its plate", kMidBand, {0, 0, 106, 106},
       {Paint(), Send("outer", "[6]"), Send("inner", "[-9.5]"), Paint(), Press(100, 53), Paint(), Release(100, 53),
        Press(53, 53, {.alt = true}), Paint()}},
      {"low band with its ring sent past its last position", kLowBand, {0, 0, 106, 106},
       {Send("outer", "[9]"), Paint(), Press(103, 53), Paint()}},
      {"high-pass switch", kHighPassSwitch, {0, 0, 116, 116},
       {Paint(), Send("val", "[4]"), Paint(), Press(58, 58), DragTo(58, 30), Paint()}},
      {"output level off and at -20 dB", kOutputLevel, {0, 0, 34, 34},
       {Paint(), Send("val", "[-40]"), Press(17, 17), Paint(), Send("val", "[-20]"), Paint()}},
  };
  ExpectSameLooks(embedded::sarrow_panel::rotary_js, embedded::sarrow_plain::plain_rotary_js, looks);
}

TEST(SarrowPanelDrawing, ButtonsAsWritten) {
  const Look looks[] = {
      {"phase out, then in", R"(["phase", 0])", {0, 0, 32.73f, 57.14f}, {Paint(), Press(16, 28), Paint()}},
      {"equaliser in, then out", R"(["EQ", 1])", {0, 0, 32.73f, 56.87f}, {Paint(), Send("val", "[0.4]"), Paint()}},
      {"noise in and out", R"(["NOISE", 1])", {0, 0, 34, 16}, {Paint(), Send("msg_int", "[0]"), Paint()}},
      {"without arguments", "[]", {0, 0, 32, 56}, {Paint(), Send("val", "[0.6]"), Paint()}},
  };
  ExpectSameLooks(embedded::sarrow_panel::button_js, embedded::sarrow_plain::plain_button_js, looks);
}

}  // namespace
}  // namespace qm::sarrow
