// The panel scripts in their own heaps: the control's readouts, drags, resets, toggles and
// disabled screws; the meter's needle targets and clip lamp; the slice tab's clicks.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "embedded/lumisk_panel.h"
#include "tests/framework/host/runtime_test_support.h"
#include "tests/framework/jsui/script_control.h"

namespace qm::lumisk {
namespace {

using Sent = std::vector<std::string>;

// One control with a panel control's size and argument list, its outlet recorded.
class Control : public test::ScriptControl {
 public:
  // For the control script, the third entry of args is the default position and the fourth picks
  // the mode.
  Control(std::string_view script, const char* args, IRECT bounds = {0, 0, 84, 84})
      : ScriptControl(script, args, bounds) {}
};

const std::string_view kControl = embedded::lumisk_panel::control_js;
const std::string_view kMeter = embedded::lumisk_panel::vu_meter_js;
const std::string_view kTab = embedded::lumisk_panel::slice_tab_js;

class LumiskScripts : public ::testing::Test {
 protected:
  // Runs after the test body has ended and its controls are destroyed, so a script error raised
  // during the test fails it here and is printed.
  void TearDown() override { EXPECT_EQ(errors.Errors(), Sent{}); }
  testing::ScriptErrorLog errors;
};

TEST_F(LumiskScripts, ReadoutsOfEveryKind) {
  struct Case {
    int mode;
    double position;
    const char* text;
  };
  // The dB scales can be checked by hand around the centre: mode 3 spans 20 dB, so 0.76 gives 0.26
  // * 20 = +5.2, and mode 9 spans 36 dB, so 0.25 gives -0.25 * 36 = -9.0. Mode 5 flips at 0.5
  // itself, hence the pair 0.49 and 0.5.
  const Case cases[] = {
      {1, 0.375, "38"},        {2, 0.26, "GR"},          {2, 1, "OUT +4"},      {2, 0, "OUT +10"},
      {3, 0.5, "0.0 dB"},      {3, 0.76, "+5.2 dB"},     {8, 0.2, "-6.0 dB"},   {9, 1, "+18.0 dB"},
      {9, 0.25, "-9.0 dB"},    {10, 0.0128, "OFF"},      {10, 0.5, "80 Hz"},    {10, 1, "500 Hz"},
      {4, 0.5, "50%"},         {5, 0.49, "COMPRESS"},    {5, 0.5, "LIMIT"},     {6, 0.2, "OFF"},
      {6, 1, "ON"},            {7, 0, "L/R"},            {7, 0.7, "M/S"},       {0, 0.5, ""},
  };
  for (const Case& c : cases) {
    const std::string args = "[150, 3, 0.5, " + std::to_string(c.mode) + ", 7.0]";
    Control control(kControl, args.c_str());
    EXPECT_EQ(c.text, control.Eval("readout(" + std::to_string(c.position) + ")")) << c.mode << " " << c.position;
  }
}

TEST_F(LumiskScripts, KnobDragsResetsAndPlainClicks) {
  Control gain(kControl, "[150, 1, 0.2, 1, 29.0]");
  gain.Call("val", "[0]");
  gain.Drag(100, -70);  // 170 px up: the whole range
  EXPECT_EQ(gain.Take().back(), "[1]");
  gain.Call("val", "[0]");
  gain.Drag(100, -70, true);  // fine: 170 of 900 px
  EXPECT_NEAR(170.0 / 900.0, gain.Number("_v"), 1e-12);
  gain.Take();
  gain.Press(10, 50);  // a plain click shows the plate and sends nothing
  EXPECT_EQ(gain.Take(), Sent{});
  EXPECT_EQ("1", gain.Eval("_plate.shown"));
  gain.Press(10, 50, false, true);  // Alt: the default
  EXPECT_EQ(gain.Take(), Sent{"[0.2]"});
  // Setting the value from outside sends nothing: the single [0.2] taken below belongs to the
  // double-click.
  gain.Call("val", "[0.9]");
  gain.Call("ondblclick", "[10, 50, 1, 0, 0, 0, 0, 0]");
  EXPECT_EQ(gain.Take(), Sent{"[0.2]"});
  gain.Move(10, 33);  // the drag goes on from the default
  // From y = 50 to 33 is 17 px up at the coarse 170 px per range, so 0.2 becomes 0.3.
  EXPECT_NEAR(0.2 + 17.0 / 170.0, gain.Number("_v"), 1e-12);
}

TEST_F(LumiskScripts, TogglesFlipAtMouseDownOnly) {
  Control power(kControl, "[0, 4, 1.0, 6, 11.0]", {0, 0, 48, 40});
  power.Call("val", "[1]");
  power.Press(10, 20);
  // The press alone flips 1 to 0. Taking the record here empties it, so the last check proves that
  // neither the move nor the double-click flips it again.
  EXPECT_EQ(power.Take(), Sent{"[0]"});
  power.Move(10, -200);
  power.Call("ondblclick", "[10, 20, 1, 0, 0, 0, 0, 0]");
  EXPECT_EQ(power.Take(), Sent{});
}

TEST_F(LumiskScripts, ADisabledScrewIgnoresEveryGesture) {
  Control sthr(kControl, "[150, 3, 0.5, 8, 7.0]", {0, 0, 48, 26});
  // Brings the plate up first, so that disabling has something to hide; the record is first taken
  // after the double-click, so this press must be silent too.
  sthr.Press(10, 10);
  sthr.Call("disable", "[1]");
  EXPECT_EQ("0", sthr.Eval("_plate.shown"));
  sthr.Drag(10, -100);
  sthr.Call("ondblclick", "[10, 20, 1, 0, 0, 0, 0, 0]");
  EXPECT_EQ(sthr.Take(), Sent{});
  sthr.Call("disable", "[0]");
  sthr.Drag(10, -7);
  EXPECT_EQ(sthr.Take().size(), 1u);
}

TEST_F(LumiskScripts, NeedleTargetsPerModeAndTheirLimits) {
  Control needle(kMeter, R"(["needle"])", {0, 0, 212, 108});
  // Targets follow 10^((VU - 3) / 20): 0 VU lies at about 0.708 and +3 VU at 1.
  const double zeroVu = std::pow(10.0, -3.0 / 20.0);
  struct Case {
    int mode;
    const char* message;
    double target;
  };
  // Each mode has its own zero: no reduction in mode 1, -12 in mode 2, -6 in mode 0, where lvl(-7)
  // is therefore -1 VU.
  const Case cases[] = {
      {1, "gr(0)", zeroVu},
      {1, "gr(20)", std::pow(10.0, -23.0 / 20.0)},
      {1, "gr(90)", std::pow(10.0, -43.0 / 20.0)},  // held at -40 VU
      {2, "lvl(-12)", zeroVu},
      {0, "lvl(-6)", zeroVu},
      {0, "lvl(-7)", std::pow(10.0, -4.0 / 20.0)},
      {0, "lvl(10)", 1.08},  // +4 VU would pass the needle's stop
  };
  for (const Case& c : cases) {
    needle.Eval("mode(" + std::to_string(c.mode) + "); " + c.message);
    EXPECT_NEAR(c.target, needle.Number("target()"), 1e-12) << c.message;
  }
  // A kick glides 90 % of the way per run of the needle's task.
  needle.Eval("mode(1); gr(0); _disp = 0; _needle.fn()");
  EXPECT_NEAR(0.9 * zeroVu, needle.Number("_disp"), 1e-12);
}

TEST_F(LumiskScripts, ClipLampArmsLightsHoldsAndIgnoresAReset) {
  Control lamp(kMeter, R"(["clip"])", {0, 0, 28, 28});
  // Reports are running counts: a repeated 4 leaves the lamp dark, and the rise to 6 lights it.
  lamp.Call("clip", "[4]");
  EXPECT_EQ("0", lamp.Eval("_clip")) << "the first report only arms";
  lamp.Call("clip", "[4]");
  EXPECT_EQ("0", lamp.Eval("_clip"));
  lamp.Call("clip", "[6]");
  EXPECT_EQ("1", lamp.Eval("_clip"));
  EXPECT_EQ("1", lamp.Eval("_clipHold.due > 0 ? 1 : 0"));
  lamp.Call("onclick", "[5, 5, 1, 0, 0, 0, 0, 0]");
  EXPECT_EQ("0", lamp.Eval("_clip"));
  lamp.Call("clip", "[0]");  // the counter's reset
  EXPECT_EQ("0", lamp.Eval("_clip"));
  EXPECT_EQ("0", lamp.Eval("_clipLast"));
  // The reset made 0 the new baseline, so a count of 1 is a rise again although it is below the
  // earlier 6.
  lamp.Call("clip", "[1]");
  EXPECT_EQ("1", lamp.Eval("_clip"));
}

TEST_F(LumiskScripts, SliceTabClicks) {
  Control tab(kTab, "[]", {0, 0, 150, 18});
  // Four presses but three messages: one of these positions sends nothing.
  for (double x : {10.0, 40.0, 65.0, 100.0}) tab.Press(x, 9);
  EXPECT_EQ(tab.Take(), (Sent{R"([["tab",0]])", R"([["tab",1]])", R"(["linkclick"])"}));
  tab.Call("state", "[1, 0, 1]");
  EXPECT_EQ("1,0,1", tab.Eval("[_tab, _link, _ms].join()"));
  EXPECT_EQ("", tab.Error());
}

}  // namespace
}  // namespace qm::lumisk
