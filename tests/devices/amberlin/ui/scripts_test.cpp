// The panel scripts in their own heaps: the rotary control's styles, drags, steps, double
// clicks and plate texts; the button columns' rules; the strip keys' spans; the clip lamp; the
// meter's needle angle and mode.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "embedded/amberlin_panel.h"
#include "tests/framework/host/runtime_test_support.h"
#include "tests/framework/jsui/script_control.h"

namespace qm::amberlin {
namespace {

using Sent = std::vector<std::string>;

// One control with a panel control's size and argument list, its outlet recorded.
class Control : public test::ScriptControl {
 public:
  Control(std::string_view script, const char* args, IRECT bounds) : ScriptControl(script, args, bounds) {}
};

const std::string_view kRotary = embedded::amberlin_panel::rotary_js;
const std::string_view kButtons = embedded::amberlin_panel::buttons_js;
const std::string_view kKeys = embedded::amberlin_panel::strip_keys_js;
const std::string_view kLamp = embedded::amberlin_panel::clip_lamp_js;
const std::string_view kMeter = embedded::amberlin_panel::vu_meter_js;

constexpr IRECT kBig{0, 0, 86, 86}, kSmall{0, 0, 56, 40}, kModelBox{0, 0, 48, 30}, kStereoBox{0, 0, 72, 28},
    kTrim{0, 0, 72, 24}, kColumn{0, 0, 24, 124}, kKeysBox{0, 0, 74, 18};

class AmberlinScripts : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_TRUE(errors.Errors().empty()) << errors.Errors().front(); }
  qm::testing::ScriptErrorLog errors;
};

TEST_F(AmberlinScripts, PlateTextsFollowEachScale) {
  struct Row {
    const char* args;
    double position;
    const char* text;
  };
  const Row rows[] = {
      {"[1, 0.2, 1]", 0.2, "40.6"},           {"[1, 0.6259, 1]", 0.6259, "18.0"},
      {"[1, 0.2, 1]", 0.0, "\u221e"},         {"[1, 0.2, 1]", 0.27, "35.0"},
      {"[2, 0.5714285714285714, 1]", 1.0 / 7, "800 \u00b5s"},
      {"[2, 0.5714285714285714, 1]", 1.0, "20 \u00b5s"},
      {"[2, 0.5714285714285714, 1]", 0.0, "OFF"},
      {"[3, 0.6666666666666666, 1]", 0.0, "1.10 s"},
      {"[3, 0.6666666666666666, 1]", 1.0, "50 ms"},
      {"[4, 0.5]", 0.0, "REV A"},             {"[4, 0.5]", 1.0, "AE"},
      {"[13, 0.0]", 0.0, "SC HPF OFF"},       {"[13, 0.0]", 0.5, "SC HPF 105 Hz"},
      {"[5, 1.0]", 0.255, "26 %"},            {"[9, 1.0]", 1.0, "LINK 100 %"},
      {"[8, 0.5]", 0.75, "S THR +5.0 dB"},    {"[8, 0.5]", 0.5, "S THR 0 dB"},
      {"[10, 0.5]", 0.0, "+5.5 dBu"},         {"[10, 0.5]", 1.0, "+29.5 dBu"},
      {"[7, 0.0]", 1.0, "MID + SIDE"},        {"[7, 0.0]", 0.0, "LEFT / RIGHT"},
      {"[11, 0.5]", 0.25, "-6.0 dB"},         {"[12, 0.5]", 0.501, "0 dB"},
  };
  for (const Row& row : rows) {
    Control c(kRotary, row.args, kBig);
    EXPECT_EQ(row.text, c.Eval("plateText(" + std::to_string(row.position) + ")")) << row.args << " " << row.position;
  }
  Control attack(kRotary, "[2, 0.5714285714285714, 1]", kSmall);
  attack.Call("model", "[2]");
  EXPECT_EQ("SLO 10 ms", attack.Eval("plateText(0)"));
  Control sideThreshold(kRotary, "[8, 0.5]", kTrim);
  sideThreshold.Call("active", "[0]");
  EXPECT_EQ("S THR OFF", sideThreshold.Eval("plateText(0.75)"));
  EXPECT_EQ("S THR 0 dB", sideThreshold.Eval("plateText(0.5)"));
}

TEST_F(AmberlinScripts, AKnobFollowsTheDragAndSendsItsStripsPosition) {
  Control input(kRotary, "[1, 0.2, 1]", kBig);
  input.Press(43, 43);
  input.Move(43, 41);  // within the two-pixel dead zone
  EXPECT_EQ(Sent{}, input.Take());
  input.Move(43, -7);  // 50 pixels up at 0.006 a pixel
  input.Release(43, -7);
  EXPECT_EQ(Sent{R"(["l",0.5])"}, input.Take());
  input.Press(43, 43, true);
  input.Move(43, 23, true);  // fine: 20 pixels at 0.0015
  EXPECT_NEAR(0.53, input.Number("POS"), 1e-12);

  // Unlinked and pinned to the second strip: shows and sends the second strip's value.
  input.Take();
  input.Call("valr", "[0.7]");
  input.Call("slink", "[0]");
  input.Call("side", "[1]");
  EXPECT_EQ(0.7, input.Number("POS"));
  input.Call("ondblclick", "[43, 43, 1, 0, 0, 0, 0, 0]");
  EXPECT_EQ(Sent{R"(["r",0.2])"}, input.Take());
  input.Call("slink", "[1]");
  EXPECT_NEAR(0.53, input.Number("POS"), 1e-12);
}

TEST_F(AmberlinScripts, TheAttackKnobJumpsBetweenItsClickPositionAndOne) {
  // From the middle of the click region (a = 0.5): a little up is 1, a little down the click.
  Control attack(kRotary, "[2, 0.5714285714285714, 1]", kSmall);
  attack.Call("val", "[0.07142857142857142]");
  attack.Drag(20, 17);
  EXPECT_EQ(Sent{"[\"l\"," + attack.Eval("String(1 / 7)") + "]"}, attack.Take());
  attack.Call("val", "[0.07142857142857142]");
  attack.Drag(20, 23);
  EXPECT_EQ(Sent{R"(["l",0])"}, attack.Take());
}

TEST_F(AmberlinScripts, SwitchesStepOnReleaseAndSendOnlyNewSteps) {
  Control modelSwitch(kRotary, "[4, 0.5]", kModelBox);
  const auto click = [](Control& c) {
    c.Press(24, 15);
    c.Release(24, 15);
  };
  for (const char* expected : {"[1]", "[0]", "[0.5]"}) {
    click(modelSwitch);
    EXPECT_EQ(Sent{expected}, modelSwitch.Take());
  }
  // A double click: the second press calls the double-click handler, which does nothing on a
  // switch, and each release steps.
  modelSwitch.Press(24, 15);
  modelSwitch.Release(24, 15);
  modelSwitch.Call("ondblclick", "[24, 15, 1, 0, 0, 0, 0, 0]");
  modelSwitch.Release(24, 15);
  EXPECT_EQ((Sent{"[1]", "[0]"}), modelSwitch.Take());

  Control stereo(kRotary, "[7, 0.0]", kStereoBox);
  stereo.Drag(14, -20);  // up past half its 30-pixel throw: M+S
  EXPECT_EQ(Sent{"[1]"}, stereo.Take());
  stereo.Drag(14, -40);  // nudged further at M+S: no second "M+S"
  EXPECT_EQ(Sent{}, stereo.Take());
  click(stereo);
  EXPECT_EQ(Sent{"[0]"}, stereo.Take());
  stereo.Press(36, 14);
  stereo.Release(36, 14);
  stereo.Call("ondblclick", "[36, 14, 1, 0, 0, 0, 0, 0]");
  stereo.Release(36, 14);
  EXPECT_EQ((Sent{"[1]", "[0]"}), stereo.Take());  // back where it was

  Control mix(kRotary, "[5, 1.0]", kTrim);
  mix.Call("val", "[0.3]");
  mix.Call("ondblclick", "[36, 12, 1, 0, 0, 0, 0, 0]");
  EXPECT_EQ(Sent{"[1]"}, mix.Take());
}

TEST_F(AmberlinScripts, RatioButtonsKeepOneInExceptOnTheAeModel) {
  Control ratio(kButtons, "[0]", kColumn);
  const double row4 = 4 + 29 * 3 + 13, row2 = 4 + 29 + 13;
  ratio.Press(12, row4, true);  // LN, only 4 in: Shift on it does nothing
  EXPECT_EQ(Sent{}, ratio.Take());
  ratio.Press(12, row4);
  EXPECT_EQ(Sent{R"(["l",0,0,0,1])"}, ratio.Take());
  ratio.Press(12, row2, false, true);
  EXPECT_EQ(Sent{R"(["l",1,1,1,1])"}, ratio.Take());
  ratio.Press(12, row2, true);
  EXPECT_EQ(Sent{R"(["l",1,0,1,1])"}, ratio.Take());
  ratio.Call("state", "[0, 0, 0, 1]");
  ratio.Call("model", "[2]");
  ratio.Press(12, row4);
  EXPECT_EQ(Sent{R"(["l",0,0,0,0])"}, ratio.Take());
  // The row boundary lies in the middle of the gap between buttons 1 and 2.
  ratio.Press(12, 31.4);
  ratio.Press(12, 31.6);
  EXPECT_EQ((Sent{R"(["l",1,0,0,0])", R"(["l",0,1,0,0])"}), ratio.Take());
  ratio.Press(12, 124);
  EXPECT_EQ(Sent{}, ratio.Take());

  // The second strip's column, unlinked, edits the second strip's buttons.
  ratio.Call("slink", "[0]");
  ratio.Call("side", "[1]");
  ratio.Call("stater", "[1, 0, 0, 0]");
  ratio.Press(12, row4);
  EXPECT_EQ(Sent{R"(["r",0,0,0,1])"}, ratio.Take());

  Control meter(kButtons, "[1]", kColumn);
  meter.Press(12, row4);
  EXPECT_EQ(Sent{"[3]"}, meter.Take());
  meter.Call("val", "[1]");
  EXPECT_EQ("0,1,0,0", meter.Eval("S"));
}

TEST_F(AmberlinScripts, StripKeysTellByTheirSpans) {
  Control keys(kKeys, "[]", kKeysBox);
  struct Row {
    double x;
    const char* sent;
  };
  const Row rows[] = {{0.5, R"(["side",0])"}, {21.5, R"(["side",0])"}, {21.6, R"(["link",0])"}, {52.5, R"(["link",1])"},
                      {52.6, R"(["side",1])"}, {73.5, R"(["side",1])"}};
  for (const Row& row : rows) {
    keys.Press(row.x, 40);
    EXPECT_EQ(Sent{row.sent}, keys.Take()) << row.x;
  }
  keys.Press(0.4, 9);
  keys.Press(73.6, 9);
  EXPECT_EQ(Sent{}, keys.Take());
}

TEST_F(AmberlinScripts, TheLampLightsAboveHalfAndTheMeterDrawsItsScale) {
  Control lamp(kLamp, "[]", {0, 0, 18, 18});
  lamp.Call("clip", "[0.5]");
  EXPECT_EQ("0", lamp.Eval("LIT"));
  lamp.Call("clip", "[0.51]");
  EXPECT_EQ("1", lamp.Eval("LIT"));

  Control vu(kMeter, "[]", {0, 0, 140, 76});
  const double degreesRight = vu.Number("angle(1.0) * 180 / Math.PI + 90");
  EXPECT_NEAR(48 * (2 / 1.4125 - 1), degreesRight, 1e-9);
  EXPECT_EQ(vu.Number("angle(0)"), vu.Number("angle(0.1)"));
  EXPECT_EQ(vu.Number("angle(2)"), vu.Number("angle(1.4125 * 1.07)"));
  vu.Call("pos", "[0.5]");
  vu.Call("pos", "[0.5004]");
  EXPECT_EQ(0.5, vu.Number("SHOWN"));
  vu.Call("mode", "[0, 100, 1]");
  EXPECT_EQ("0", vu.Eval("DUAL"));
  vu.Call("mode", "[1, 0, 1]");
  EXPECT_EQ("1", vu.Eval("DUAL"));
  EXPECT_EQ("1", vu.Eval("MS"));
}

}  // namespace
}  // namespace qm::amberlin
