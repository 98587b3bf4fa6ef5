// The panel scripts in their own heaps: the knob's mapping, drag, steps and readouts, the
// keys' toggles, radio positions and cycles, and the meter's needle and marks.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devices/tessaly/ui/layout.h"
#include "embedded/tessaly_panel.h"
#include "tests/framework/host/runtime_test_support.h"
#include "tests/framework/jsui/script_control.h"

namespace qm::tessaly {
namespace {

// One control of a kind with the argument list of a panel control, its outlet recorded.
class Control : public test::ScriptControl {
 public:
  Control(std::string_view script, int ui, IRECT bounds = {0, 0, 98, 82}) : ScriptControl(script, ArgsOf(ui), bounds) {}
  static std::string ArgsOf(int ui) {
    for (const auto& [u, args] : ControlArguments())
      if (u == ui) return args;
    return "[]";
  }
  // The knob's gesture in control coordinates: press at y, drag to each of ys, release.
  void Drag(double y, std::vector<double> ys, bool shift = false) {
    Call("onclick", "[0, " + std::to_string(y) + ", 1, 0, 0, 0, 0, 0]");
    for (double to : ys) Call("ondrag", "[0, " + std::to_string(to) + ", 1, 0, " + (shift ? "1" : "0") + "]");
    Call("ondrag", "[0, 0, 0, 0, 0]");
  }
};

const std::string_view kKnob = embedded::tessaly_panel::knob_js;
const std::string_view kKeys = embedded::tessaly_panel::keys_js;
const std::string_view kMeter = embedded::tessaly_panel::meter_js;

class TessalyScripts : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_TRUE(errors.Errors().empty()) << errors.Errors().front(); }
  qm::testing::ScriptErrorLog errors;
};

TEST_F(TessalyScripts, TheFrequencyKnobsCarryTwentyFiveLogarithmicPoints) {
  const std::string hpf = Control::ArgsOf(19);
  EXPECT_EQ(0u, hpf.find(R"(["advv", 13, "cont", 10.0, "hz", 25, "_",)"));
  EXPECT_NE(std::string::npos, hpf.find(", 10.0, 11.7704, 13.8542,"));
  EXPECT_NE(std::string::npos, hpf.find(", 424.7952, 500.0, -135.0, -123.75,"));
  EXPECT_EQ(Control::ArgsOf(19), Control::ArgsOf(40));
  Control lpf(kKnob, 22, {0, 0, 42, 50});
  EXPECT_EQ("20.00 kHz", lpf.Eval("readout(_v)"));
  lpf.Call("val", "[2500]");
  EXPECT_EQ("2.50 kHz", lpf.Eval("readout(_v)"));
  Control freq(kKnob, 20, {0, 0, 42, 50});
  freq.Call("val", "[850]");
  EXPECT_EQ("850 Hz", freq.Eval("readout(_v)"));
}

TEST_F(TessalyScripts, AThresholdKnobDragsThroughItsPointsAndResets) {
  Control thr(kKnob, 9);
  EXPECT_EQ("+10.0 dB", thr.Eval("readout(_v)"));
  EXPECT_EQ(67.5, thr.Number("_g"));
  // Down 50 pixels from 10 dB: a quarter of the 200-pixel sweep, to 0 dB.
  thr.Drag(41, {66, 91});
  EXPECT_EQ("[0]", thr.sent.back());
  thr.Call("val", "[0]");
  thr.sent.clear();
  thr.Drag(41, {-59});  // up 100 from 0 dB: the end of the scale
  EXPECT_EQ((std::vector<std::string>{"[20]"}), thr.sent);
  EXPECT_EQ(135, thr.Number("_g"));
  thr.Call("onclick", "[0, 10, 1, 0, 0, 0, 1, 0]");  // alt: back to the default
  EXPECT_EQ("[10]", thr.sent.back());
  thr.Call("ondblclick", "[0, 10]");
  EXPECT_EQ(1u, std::count(thr.sent.begin(), thr.sent.end(), "[10]"));  // unchanged: not sent again
}

TEST_F(TessalyScripts, SteppedKnobsSnapOrTurnFreelyAndKeepTheFreeValue) {
  Control atk(kKnob, 12);
  atk.Call("val", "[2]");
  atk.Drag(41, {1});  // up 40 of 240 pixels: 41.7 degrees from -25, nearest step 3
  EXPECT_EQ((std::vector<std::string>{"[3]"}), atk.sent);
  EXPECT_EQ(25, atk.Number("_g"));

  atk.Call("val", "[2]");
  atk.Call("snap", "[0]");
  atk.sent.clear();
  atk.Drag(41, {11});  // 30 of 200 pixels: angle 12.5
  EXPECT_EQ((std::vector<std::string>{"[2.75]"}), atk.sent);
  EXPECT_EQ("~3", atk.Eval("readout(_v)"));

  // A free value given while snapping (a restore, a replay) is kept and shown again once free.
  atk.Call("snap", "[1]");
  atk.Call("val", "[2.4]");
  EXPECT_EQ(2, atk.Number("_v"));
  atk.Call("snap", "[0]");
  EXPECT_EQ(2.4, atk.Number("_v"));
  atk.Call("snap", "[1]");
  EXPECT_EQ(2, atk.Number("_v"));
  EXPECT_EQ(-25, atk.Number("_g"));
}

TEST_F(TessalyScripts, BipolarKnobsLightFromTwelveAndGreyOutOnAct) {
  Control bal(kKnob, 55, {0, 0, 50, 56});
  EXPECT_EQ("M = S", bal.Eval("readout(_v)"));
  bal.Call("val", "[-40]");
  EXPECT_EQ("M 40", bal.Eval("readout(_v)"));
  Control thr(kKnob, 10);  // make-up at 0: only the dot at twelve o'clock is lit
  EXPECT_EQ("true", thr.Eval("BIPOLAR"));
  EXPECT_EQ(0, thr.Number("_g"));
  bal.Call("act", "[0]");
  EXPECT_EQ(0, bal.Number("_act"));
  bal.Drag(28, {18});
  EXPECT_FALSE(bal.sent.empty());  // still reacts to the mouse
  Control tone(kKnob, 27, {0, 0, 42, 50});
  EXPECT_EQ("FLAT", tone.Eval("readout(_v)"));
  tone.Call("val", "[-2.5]");
  EXPECT_EQ("LF 2.5", tone.Eval("readout(_v)"));
}

TEST_F(TessalyScripts, KeysToggleCycleAndHoldTheirRadioPosition) {
  Control hq(kKeys, 6, {0, 0, 50, 16});
  EXPECT_EQ("HQ OFF", hq.Eval("stateLabel()"));
  EXPECT_EQ("false", hq.Eval("isOn()"));
  for (int i = 0; i < 3; ++i) hq.Call("onclick", "[1, 1, 1, 0, 0]");
  hq.Call("onclick", "[1, 1, 1, 0, 1]");  // shift: one state back
  hq.Call("onclick", "[1, 1, 1, 0, 1]");
  EXPECT_EQ((std::vector<std::string>{"[1]", "[2]", "[0]", "[2]", "[1]"}), hq.sent);
  hq.Call("val", "[1.4]");
  EXPECT_EQ("HQ 2X", hq.Eval("stateLabel()"));

  Control st(kKeys, 52, {0, 0, 40, 22});
  st.Call("onclick", "[1, 1, 1, 0, 0]");
  st.Call("onclick", "[1, 1, 1, 0, 0]");
  EXPECT_EQ((std::vector<std::string>{"[1]", "[1]"}), st.sent);
  for (const auto& [v, on] : {std::pair{"[1]", "true"}, std::pair{"[0]", "false"}, std::pair{"[2]", "false"}}) {
    st.Call("val", v);
    EXPECT_EQ(on, st.Eval("isOn()")) << v;
  }

  Control link(kKeys, 54, {0, 0, 16, 16});
  link.Call("val", "[0.6]");
  EXPECT_EQ("true", link.Eval("isOn()"));
  link.Call("onclick", "[1, 1, 1, 0, 0]");
  link.Call("onclick", "[1, 1, 1, 0, 0]");  // a double click is two clicks
  EXPECT_EQ((std::vector<std::string>{"[0]", "[1]"}), link.sent);
  link.Call("act", "[0]");
  link.Call("onclick", "[1, 1, 1, 0, 0]");  // greyed keys still click
  EXPECT_EQ("[0]", link.sent.back());
}

TEST_F(TessalyScripts, TheMeterNeedleAndMarks) {
  Control meter(kMeter, 1, {0, 0, 210, 112});
  EXPECT_EQ("L", meter.Eval("MARK"));
  const double deg = 180 / 3.141592653589793;
  EXPECT_NEAR(-46, meter.Number("ang(Math.max(0, -_db) / 20)") * deg, 1e-9);
  meter.Call("pos", "[3]");
  EXPECT_NEAR(-46, meter.Number("ang(Math.max(0, -_db) / 20)") * deg, 1e-9);
  meter.Call("pos", "[-10]");
  EXPECT_NEAR(0, meter.Number("ang(Math.max(0, -_db) / 20)") * deg, 1e-9);
  meter.Call("pos", "[-25]");
  EXPECT_NEAR(46 * 1.12, meter.Number("ang(Math.max(0, -_db) / 20)") * deg, 1e-9);  // 21.2 dB
  meter.Call("label", R"(["M"])");
  EXPECT_EQ("M", meter.Eval("MARK"));
}

}  // namespace
}  // namespace qm::tessaly
