// The four panel scripts, each beside its plain transcription and driven alike (the patch's
// messages, clicks, drags, the readout's timer): both must send the same messages and make the
// same drawing calls, number for number, in every look of the panel.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devices/tessaly/ui/layout.h"
#include "embedded/tessaly_panel.h"
#include "embedded/tessaly_plain.h"
#include "tests/framework/jsui/panel_recorder.h"

namespace qm::tessaly {
namespace {

using test::Mods;
using test::PanelRecorder;
using test::SameCalls;
using Steps = std::function<void(PanelRecorder&)>;

// Holds views rather than strings, so a Kind owns no text and is cheap to copy into each Look; the
// embedded sources must outlive it.
struct Kind {
  std::string_view script, plain;
};
const Kind kPlate{embedded::tessaly_panel::plate_js, embedded::tessaly_plain::plain_plate_js};
const Kind kMeter{embedded::tessaly_panel::meter_js, embedded::tessaly_plain::plain_meter_js};
const Kind kKnob{embedded::tessaly_panel::knob_js, embedded::tessaly_plain::plain_knob_js};
const Kind kKeys{embedded::tessaly_panel::keys_js, embedded::tessaly_plain::plain_keys_js};

// Walks the control list and returns the first entry for `ui`. An index without an entry yields an
// empty argument list instead of a failure, so a mistyped ui in a Look would pass unnoticed here:
// both recorders would simply start without arguments.
std::string ArgsOf(int ui) {
  for (const auto& [u, args] : ControlArguments())
    if (u == ui) return args;
  return "[]";
}

// One look of one control: its kind, the ui whose argument list it takes, its rectangle on the
// panel, and what happens to it before it paints.
struct Look {
  // Names the look in the failure trace and in the labels of both recorders, so it should be
  // unique within Looks().
  const char* name;
  Kind kind;
  int ui;
  IRECT bounds;
  // Runs twice per look, first on the script's recorder and then on the transcription's. It must
  // therefore act on the recorder it is handed and carry no state from one run to the next, or the
  // two sides would be driven differently.
  Steps steps;
};

// An empty lambda and not a default-constructed Steps, because the test calls `steps` without
// checking and calling an empty std::function throws.
Steps Nothing() {
  return [](PanelRecorder&) {};
}
// Messages of the patch, in order.
Steps Messages(std::vector<std::pair<const char*, const char*>> calls) {
  // Captures the list by value, since the steps run long after this function has returned. The
  // pairs still hold bare `const char*`, so names and arguments must be string literals or live as
  // long. Each argument text is a JSON array, such as `[-10]`, even for a single value.
  return [calls](PanelRecorder& r) {
    for (const auto& [f, args] : calls) r.Call(f, args);
  };
}
// Runs `a` to its end before `b` on the same recorder. The order matters: the looks that set a
// value and then press or drag need the gesture to start from that value.
Steps Then(Steps a, Steps b) {
  return [a, b](PanelRecorder& r) {
    a(r);
    b(r);
  };
}
// Points are in panel coordinates, not relative to the control: (64, 216) is the centre of
// kThresh, whose edges are 15, 175, 113 and 257.
Steps Press(float x, float y, Mods mods = {}) {
  return [=](PanelRecorder& r) { r.Press(x, y, mods); };
}
// A vertical drag at a fixed x. Since y grows downwards, 304 to 264 is 40 pixels up and 216 to 250
// is 34 pixels down.
Steps Drag(float x, float y0, float y1, Mods mods = {}) {
  return [=](PanelRecorder& r) { r.Drag(x, y0, y1, mods); };
}
Steps Wait(double ms) {
  return [=](PanelRecorder& r) { r.Advance(ms); };
}

constexpr IRECT kPlateRect{0, 0, 560, 720}, kMeterL{20, 52, 230, 164}, kMeterR{330, 52, 540, 164};
constexpr IRECT kThresh{15, 175, 113, 257}, kMakeup{133, 175, 231, 257}, kAttack{15, 263, 113, 345};
constexpr IRECT kRatio{15, 351, 113, 433}, kMix{133, 351, 231, 433}, kHpf{65, 515, 107, 565};
constexpr IRECT kScGain{145, 515, 187, 565}, kSatMix{65, 639, 107, 689}, kTone{185, 639, 227, 689};
constexpr IRECT kInput{235, 6, 265, 36}, kBalance{255, 342, 305, 398}, kWidth{255, 422, 305, 478};
constexpr IRECT kCompIn{105, 421, 145, 443}, kModeSt{260, 179, 300, 201}, kInOutLink{274, 15, 286, 27};
constexpr IRECT kListen{30, 526, 46, 542}, kHq{361, 13, 411, 29}, kBypass{423, 13, 469, 29};
constexpr IRECT kSatPosition{20, 666, 56, 682};

// Every look starts from a fresh pair of recorders, so rows don't depend on each other and can be
// added in any order. The ui and the rectangle are chosen separately: the unmarked meter borrows
// ui 0, which is the plate's, and the POST key uses ui 50, the section b twin of 29, drawn in
// section a's rectangle.
std::vector<Look> Looks() {
  return {
      {"plate", kPlate, 0, kPlateRect, Nothing()},
      {"plate after bang", kPlate, 0, kPlateRect, Messages({{"bang", "[]"}})},

      {"meter at rest", kMeter, 1, kMeterL, Nothing()},
      {"meter at 10 dB", kMeter, 1, kMeterL, Messages({{"pos", "[-10]"}})},
      {"meter past full scale", kMeter, 2, kMeterR, Messages({{"msg_float", "[-25]"}})},
      {"meter above rest", kMeter, 2, kMeterR, Messages({{"pos", "[3]"}})},
      {"meter marked M", kMeter, 1, kMeterL, Messages({{"label", R"(["M"])"}, {"pos", "[-3.7]"}})},
      {"meter without a mark", kMeter, 0, kMeterL, Messages({{"pos", "[-18]"}})},

      {"threshold", kKnob, 9, kThresh, Nothing()},
      {"threshold at -20", kKnob, 9, kThresh, Messages({{"val", "[-20]"}})},
      {"threshold greyed", kKnob, 9, kThresh, Messages({{"act", "[0]"}})},
      {"threshold dragged, plate up", kKnob, 9, kThresh, Drag(64, 216, 250)},
      {"threshold plate gone", kKnob, 9, kThresh, Then(Drag(64, 216, 200, {.shift = true}), Wait(1000))},
      {"threshold reset", kKnob, 9, kThresh,
       Then(Messages({{"val", "[-7]"}}),
            [](PanelRecorder& r) {
              // The value was first moved to -7, away from the 10.0 that the layout table gives
              // this knob initially, so a reset has something to change. The move 10 pixels up
              // follows without another press, which also compares how both sides treat a pointer
              // that moves on after the double-click.
              r.DoubleClick(64, 216);
              r.DragTo(64, 206);
            })},
      {"make-up at 0, bipolar", kKnob, 10, kMakeup, Nothing()},
      {"make-up at -12", kKnob, 10, kMakeup, Messages({{"val", "[-12]"}})},
      {"attack", kKnob, 12, kAttack, Nothing()},
      {"attack dragged", kKnob, 12, kAttack, Drag(64, 304, 264)},
      {"attack free between steps", kKnob, 12, kAttack,
       Then(Messages({{"val", "[2]"}, {"snap", "[0]"}}), Drag(64, 304, 274))},
      // A free value given while the knob snaps is shown again once it turns freely.
      {"attack free value kept", kKnob, 12, kAttack,
       Then(Messages({{"val", "[2.4]"}, {"snap", "[0]"}}), Press(64, 304))},
      {"attack snapping again", kKnob, 12, kAttack,
       Messages({{"snap", "[0]"}, {"val", "[4.6]"}, {"snap", "[1]"}})},
      {"ratio at 20", kKnob, 16, kRatio, Messages({{"msg_int", "[6]"}})},
      {"mix", kKnob, 17, kMix, Messages({{"val", "[63]"}})},
      {"mix handled", kKnob, 17, kMix, Press(182, 392, {.alt = true})},
      {"side-chain high-pass", kKnob, 19, kHpf, Nothing()},
      {"side-chain high-pass at 100 Hz, handled", kKnob, 19, kHpf,
       Then(Messages({{"val", "[100]"}}), Drag(86, 540, 520))},
      {"side-chain high-pass greyed", kKnob, 19, kHpf, Messages({{"val", "[350]"}, {"act", "[0]"}})},
      {"side-chain gain", kKnob, 21, kScGain, Messages({{"val", "[-6]"}})},
      {"saturation mix", kKnob, 24, kSatMix, Messages({{"val", "[40]"}})},
      {"tone", kKnob, 27, kTone, Messages({{"val", "[3]"}})},
      {"tone low", kKnob, 27, kTone, Messages({{"val", "[-0.03]"}})},
      {"input trim", kKnob, 3, kInput, Messages({{"val", "[6]"}})},
      {"input trim handled", kKnob, 3, kInput, Drag(250, 21, 11)},
      {"balance greyed", kKnob, 55, kBalance, Messages({{"act", "[0]"}, {"val", "[-40]"}})},
      {"balance handled", kKnob, 55, kBalance, Then(Messages({{"val", "[30]"}}), Press(280, 370))},
      {"width at 150", kKnob, 56, kWidth, Messages({{"val", "[150]"}})},

      {"comp in", kKeys, 18, kCompIn, Nothing()},
      {"comp in lit", kKeys, 18, kCompIn, Messages({{"val", "[1]"}})},
      {"comp in held", kKeys, 18, kCompIn, Press(125, 432)},
      {"comp in greyed", kKeys, 18, kCompIn, Messages({{"val", "[1]"}, {"act", "[0]"}})},
      {"mode ST", kKeys, 52, kModeSt, Messages({{"val", "[1]"}})},
      {"mode ST off", kKeys, 52, kModeSt, Messages({{"msg_int", "[2]"}})},
      {"in/out link", kKeys, 4, kInOutLink, Nothing()},
      {"in/out link lit and held", kKeys, 4, kInOutLink, Then(Messages({{"val", "[0.6]"}}), Press(280, 21))},
      {"listen lit", kKeys, 23, kListen, Messages({{"val", "[1]"}})},
      {"HQ off", kKeys, 6, kHq, Nothing()},
      {"HQ 4X", kKeys, 6, kHq, Messages({{"val", "[2]"}})},
      {"HQ stepped back and held", kKeys, 6, kHq, Press(386, 21, {.shift = true})},
      {"bypass lit", kKeys, 7, kBypass, Messages({{"msg_float", "[1]"}})},
      {"saturation position past its states", kKeys, 29, kSatPosition, Messages({{"val", "[5]"}})},
      {"saturation position POST", kKeys, 50, kSatPosition, Messages({{"val", "[1]"}})},
  };
}

// Builds two recorders that differ only in source and label, drives both with the same steps, then
// compares messages and drawing. The checks are non-fatal, so one differing look doesn't hide the
// looks after it.
TEST(TessalyDrawing, EveryLookDrawsAsItsTranscription) {
  for (const Look& look : Looks()) {
    SCOPED_TRACE(look.name);
    const std::string args = ArgsOf(look.ui);
    PanelRecorder script(look.kind.script, args, look.bounds, std::string("script, ") + look.name);
    PanelRecorder plain(look.kind.plain, args, look.bounds, std::string("transcription, ") + look.name);
    look.steps(script);
    look.steps(plain);
    // Compares the messages caused by the steps before either side paints, so a difference in
    // behaviour shows up apart from a difference in drawing.
    EXPECT_EQ(plain.TakeOutlets(), script.TakeOutlets());
    // Kept in a variable because two checks use it; each side is thus painted exactly once per
    // look.
    const std::vector<std::string> made = script.Paint();
    // Guards the comparison below, which two blank paintings would also satisfy.
    EXPECT_GT(made.size(), 5u);
    EXPECT_TRUE(SameCalls(plain.Paint(), made));
  }
}

}  // namespace
}  // namespace qm::tessaly
