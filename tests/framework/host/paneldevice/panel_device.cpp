/*
 * Describes a two-strip device as data: patch, panel layout, descriptor and parameter tables, held
 * together by the Ui and ParamIndex enums. A knob sends its value through the patch to a parameter
 * node, which passes its value back to that knob. Layout places one knob script twice, told apart
 * by ui index, and the descriptor gathers patch, layout and rules for the host side.
 */
#include "tests/framework/host/paneldevice/panel_device.h"

#include <string>

#include "embedded/panel_device.h"
#include "framework/controls/panel_box.h"
#include "framework/controls/text_box.h"
#include "framework/host/editor_panel.h"

namespace qm::panel {
namespace {

constexpr const char* kOffOn[] = {"Off", "On"};
constexpr const char* kStereo[] = {"L/R", "M/S"};
constexpr const char* kUiNames[] = {"", "", "spare", nullptr};
// Ui indexes start at 0, so -1 can end the list.
constexpr int kAlwaysDisabled[] = {kUiSpare, -1};
constexpr int kLinkDisabled[] = {kUiGain2, -1};

// The upper bound goes in under "duv". std::to_string writes six decimals, so -24 becomes
// -24.000000, which is still a JSON number.
std::string Param(const char* id, int index, double min, double max, double init) {
  return std::string(R"({"id": ")") + id + R"(", "cls": "param", "param": {"index": )" + std::to_string(index) +
         R"(, "kind": "float", "min": )" + std::to_string(min) + R"(, "duv": )" + std::to_string(max) +
         R"(, "init": )" + std::to_string(init) + "}}";
}
std::string Panel(const char* id, int ui) {
  return std::string(R"({"id": ")") + id + R"(", "cls": "jsui", "ui": )" + std::to_string(ui) + "}";
}

// Each knob feeds its parameter, and the parameter's value comes back to the knob.
const std::string kPatch = R"({"nodes": [)" + Param("p0", kGain, -24, 24, 0) + "," + Param("p1", kGain2, -24, 24, 0) +
                           "," + Panel("k0", kUiGain) + "," + Panel("k1", kUiGain2) +
                           R"(], "lines": [["k0", 0, "p0", 0], ["p0", 0, "k0", 0], ["k1", 0, "p1", 0], ["p1", 0, "k1", 0]]})";

void Layout(PanelEditor& editor, IGraphics& g) {
  // When BeginLayout declines, nothing is attached and EndLayout is not called.
  if (!editor.BeginLayout(g)) return;
  const char* knob = embedded::panel_device::knob_js.data();
  // Controls are drawn in the order they are attached, so the backgrounds go in before text and
  // knobs.
  g.AttachControl(new PanelBox({0, 0, kWidth, kStrip}, {0.11f, 0.11f, 0.12f, 1}, 0, 0, {}, true));
  g.AttachControl(new PanelBox({0, kStrip, kWidth, kHeight}, {0.14f, 0.12f, 0.10f, 1}, 0, 1, {0, 0, 0, 1}, true));
  g.AttachControl(new TextBox({250, 40, 390, 60}, "QUILLMERE", 12, {0.9f, 0.86f, 0.7f, 1}, true, 1));
  JsuiSpec first{.bounds = {20, 0, 180, kStrip}, .script = knob, .ui = kUiGain};
  editor.AddJsui(g, first);
  editor.AddStripBadge(g, {190, 10, 206, 26}, 0);
  // The same script one strip lower: the bounds start at y 100, and the ui index leads to Gain R.
  JsuiSpec second{.bounds = {20, kStrip, 180, kHeight}, .script = knob, .ui = kUiGain2, .strip = 1,
                  .stripSnippet = "_strip = __STRIP;"};
  editor.AddJsui(g, second);
  editor.AddStripBadge(g, {190, 110, 206, 126}, 1);
  editor.AddFoldButton(g, {350, 76, 370, 92});
  editor.AddDrawHook(g);
  editor.EndLayout(g);
}

}  // namespace

// Must stay below kPatch: globals of one source file are initialised from top to bottom, and this
// lambda runs at once and reads it.
const DeviceDescriptor kDescriptor = [] {
  DeviceDescriptor d{"PanelDevice", "Panel Test Device", "Fx|Dynamics", FourCC("Pnl1")};
  d.uiGroupNames = kUiNames;
  d.uiAlwaysDisabled = kAlwaysDisabled;
  d.uiLinkDisabled = kLinkDisabled;
  d.editorWidth = kWidth;
  d.editorHeight = kHeight;
  d.stripHeight = kStrip;
  d.twoStrip = true;
  d.viewModeRule.linkedParam = kLink;
  d.viewModeRule.midSideParam = kMidSide;
  d.initialDrawScale = 1.5f;
  d.makeEditor = [](DevicePlugin& p) { return MakePanelEditor(p, &Layout); };
  d.patchJson = kPatch;
  return d;
}();

const ParamSpec<tiny::Params> kParams[kNumParams] = {
    Knob(kGain, "Gain", {.min = -24, .max = 24, .initial = 0}, "dB").Feeds(&tiny::Params::p_gain),
    Knob(kGain2, "Gain R", {.min = -24, .max = 24, .initial = 0}, "dB"),
    Switch(kLink, "Link", kOffOn, 0),
    Switch(kMidSide, "Stereo Mode", kStereo, 0),
};

const DspParamRow<tiny::Params> kDspParams[1] = {{"p_gain", &tiny::Params::p_gain}};

}  // namespace qm::panel
