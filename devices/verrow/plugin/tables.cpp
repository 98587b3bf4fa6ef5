/*
 * Builds the constant tables that describe the device to the framework: its host parameters, its
 * DSP parameters and its descriptor. Each host row names the Params member it feeds, and the DSP
 * rows are put together from separate lists of names, members and order. The descriptor holds
 * pointers into the name, sleep and group arrays above it, which works because those have static
 * storage.
 */
#include <array>

#include "devices/verrow/plugin/verrow.h"
#include "devices/verrow/ui/layout.h"
#include "embedded/verrow_patch.h"
#include "framework/host/editor_panel.h"

namespace qm::verrow {

namespace {

// Selectors move by whole positions and show them as whole numbers.
constexpr Range Positions(int count, int initial) {
  // Positions count from zero, so the top is count - 1: LF Frequency with 4 positions runs from 0
  // to 3 and starts at 3, its last.
  return {.min = 0, .max = static_cast<double>(count - 1), .initial = static_cast<double>(initial), .step = 1};
}
ParamRow Selector(int index, const char* name, int count, int initial) {
  return Knob(index, name, Positions(count, initial)).Display(FormatWhole);
}

// The patch's names, in the order of the pending slots.
constexpr auto kSlotNames = NullTerminated(kDspParamNames);

// The two control clocks count samples for ever; they never keep the device awake.
constexpr SleepException kSleepExceptions[] = {
    {Core::kProgrammeTickState, 1e300}, {Core::kMidRangeTickState, 1e300}, {-1, 0.0}};

// Entry i names the control whose layout row carries ui number i, so the order must follow the
// layout: entry 2, fx_pe_in, is the PE In lamp. A nullptr closes the list after kNumUi names.
constexpr const char* kUiGroupNames[kNumUi + 1] = {
    "fx_me_plate", "fx_pe_11", "fx_pe_in", "fx_me_7", "fx_me_6", "fx_me_5", "fx_me_4", "fx_me_3",
    "fx_me_2",     "fx_me_1",  "fx_me_0",  "fx_pe_10", "fx_pe_9", "fx_pe_8", "fx_pe_7", "fx_pe_6",
    "fx_pe_5",     "fx_pe_4",  "fx_pe_3",  "fx_pe_2",  "fx_pe_1", "fx_pe_0", nullptr};

}  // namespace

// Rows stand in ParamIndex order. A selector's last argument is a zero-based position, not a
// value: HF Frequency starts at 4, the fifth of seven, which the panel prints as 10 kHz.
const ParamSpec<Params> kParams[kNumParams] = {
    Knob(kInputGain, "Input Gain", Span(-20, 20, 0), "dB").Feeds(&Params::in_gain),
    Selector(kLfFrequency, "LF Frequency", 4, 3).Feeds(&Params::lf_freq),
    Knob(kLfBoost, "LF Boost", Span(0, 10, 0)).Feeds(&Params::lf_boost),
    Knob(kLfAtten, "LF Atten", Span(0, 10, 0)).Feeds(&Params::lf_atten),
    Selector(kHfFrequency, "HF Frequency", 7, 4).Feeds(&Params::hf_freq),
    Knob(kHfBandwidth, "HF Bandwidth", Span(0, 10, 0)).Feeds(&Params::hf_bw),
    Knob(kHfBoost, "HF Boost", Span(0, 10, 0)).Feeds(&Params::hf_boost),
    Selector(kHfAttenFrequency, "HF Atten Frequency", 3, 1).Feeds(&Params::hfa_freq),
    Knob(kHfAtten, "HF Atten", Span(0, 10, 0)).Feeds(&Params::hf_atten),
    Knob(kOutputGain, "Output Gain", Span(-20, 20, 0), "dB").Feeds(&Params::out_gain),
    Selector(kValveStage, "Valve Stage", 2, 1).Feeds(&Params::valve),
    Selector(kMeLowFreq, "ME Low Freq", 5, 2).Feeds(&Params::me_low_freq),
    Knob(kMeLowPeak, "ME Low Peak", Span(0, 10, 0)).Feeds(&Params::me_low_peak),
    Selector(kMeMidFreq, "ME Mid Freq", 11, 4).Feeds(&Params::me_mid_freq),
    Knob(kMeMidDip, "ME Mid Dip", Span(0, 10, 0)).Feeds(&Params::me_mid_dip),
    Selector(kMeHighFreq, "ME High Freq", 5, 2).Feeds(&Params::me_high_freq),
    Knob(kMeHighPeak, "ME High Peak", Span(0, 10, 0)).Feeds(&Params::me_high_peak),
    Knob(kMeOutputGain, "ME Output Gain", Span(-10, 10, 0), "dB").Feeds(&Params::me_out_gain),
    Selector(kMeIn, "ME In", 2, 1).Feeds(&Params::me_in),
    Selector(kPeIn, "PE In", 2, 1).Feeds(&Params::pe_in),
};

const std::array<DspParamRow<Params>, kNumDspParams> kDspParams = DspRowsInOrder(kDspParamNames, kParamMembers, kDumpOrder);

const DeviceDescriptor kDescriptor = [] {
  DeviceDescriptor d{"Verrow", "Verrow", "Fx|EQ", FourCC("Vrrw")};
  d.genParamNames = kSlotNames.data();
  d.sleepExceptions = kSleepExceptions;
  d.uiGroupNames = kUiGroupNames;
  d.editorWidth = 1440;
  // The height is that of the two plates stacked in the layout, 169 each.
  d.editorHeight = 338;
  d.initialDrawScale = 1.0f;
  d.makeEditor = [](DevicePlugin& p) { return MakePanelEditor(p, &Layout); };
  d.patchJson = embedded::verrow_patch::patch_json;
  return d;
}();

}  // namespace qm::verrow
