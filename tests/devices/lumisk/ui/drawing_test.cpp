// Every panel script of the levelling amplifier drawn call for call as its plain transcription
// draws it, in the looks that matter: every knob, screw and toggle with and without its value
// plate, disabled, the plate with the side threshold greyed, the meter's dial lit and dark, its
// needle along the scale, the clip lamp dark and lit, the slice tab linked and on each slice.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "embedded/lumisk_panel.h"
#include "embedded/lumisk_transcribed.h"
#include "tests/framework/jsui/panel_recorder.h"

namespace qm::lumisk {
namespace {

using test::PanelRecorder;

// What a look does to both controls before the paint: a message of the patch, a press (which
// shows a control's value plate), or a statement evaluated in the heap.
struct Step {
  enum Kind { kCall, kPress, kEval } kind;
  const char* what;
  const char* args = "[]";
};
Step Msg(const char* function, const char* args) { return {Step::kCall, function, args}; }
Step Press() { return {Step::kPress, ""}; }
Step Eval(const char* js) { return {Step::kEval, js}; }

struct Look {
  const char* name;
  const char* args;
  IRECT bounds;
  std::vector<Step> steps;
};

void Apply(PanelRecorder& r, const Look& look) {
  for (const Step& s : look.steps) {
    switch (s.kind) {
      case Step::kCall: r.Call(s.what, s.args); break;
      case Step::kPress: r.Press(look.bounds.W() / 2, look.bounds.H() / 2); break;
      case Step::kEval: r.Eval(s.what); break;
    }
  }
}

// Paints each look with the script and with its transcription and holds the calls alike.
void ExpectLooks(std::string_view script, std::string_view plain, const std::vector<Look>& looks) {
  for (const Look& look : looks) {
    SCOPED_TRACE(look.name);
    PanelRecorder drawn(script, look.args, look.bounds, std::string("script, ") + look.name);
    PanelRecorder written(plain, look.args, look.bounds, std::string("transcription, ") + look.name);
    Apply(drawn, look);
    Apply(written, look);
    const std::vector<std::string> calls = drawn.Paint();
    EXPECT_GT(calls.size(), 10u);
    EXPECT_TRUE(test::SameCalls(written.Paint(), calls));
  }
}

constexpr IRECT kKnob{0, 0, 84, 84}, kSelector{0, 0, 56, 56}, kToggle{0, 0, 48, 40}, kScrew{0, 0, 48, 28},
    kSmallScrew{0, 0, 48, 26}, kStereo{0, 0, 52, 52}, kMeter{0, 0, 212, 108}, kLamp{0, 0, 28, 28},
    kTab{0, 0, 150, 18}, kPlate{0, 0, 1000, 169};

TEST(LumiskDrawing, EveryKnobScrewAndToggle) {
  ExpectLooks(embedded::lumisk_panel::control_js, embedded::lumisk_transcribed::control_js,
              {
                  {"GAIN at its default", "[150, 1, 0.2, 1, 29.0]", kKnob, {}},
                  {"GAIN at 0.37, pressed", "[150, 1, 0.2, 1, 29.0]", kKnob, {Msg("val", "[0.37]"), Press()}},
                  {"PEAK REDUCTION at 1", "[150, 1, 0.5, 1, 29.0]", kKnob, {Msg("msg_float", "[1]"), Press()}},
                  {"meter selector at GR", "[45, 2, 0.5, 2, 18.0]", kSelector, {Press()}},
                  {"meter selector at OUT +4", "[45, 2, 0.5, 2, 18.0]", kSelector, {Msg("val", "[1]"), Press()}},
                  {"STEREO at M/S", "[45.0, 2, 0.0, 7, 15.0]", kStereo, {Msg("val", "[1]"), Press()}},
                  {"LIMIT / COMPRESS down", "[0, 4, 0.0, 5, 11.0]", kToggle, {}},
                  {"LIMIT / COMPRESS pressed up", "[0, 4, 0.0, 5, 11.0]", kToggle, {Press()}},
                  {"POWER on, disabled", "[0, 4, 1.0, 6, 11.0]", kToggle, {Msg("disable", "[1]")}},
                  {"emphasis at 0.501: no sign", "[150, 3, 0.5, 3, 8.0]", kScrew, {Msg("val", "[0.501]"), Press()}},
                  {"emphasis at 0.9", "[150, 3, 0.5, 3, 8.0]", kScrew, {Msg("val", "[0.9]"), Press()}},
                  {"MIX", "[150, 3, 1.0, 4, 7.0]", kSmallScrew, {Msg("val", "[0.42]"), Press()}},
                  {"IN TRIM below 0", "[150, 3, 0.5, 9, 7.0]", kSmallScrew, {Msg("val", "[0.2]"), Press()}},
                  {"S THR disabled: veiled, no plate", "[150, 3, 0.5, 8, 7.0]", kSmallScrew,
                   {Press(), Msg("disable", "[1]")}},
                  {"SC HPF off", "[150, 3, 0.0, 10, 8.0]", kScrew, {Msg("val", "[0.0128]"), Press()}},
                  {"SC HPF at 80 Hz", "[150, 3, 0.0, 10, 8.0]", kScrew, {Msg("val", "[0.5]"), Press()}},
              });
}

TEST(LumiskDrawing, ThePlateWithTheSideThresholdPrintOnAndGreyed) {
  ExpectLooks(embedded::lumisk_panel::front_panel_js, embedded::lumisk_transcribed::front_panel_js,
              {
                  {"side threshold in use", "[]", kPlate, {}},
                  {"side threshold greyed", "[]", kPlate, {Msg("sthroff", "[1]")}},
                  {"at half size", "[]", {0, 0, 500, 84.5}, {}},
              });
}

TEST(LumiskDrawing, MeterDialNeedleAndLamps) {
  ExpectLooks(embedded::lumisk_panel::vu_meter_js, embedded::lumisk_transcribed::vu_meter_js,
              {
                  {"dial", R"(["face"])", kMeter, {}},
                  {"dial, power off", R"(["face"])", kMeter, {Msg("lit", "[0]")}},
                  {"needle at rest", R"(["needle"])", kMeter, {}},
                  {"needle at 0 VU", R"(["needle"])", kMeter, {Eval("_disp = 0.708")}},
                  {"needle at the stop", R"(["needle"])", kMeter, {Eval("_disp = 1.08")}},
                  {"dial and needle together", "[]", kMeter, {Eval("_disp = 0.4")}},
                  {"clip lamp dark", R"(["clip"])", kLamp, {}},
                  {"clip lamp lit", R"(["clip"])", kLamp, {Eval("_clip = 1")}},
              });
}

TEST(LumiskDrawing, TheSliceTab) {
  ExpectLooks(embedded::lumisk_panel::slice_tab_js, embedded::lumisk_transcribed::slice_tab_js,
              {
                  {"linked", "[]", kTab, {}},
                  {"unlinked on R, mid and side", "[]", kTab, {Msg("state", "[1, 0, 1]")}},
                  {"unlinked on L", "[]", kTab, {Msg("state", "[0, 0, 0]")}},
              });
}

}  // namespace
}  // namespace qm::lumisk
