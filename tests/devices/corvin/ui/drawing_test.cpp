// The four panel scripts, each beside its plain transcription and driven alike (the patch's
// messages, clicks, drags, the readout's timer): both must send the same messages and make the
// same drawing calls, number for number, in every look of the panel.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "embedded/corvin_panel.h"
#include "embedded/corvin_plain.h"
#include "tests/framework/jsui/panel_recorder.h"

namespace qm::corvin {
namespace {

using test::Mods;
using test::PanelRecorder;
using test::SameCalls;
using Steps = std::function<void(PanelRecorder&)>;

// Pairs the script under test with its plain transcription. Both members are views that own
// nothing, so the embedded texts must outlive the table.
struct Kind {
  std::string_view script, plain;
};
const Kind kPlate{embedded::corvin_panel::plate_js, embedded::corvin_plain::plain_plate_js};
const Kind kField{embedded::corvin_panel::field_js, embedded::corvin_plain::plain_field_js};
const Kind kKnob{embedded::corvin_panel::knob_js, embedded::corvin_plain::plain_knob_js};
const Kind kSwitch{embedded::corvin_panel::switch_js, embedded::corvin_plain::plain_switch_js};

// One look of one control: its kind, argument list and rectangle as the layout gives them, and
// what happens to it before it paints.
struct Look {
  const char* name;
  Kind kind;
  const char* args;
  IRECT bounds;
  // Runs twice per look, once on each recorder, so it must do the same both times and keep nothing
  // from the first run. It must not be empty either, since calling an empty std::function throws.
  Steps steps;
};

// The layout's rectangles of the first strip.
constexpr IRECT kPlateRect{0, 0, 1456, 169}, kFieldRect{48, 0, 760, 169}, kInputRect{764, 30, 880, 146};
// Pointer positions in the looks use the same coordinates as these rectangles: 822, 88 is the
// centre of kInputRect, (764 + 880) / 2 and (30 + 146) / 2. Moving a rectangle means moving the
// presses aimed at it.
constexpr IRECT kMixRect{1300, 88, 1344, 134}, kHeadroomRect{1333, 92, 1369, 132},
    kSideRect{1361, 92, 1397, 132};
constexpr IRECT kBatRect{885, 20, 909, 156}, kRockerRect{1330, 26, 1364, 76}, kEarRect{1400, 33, 1450, 137};
// 0 and 10.5 bound the knob and 5 is its default, so a message of 12 is beyond its range.
constexpr const char* kBig = R"(["big", 52.0, 0, 10.5, 5])";
constexpr const char* kMix = R"(["small", 11, 0, 100, 100])";
constexpr const char* kHeadroom = R"(["screw", 7, 4, 28, 16, 7])";
constexpr const char* kSide = R"(["screw", 7, -10, 10, 0, 41])";

// A callable that does nothing, rather than an empty function, lets the test run the steps of
// every look without a check.
Steps Nothing() {
  return [](PanelRecorder&) {};
}
// Messages of the patch, in order.
Steps Messages(std::vector<std::pair<const char*, const char*>> calls) {
  // The list is captured by value because the step runs after this function has returned. Only the
  // pointers are copied, so the texts must be literals or otherwise outlive the table.
  return [calls](PanelRecorder& r) {
    for (const auto& [f, args] : calls) r.Call(f, args);
  };
}
// Runs a, then b, on the same recorder; longer sequences nest in the second argument, as the four
// clicks on the lamps do.
Steps Then(Steps a, Steps b) {
  return [a, b](PanelRecorder& r) {
    a(r);
    b(r);
  };
}
// Leaves the button down, so the look is painted while held; Click also releases at the same
// point.
Steps Press(float x, float y, Mods mods = {}) {
  return [=](PanelRecorder& r) { r.Press(x, y, mods); };
}
Steps Click(float x, float y, Mods mods = {}) {
  return [=](PanelRecorder& r) {
    r.Press(x, y, mods);
    r.Release(x, y);
  };
}

// Steps start from a freshly made control, so a look that needs a setting must send it first, and
// the order of the looks doesn't matter.
std::vector<Look> Looks() {
  return {
      {"plate", kPlate, "[]", kPlateRect, Nothing()},
      {"plate after bang", kPlate, "[]", kPlateRect, Messages({{"bang", "[]"}})},
      // The second strip's plate draws the same calls; its skip areas only leave paths out.
      {"second strip's plate", kPlate, "[]", {0, 169, 1456, 338}, Nothing()},

      {"field at rest", kField, "[]", kFieldRect, Nothing()},
      {"field metering", kField, "[]", kFieldRect, Messages({{"gr", "[7.5]"}, {"thd", "[3]"}})},
      {"field fully reducing", kField, "[]", kFieldRect, Messages({{"gr", "[30]"}, {"thd", "[1]"}})},
      {"field settings", kField, "[]", kFieldRect,
       Messages({{"ratio", "[7]"}, {"det", "[5]"}, {"audio", "[5]"}, {"byp", "[1]"}})},
      {"field settings 2", kField, "[]", kFieldRect,
       Messages({{"ratio", "[0.4]"}, {"det", "[2]"}, {"audio", "[2]"}, {"thd", "[1.5]"}})},
      {"field power off", kField, "[]", kFieldRect,
       Messages({{"gr", "[12]"},
                 {"thd", "[4]"},
                 {"byp", "[1]"},
                 {"det", "[7]"},
                 {"audio", "[5]"},
                 {"power", "[0]"}})},
      {"bypass held", kField, "[]", kFieldRect, Press(248, 90)},
      {"ratio held, stepping back", kField, "[]", kFieldRect, Press(510, 112, {.shift = true})},
      {"detector held", kField, "[]", kFieldRect, Press(611, 112)},
      {"audio held", kField, "[]", kFieldRect, Press(704, 112)},
      {"lamps clicked", kField, "[]", kFieldRect,
       Then(Click(272, 136), Then(Click(620, 56), Then(Click(720, 77), Click(720, 56))))},

      {"input knob at rest", kKnob, kBig, kInputRect, Nothing()},
      {"input knob set", kKnob, kBig, kInputRect, Messages({{"val", "[7.3]"}})},
      {"input knob beyond its range", kKnob, kBig, kInputRect, Messages({{"msg_float", "[12]"}})},
      {"input knob at zero", kKnob, kBig, kInputRect, Messages({{"msg_int", "[0]"}})},
      {"input knob dragged, readout up", kKnob, kBig, kInputRect,
       [](PanelRecorder& r) { r.Drag(822, 88, 36); }},
      {"input knob readout gone", kKnob, kBig, kInputRect,
       [](PanelRecorder& r) {
         r.Drag(822, 88, 60, {.shift = true});
         // Lets enough time pass for the readout to go; the look before is painted straight after
         // its drag and still shows it.
         r.Advance(1000);
       }},
      {"input knob reset", kKnob, kBig, kInputRect,
       [](PanelRecorder& r) {
         // 2 moves the knob off its default of 5, so the double-click has something to reset.
         r.Call("val", "[2]");
         r.DoubleClick(822, 88);
         // Moves on after the double-click, so both scripts must also agree on what a drag right
         // after a reset does.
         r.DragTo(822, 70);
       }},
      {"input knob alt reset", kKnob, kBig, kInputRect,
       [](PanelRecorder& r) {
         r.Call("val", "[9]");
         r.Press(822, 88, {.alt = true});
         // No release follows the alt press, so this move belongs to the same gesture.
         r.DragTo(822, 80);
       }},
      {"mix knob", kKnob, kMix, kMixRect, Nothing()},
      {"mix knob handled", kKnob, kMix, kMixRect,
       [](PanelRecorder& r) {
         r.Call("val", "[37.5]");
         // Pressed and not released, so the knob paints as handled, with a value between whole
         // numbers.
         r.Press(1322, 100);
       }},
      {"mix knob dragged", kKnob, kMix, kMixRect, [](PanelRecorder& r) { r.Drag(1322, 100, 140); }},
      {"headroom trim", kKnob, kHeadroom, kHeadroomRect, Nothing()},
      {"headroom trim unquantized", kKnob, kHeadroom, kHeadroomRect, Messages({{"val", "[5.3]"}})},
      {"headroom trim dragged", kKnob, kHeadroom, kHeadroomRect,
       [](PanelRecorder& r) { r.Drag(1351, 112, 82); }},
      {"side threshold trim handled", kKnob, kSide, kSideRect,
       [](PanelRecorder& r) {
         r.Call("val", "[-2.5]");
         r.Press(1379, 112);
       }},

      {"bat toggle off", kSwitch, R"(["bat", 36])", kBatRect, Nothing()},
      {"bat toggle on", kSwitch, R"(["bat", 36])", kBatRect, Messages({{"val", "[1]"}})},
      {"bat toggle on, power off", kSwitch, R"(["bat", 36])", kBatRect,
       Messages({{"msg_int", "[1]"}, {"power", "[0]"}})},
      {"bat toggle clicked", kSwitch, R"(["bat", 36])", kBatRect, Click(897, 130)},
      {"mini toggle", kSwitch, R"(["mini"])", kBatRect, Nothing()},
      {"mini toggle on", kSwitch, R"(["mini"])", kBatRect, Messages({{"msg_float", "[0.7]"}})},
      {"rocker on", kSwitch, R"(["rocker"])", kRockerRect, Nothing()},
      {"rocker clicked off", kSwitch, R"(["rocker"])", kRockerRect,
       Then(Messages({{"val", "[1]"}}), Click(1347, 50))},
      {"stereo block", kSwitch, R"(["ear"])", kEarRect, Nothing()},
      {"stereo block mid/side, unlinked, second tab", kSwitch, R"(["ear"])", kEarRect,
       Messages({{"ms", "[1]"}, {"link", "[0]"}, {"tab", "[1]"}})},
      {"stereo block power off", kSwitch, R"(["ear"])", kEarRect, Messages({{"power", "[0]"}})},
      {"stereo mode held", kSwitch, R"(["ear"])", kEarRect, Press(1425, 78)},
      {"second tab held", kSwitch, R"(["ear"])", kEarRect,
       Then(Messages({{"link", "[0]"}}), Press(1440, 110))},
      {"first tab held, mid/side", kSwitch, R"(["ear"])", kEarRect,
       Then(Messages({{"ms", "[1]"}}), Press(1410, 110))},
      {"stereo block clicked through", kSwitch, R"(["ear"])", kEarRect,
       Then(Click(1425, 50), Then(Click(1425, 63), Then(Click(1425, 140), Click(1440, 110))))},
  };
}

TEST(CorvinDrawing, EveryLookDrawsAsItsTranscription) {
  for (const Look& look : Looks()) {
    // All looks share one test, so this trace is what names the failing one.
    SCOPED_TRACE(look.name);
    // The two recorders differ only in script and label, and new ones for each look keep state
    // from carrying over.
    PanelRecorder script(look.kind.script, look.args, look.bounds, std::string("script, ") + look.name);
    PanelRecorder plain(look.kind.plain, look.args, look.bounds, std::string("transcription, ") + look.name);
    look.steps(script);
    look.steps(plain);
    // Compared before either is painted, so this covers the messages sent up to the end of the
    // steps.
    EXPECT_EQ(plain.TakeOutlets(), script.TakeOutlets());
    const std::vector<std::string> made = script.Paint();
    // Two empty drawings would compare equal; asking for more than 20 calls makes sure something
    // was drawn.
    EXPECT_GT(made.size(), 20u);
    EXPECT_TRUE(SameCalls(plain.Paint(), made));
  }
}

}  // namespace
}  // namespace qm::corvin
