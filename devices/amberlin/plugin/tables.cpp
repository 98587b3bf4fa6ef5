/*
 * Holds the device's constant data: what the host shows, how each host value reaches the DSP, and
 * how the editor is laid out. A host parameter is described by a row of kParams, whose Feeds names
 * the Params member it drives and, for percent knobs, a scale. kDspParams lists the same members
 * again by name, for access in slot order. The descriptor gathers the UI lists and panel settings,
 * and refers to host parameters by their ParamIndex. The header's extern declarations must come
 * first, since they give the const tables external linkage.
 */
#include "devices/amberlin/plugin/amberlin.h"
#include "devices/amberlin/ui/layout.h"
#include "embedded/amberlin_patch.h"
#include "framework/host/editor_panel.h"
#include "platform/plugin/param.h"

namespace qm::amberlin {
namespace {

constexpr const char* kStereoTexts[] = {"L/R", "M+S"};
// The position of a text is the value p_model receives, and ModelFromParam maps 1 to LN, 2 to AE
// and the rest to Rev A, so the order must match the Model enum.
constexpr const char* kModelTexts[] = {"Rev A", "LN", "AE"};
constexpr const char* kMeterTexts[] = {"GR", "+8", "+4", "Off"};
// Index 1 is the pressed state, which Params counts as any value above 0.5.
constexpr const char* kButtonTexts[] = {"Out", "In"};
constexpr const char* kOffOn[] = {"Off", "On"};

constexpr Range kPercent = Span(0, 100, 100);
constexpr Range kTrim = Span(-12, 12, 0);
// The default 5 falls on entry (5 - 1) * 4 = 16 of kReleaseLaw, about 4.87.
constexpr Range kReleaseKnob = Span(1, 7, 5);
// Reaches down to 0, unlike the release, because p_att below 0.5 is the off position; 1 to 7 spans
// the 13 half steps of kAttackLaw.
constexpr Range kAttackKnob = Span(0, 7, 4);
// The default becomes 0.6259 after kFromPercent, which is point 25.036 of the 41-point output law,
// about -12.85 dB.
constexpr Range kOutputKnob = Span(0, 100, 62.59);
// The default becomes 0.2, exactly point 8 of the input law, about -33.68 dB.
constexpr Range kInputKnob = Span(0, 100, 20);
// The host and the DSP core count the gain knobs and the link in percent and in 0..1.
constexpr double kFromPercent = 0.01;
// The high-pass knob spreads its lowest octaves over most of its travel.
constexpr double kScHpfCurve = 2.5;

// Groups count from 0, and kUiLinkDisabled uses 39, so the count cannot drop below 40 while that
// entry stands.
constexpr int kUiGroups = 40;
constexpr auto kUiGroupNames = UnnamedUiGroups<kUiGroups>();
// Strip 2's copies of the shared controls in the patch; the panel builds none of them.
constexpr int kUiAlwaysDisabled[] = {26, 27, 28, 29, 30, 31, 32, 34, 35, 36, -1};
// Strip 2's own knobs, ratio buttons and strip keys, while it follows strip 1.
constexpr int kUiLinkDisabled[] = {22, 23, 24, 25, 33, 39, -1};

// Index 4 feeds two panel objects, so renumbering it means changing both rows. The null id closes
// the list.
constexpr SnapshotRoute kSnapshots[] = {
    {"obj-159", 2, 30.0},    // meter 1 needle
    {"obj-159~B", 4, 30.0},  // meter 2 needle, to the second strip's meter
    {"obj-161", 4, 30.0},    // meter 2 needle, as the second needle of both meters
    {"obj-163", 5, 30.0},    // input clip lamp
    {"obj-165", 6, 30.0},    // output clip lamp
    {nullptr, 0, 0.0}};

}  // namespace

// Rows stand in ParamIndex order, and the first argument of each repeats its index; a new
// parameter needs both the enumerator and a row at the same place.
const ParamSpec<Params> kParams[kNumParams] = {
    Switch(kStereoMode, "Stereo Mode", kStereoTexts, 0).Feeds(&Params::p_ms),
    Knob(kStereoLink, "Stereo Link", kPercent, "%").Feeds(&Params::p_link, kFromPercent),
    Switch(kModel, "Model", kModelTexts, 1).Feeds(&Params::p_model),
    Switch(kMeter, "Meter", kMeterTexts, 0).Feeds(&Params::p_meter),
    Switch(kRatio4, "Ratio 4 (4|2)", kButtonTexts, 1).Feeds(&Params::p_b4),
    Switch(kRatio3, "Ratio 3 (8|4)", kButtonTexts, 0).Feeds(&Params::p_b3),
    Switch(kRatio2, "Ratio 2 (12|8)", kButtonTexts, 0).Feeds(&Params::p_b2),
    Switch(kRatio1, "Ratio 1 (20)", kButtonTexts, 0).Feeds(&Params::p_b1),
    Knob(kHeadroom, "Headroom", kTrim, "dB").Feeds(&Params::p_head),
    Knob(kSideThresh, "Side Thresh", Span(-10, 10, 0), "dB")
        .Feeds(&Params::p_sthr),
    Knob(kMix, "Mix", kPercent, "%").Feeds(&Params::p_mix, kFromPercent),
    Knob(kRelease, "Release", kReleaseKnob).Feeds(&Params::p_rel),
    Knob(kAttack, "Attack", kAttackKnob).Feeds(&Params::p_att),
    Knob(kOutput, "Output", kOutputKnob).Feeds(&Params::p_out, kFromPercent),
    Knob(kInput, "Input", kInputKnob).Feeds(&Params::p_in, kFromPercent),
    Knob(kOutTrim, "Out Trim", kTrim, "dB").Feeds(&Params::p_otr),
    Knob(kInTrim, "In Trim", kTrim, "dB").Feeds(&Params::p_itr),
    Switch(kStripLink, "Strip Link", kOffOn, 1).Feeds(&Params::p_clk),
    Switch(kRatio4R, "Ratio 4 (4|2) R", kButtonTexts, 1).Feeds(&Params::p_b4R),
    Switch(kRatio3R, "Ratio 3 (8|4) R", kButtonTexts, 0).Feeds(&Params::p_b3R),
    Switch(kRatio2R, "Ratio 2 (12|8) R", kButtonTexts, 0).Feeds(&Params::p_b2R),
    Switch(kRatio1R, "Ratio 1 (20) R", kButtonTexts, 0).Feeds(&Params::p_b1R),
    Knob(kReleaseR, "Release R", kReleaseKnob).Feeds(&Params::p_relR),
    Knob(kAttackR, "Attack R", kAttackKnob).Feeds(&Params::p_attR),
    Knob(kOutputR, "Output R", kOutputKnob).Feeds(&Params::p_outR, kFromPercent),
    Knob(kInputR, "Input R", kInputKnob).Feeds(&Params::p_inR, kFromPercent),
    Knob(kScHpf, "SC HPF", Span(20, 500, 20))
        .PowerCurve(kScHpfCurve)
        .Display(&FormatHz)
        .Feeds(&Params::p_schp),
};

// Same order as kDspParamNames and kParamMembers. The assertions in params.h compare only those
// two lists, so keep this one in step by hand.
const DspParamRow<Params> kDspParams[kNumDspParams] = {
    {"p_in", &Params::p_in},       {"p_out", &Params::p_out},     {"p_att", &Params::p_att},
    {"p_rel", &Params::p_rel},     {"p_b1", &Params::p_b1},       {"p_b2", &Params::p_b2},
    {"p_b3", &Params::p_b3},       {"p_b4", &Params::p_b4},       {"p_model", &Params::p_model},
    {"p_meter", &Params::p_meter}, {"p_link", &Params::p_link},   {"p_ms", &Params::p_ms},
    {"p_sthr", &Params::p_sthr},   {"p_head", &Params::p_head},   {"p_itr", &Params::p_itr},
    {"p_otr", &Params::p_otr},     {"p_mix", &Params::p_mix},     {"p_inR", &Params::p_inR},
    {"p_outR", &Params::p_outR},   {"p_attR", &Params::p_attR},   {"p_relR", &Params::p_relR},
    {"p_b1R", &Params::p_b1R},     {"p_b2R", &Params::p_b2R},     {"p_b3R", &Params::p_b3R},
    {"p_b4R", &Params::p_b4R},     {"p_clk", &Params::p_clk},     {"p_schp", &Params::p_schp},
};

const DeviceDescriptor kDescriptor = [] {
  DeviceDescriptor d{"Amberlin", "Amberlin", "Fx|Dynamics", FourCC("Ambr")};
  // The descriptor is returned by value, so what it refers to must outlive the lambda; these
  // arrays sit at namespace scope for that reason.
  d.snapshotRoutes = kSnapshots;
  d.uiGroupNames = kUiGroupNames.data();
  d.uiAlwaysDisabled = kUiAlwaysDisabled;
  d.uiLinkDisabled = kUiLinkDisabled;
  d.editorWidth = 918;
  d.editorHeight = 338;
  // Half of the editor height: two strips of 169 make 338.
  d.stripHeight = 169;
  d.twoStrip = true;
  // These are host indices, not DSP slots: kStripLink is 17, while its p_clk is slot 25.
  d.viewModeRule.linkedParam = kStripLink;
  d.viewModeRule.midSideParam = kStereoMode;
  d.initialDrawScale = 1.8f;
  d.makeEditor = [](DevicePlugin& p) { return MakePanelEditor(p, &Layout); };
  d.patchJson = embedded::amberlin_patch::patch_json;
  return d;
}();

}  // namespace qm::amberlin
