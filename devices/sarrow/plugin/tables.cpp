/*
 * Describes the device to the host: the texts and ranges of its controls, the Params field each
 * one feeds, and the descriptor with the editor's size and factory. A switch's value is the
 * position of its text, and the DSP reads that number unscaled, so texts, selector steps and the
 * scales in knob_scales.h must keep the same order and count.
 */
#include "devices/sarrow/plugin/sarrow.h"
#include "devices/sarrow/ui/layout.h"
#include "embedded/sarrow_patch.h"
#include "framework/host/editor_panel.h"

namespace qm::sarrow {
namespace {

constexpr const char* kOffOn[] = {"Off", "On"};
constexpr const char* kPhaseTexts[] = {"Normal", "Reverse"};
constexpr const char* kEqTexts[] = {"Out", "In"};
// After OFF the texts follow the rows of kHighPassSteps: value 3, 160 Hz, reads row 2.
constexpr const char* kHighPassTexts[] = {"OFF", "50 Hz", "80 Hz", "160 Hz", "300 Hz"};
constexpr const char* kLfFreqTexts[] = {"OFF", "35 Hz", "60 Hz", "110 Hz", "220 Hz"};
constexpr const char* kMidFreqTexts[] = {"OFF", "0.36 kHz", "0.7 kHz", "1.6 kHz", "3.2 kHz", "4.8 kHz", "7.2 kHz"};
// The two off steps of the gain switch are told apart by their texts.
constexpr const char* kGainTexts[] = {
    "LINE -20", "LINE -15", "LINE -10", "LINE -5", "LINE 0", "LINE +5", "LINE +10", "OFF",
    "MIC 20",   "MIC 25",   "MIC 30",   "MIC 35",  "MIC 40", "MIC 45",  "MIC 50",   "OFF 2",
    "MIC 55",   "MIC 60",   "MIC 65",   "MIC 70",  "MIC 75", "MIC 80"};

constexpr Range kShelf = Span(-16, 16, 0);

// One group for each `ui` number in the layout, 0 for the plate to 9 for Noise.
constexpr int kUiGroups = 10;
constexpr auto kUiGroupNames = UnnamedUiGroups<kUiGroups>();

}  // namespace

// Rows stand in ParamIndex order, the reverse of the DSP order. The defaults repeat those in
// knob_scales.h; LF Freq and Mid Freq start at 2 and 3 here, although their Params fields start at
// 0.
const ParamSpec<Params> kParams[kNumParams] = {
    Switch(kNoise, "Noise", kOffOn, 1).Feeds(&Params::p_noise),
    Knob(kOutput, "Output", Span(-40, 0, 0), "dB").Feeds(&Params::p_out),
    Switch(kPhase, "Phase", kPhaseTexts, 0).Feeds(&Params::p_phase),
    Switch(kEq, "EQ", kEqTexts, 1).Feeds(&Params::p_eq),
    Switch(kHighPass, "High Pass", kHighPassTexts, 0).Feeds(&Params::p_hpf),
    Knob(kLfGain, "LF Gain", kShelf, "dB").Feeds(&Params::p_lfg),
    Switch(kLfFreq, "LF Freq", kLfFreqTexts, 2).Feeds(&Params::p_lff),
    Knob(kMidGain, "Mid Gain", Span(-18, 18, 0), "dB").Feeds(&Params::p_midg),
    Switch(kMidFreq, "Mid Freq", kMidFreqTexts, 3).Feeds(&Params::p_midf),
    Knob(kHfGain, "HF Gain", kShelf, "dB").Feeds(&Params::p_hf),
    Switch(kGain, "Gain", kGainTexts, 4).Feeds(&Params::p_gain),
};

// Must keep the order of kDspParamNames, where a name's position is its slot.
const DspParamRow<Params> kDspParams[kNumDspParams] = {
    {"p_gain", &Params::p_gain}, {"p_hf", &Params::p_hf},   {"p_midf", &Params::p_midf},   {"p_midg", &Params::p_midg},
    {"p_lff", &Params::p_lff},   {"p_lfg", &Params::p_lfg}, {"p_hpf", &Params::p_hpf},     {"p_eq", &Params::p_eq},
    {"p_phase", &Params::p_phase}, {"p_out", &Params::p_out}, {"p_noise", &Params::p_noise},
};

const DeviceDescriptor kDescriptor = [] {
  DeviceDescriptor d{"Sarrow", "Sarrow", "Fx|EQ", FourCC("Srrw")};
  d.uiGroupNames = kUiGroupNames.data();
  // The plate is 893.6 wide, so a whole width of 894 holds it.
  d.editorWidth = 894;
  d.editorHeight = 169;
  d.initialDrawScale = 1.5f;
  d.makeEditor = [](DevicePlugin& p) { return MakePanelEditor(p, &Layout); };
  d.patchJson = embedded::sarrow_patch::patch_json;
  return d;
}();

}  // namespace qm::sarrow
