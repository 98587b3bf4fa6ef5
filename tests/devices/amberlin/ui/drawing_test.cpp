// Every panel script of the limiter drawn call for call as its plain transcription draws it,
// in the looks that matter: each model, style, switch position and mode, a few values, the
// value plate, the meter's needles, the lamp dark and lit.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "embedded/amberlin_panel.h"
#include "embedded/amberlin_transcribed.h"
#include "tests/framework/jsui/panel_recorder.h"

namespace qm::amberlin {
namespace {

using test::PanelRecorder;

// What a look does to both controls before the paint: a message of the patch, a press (which
// shows a control's value plate), or a statement evaluated in the heap.
struct Step {
  // Selects how Apply reads the other two fields.
  enum Kind { kCall, kPress, kEval } kind;
  // The function's name for kCall, the JavaScript source for kEval, and unused for kPress. The
  // pointer is not owned, so the text must outlive the step, as a string literal does.
  const char* what;
  // The message's arguments, written as an array literal. Apply reads them for kCall alone, which
  // is why Press and Eval can leave the default.
  const char* args = "[]";
};
Step Msg(const char* function, const char* args) { return {Step::kCall, function, args}; }
Step Press() { return {Step::kPress, ""}; }
Step Eval(const char* js) { return {Step::kEval, js}; }

// One picture to compare: the control's argument list and size, then the steps that bring it into
// the wanted state. The name serves only to tell failures apart.
struct Look {
  const char* name;
  const char* args;
  IRECT bounds;
  std::vector<Step> steps;
};

// Runs the steps in the order listed, and that order matters: a press placed after a val message
// opens the plate on a control that already has the new value.
void Apply(PanelRecorder& r, const Look& look) {
  for (const Step& s : look.steps) {
    switch (s.kind) {
      case Step::kCall: r.Call(s.what, s.args); break;
      // Half the width and height is the control's centre because the bounds used here start at 0,
      // 0; the big knob is pressed at 43, 43.
      case Step::kPress: r.Press(look.bounds.W() / 2, look.bounds.H() / 2); break;
      case Step::kEval: r.Eval(s.what); break;
    }
  }
}

// Paints each look with the script and with its transcription and holds the calls alike.
void ExpectLooks(std::string_view script, std::string_view plain, const std::vector<Look>& looks) {
  for (const Look& look : looks) {
    SCOPED_TRACE(look.name);
    // New recorders are built for each look, so a value, a mode or an open plate from one look
    // can't leak into the next.
    PanelRecorder drawn(script, look.args, look.bounds, std::string("script, ") + look.name);
    PanelRecorder written(plain, look.args, look.bounds, std::string("transcription, ") + look.name);
    Apply(drawn, look);
    Apply(written, look);
    const std::vector<std::string> calls = drawn.Paint();
    // Two scripts that both drew nothing would compare equal, so a minimum is asked for first.
    // Even the dark lamp has to make more than 10 calls.
    EXPECT_GT(calls.size(), 10u);
    EXPECT_TRUE(test::SameCalls(written.Paint(), calls));
  }
}

// The sizes are those the controls have in the panel's layout, moved to the origin: the INPUT knob
// at 84, 47 to 170, 133 becomes 86 by 86. A size changed in the layout has to be changed here too,
// or the looks are compared at a size the panel doesn't use.
constexpr IRECT kBig{0, 0, 86, 86}, kSmall{0, 0, 56, 40}, kModelBox{0, 0, 48, 30}, kMixBox{0, 0, 48, 24},
    kStereoBox{0, 0, 72, 28}, kTrim{0, 0, 72, 24}, kWideTrim{0, 0, 80, 24}, kColumn{0, 0, 24, 124},
    kKeys{0, 0, 74, 18}, kLamp{0, 0, 18, 18}, kMeter{0, 0, 140, 76}, kPlate{0, 0, 918, 169};

// The first argument picks the style and the second is the starting position in 0..1, so MODEL at
// 0.5 is LN, with REV A at 0 and AE at 1. The val message takes the same kind of position, not the
// host's value: ATTACK spans 0 to 7, so its default of 4 is 0.5714 and 0.05 gives 0.35, inside the
// click region below 1. Some positions test the plate's rounding: MIX at 0.255 reads 26 %, and the
// OUT trim at 0.501 reads 0 dB.
TEST(AmberlinDrawing, TheRotaryControlInEveryStyle) {
  ExpectLooks(embedded::amberlin_panel::rotary_js, embedded::amberlin_transcribed::rotary_js,
              {
                  {"INPUT at its default", "[1, 0.2, 1]", kBig, {}},
                  {"INPUT pressed: its plate", "[1, 0.2, 1]", kBig, {Press()}},
                  {"INPUT at 0, infinity", "[1, 0.2, 1]", kBig, {Msg("val", "[0]"), Press()}},
                  {"INPUT unlinked on the second strip", "[1, 0.2, 1]", kBig,
                   {Msg("valr", "[0.7]"), Msg("slink", "[0]"), Msg("side", "[1]"), Press()}},
                  {"OUTPUT at 0.27", "[1, 0.6259, 1]", kBig, {Msg("val", "[0.27]"), Press()}},
                  {"ATTACK at its default", "[2, 0.5714285714285714, 1]", kSmall, {Press()}},
                  {"ATTACK at its click position, AE", "[2, 0.5714285714285714, 1]", kSmall,
                   {Msg("val", "[0.05]"), Msg("model", "[2]"), Press()}},
                  {"ATTACK at 7", "[2, 0.5714285714285714, 1]", kSmall, {Msg("val", "[1]"), Press()}},
                  {"RELEASE at 0", "[3, 0.6666666666666666, 1]", kSmall, {Msg("val", "[0]"), Press()}},
                  {"MODEL at LN", "[4, 0.5]", kModelBox, {Press()}},
                  {"MODEL at REV A", "[4, 0.5]", kModelBox, {Msg("val", "[0]")}},
                  {"MODEL at AE", "[4, 0.5]", kModelBox, {Msg("val", "[1]"), Press()}},
                  {"MIX", "[5, 1.0]", kMixBox, {Msg("val", "[0.255]"), Press()}},
                  {"LINK trim", "[9, 1.0]", kMixBox, {Press()}},
                  {"STEREO at L/R", "[7, 0.0]", kStereoBox, {}},
                  {"STEREO at M+S", "[7, 0.0]", kStereoBox, {Msg("val", "[1]"), Press()}},
                  {"S THR active", "[8, 0.5]", kTrim, {Msg("val", "[0.75]"), Press()}},
                  {"S THR inactive, dimmed", "[8, 0.5]", kTrim, {Msg("active", "[0]"), Msg("val", "[0.75]"), Press()}},
                  {"HEADROOM", "[10, 0.5]", kWideTrim, {Msg("val", "[0]"), Press()}},
                  {"SC HPF", "[13, 0.0]", kWideTrim, {Msg("val", "[0.5]"), Press()}},
                  {"IN trim", "[11, 0.5]", kTrim, {Msg("val", "[0.25]"), Press()}},
                  {"OUT trim at its centre", "[12, 0.5]", kTrim, {Msg("val", "[0.501]"), Press()}},
                  {"bat toggle up", "[6, 0.5]", kTrim, {Msg("val", "[1]"), Press()}},
                  {"bat toggle down", "[6, 0.5]", kTrim, {Msg("val", "[0]")}},
              });
}

// The model message takes the model's number, 0, 1 or 2, unlike the MODEL switch, whose val is a
// position in 0..1. LN needs no message because the plate starts in that finish.
TEST(AmberlinDrawing, TheFrontPlateInEachFinish) {
  ExpectLooks(embedded::amberlin_panel::front_plate_js, embedded::amberlin_transcribed::front_plate_js,
              {
                  {"LN", "[]", kPlate, {}},
                  {"REV A", "[]", kPlate, {Msg("model", "[0]")}},
                  {"AE", "[]", kPlate, {Msg("model", "[2]")}},
                  {"AE with the meter lamp off", "[]", kPlate, {Msg("model", "[2]"), Msg("lit", "[0]")}},
              });
}

// The argument list [1] holds the meter to one needle; with an empty list the mode message
// decides. Its first number is 1 for mid and side, which shows two needles even at a link of 100,
// while left and right shows two at a link of 50 but one at 100.
TEST(AmberlinDrawing, TheVuMeterLitDarkAndWithItsSecondNeedle) {
  ExpectLooks(embedded::amberlin_panel::vu_meter_js, embedded::amberlin_transcribed::vu_meter_js,
              {
                  {"at rest", "[1]", kMeter, {}},
                  {"at 0 VU", "[1]", kMeter, {Msg("pos", "[1]")}},
                  {"past the right stop", "[1]", kMeter, {Msg("pos", "[2]")}},
                  {"dark, REV A", "[1]", kMeter, {Msg("lit", "[0]"), Msg("model", "[0]"), Msg("pos", "[0.6]")}},
                  {"one needle whatever the mode", "[1]", kMeter, {Msg("mode", "[1, 100, 1]"), Msg("pos2", "[0.5]")}},
                  {"two needles, mid and side", "[]", kMeter,
                   {Msg("mode", "[1, 100, 1]"), Msg("pos2", "[0.5]"), Msg("pos", "[0.8]")}},
                  {"two needles, left and right", "[]", kMeter,
                   {Msg("mode", "[0, 50, 1]"), Msg("pos2", "[1.1]"), Msg("lit", "[0]")}},
              });
}

// The argument 0 makes the column the RATIO buttons and 1 the METER buttons. RATIO takes four
// flags from the top button down, so several can be in at once, whereas METER takes one index,
// where 3 is OFF. The stater flags show only once slink is 0 and side is 1.
TEST(AmberlinDrawing, ButtonsKeysAndLamp) {
  ExpectLooks(embedded::amberlin_panel::buttons_js, embedded::amberlin_transcribed::buttons_js,
              {
                  {"RATIO at 4", "[0]", kColumn, {}},
                  {"RATIO with three in", "[0]", kColumn, {Msg("state", "[1, 0, 1, 1]")}},
                  {"RATIO of the second strip, unlinked", "[0]", kColumn,
                   {Msg("stater", "[1, 0, 0, 0]"), Msg("slink", "[0]"), Msg("side", "[1]")}},
                  {"METER at GR", "[1]", kColumn, {}},
                  {"METER at OFF", "[1]", kColumn, {Msg("val", "[3]")}},
              });
  // SIDE is assigned directly for the last look, just as the panel's own snippet for the keys does
  // it.
  ExpectLooks(embedded::amberlin_panel::strip_keys_js, embedded::amberlin_transcribed::strip_keys_js,
              {
                  {"linked", "[]", kKeys, {}},
                  {"unlinked on L", "[]", kKeys, {Msg("slink", "[0]")}},
                  {"unlinked on S, mid and side", "[]", kKeys, {Msg("slink", "[0]"), Eval("SIDE = 1"), Msg("ms", "[1]")}},
              });
  // The lamp lights only above 0.5, so the look at exactly half pins the comparison as strict.
  ExpectLooks(embedded::amberlin_panel::clip_lamp_js, embedded::amberlin_transcribed::clip_lamp_js,
              {
                  {"dark", "[]", kLamp, {}},
                  {"dark at exactly half", "[]", kLamp, {Msg("clip", "[0.5]")}},
                  {"lit", "[]", kLamp, {Msg("clip", "[1]")}},
              });
}

}  // namespace
}  // namespace qm::amberlin
