#include <cmath>

#include "devices/lumisk/plugin/lumisk.h"
#include "devices/lumisk/ui/layout.h"
#include "embedded/lumisk_patch.h"
#include "framework/host/editor_panel.h"
#include "platform/plugin/param.h"

namespace qm::lumisk {
namespace {

constexpr const char* kOffOn[] = {"Off", "On"};
constexpr const char* kMeterTexts[] = {"Out +10", "Gain Reduction", "Out +4"};
constexpr const char* kSlopeTexts[] = {"Compress", "Limit"};
constexpr const char* kStereoTexts[] = {"L/R", "M/S"};

constexpr Range kPercent = Span(0, 100, 100);
constexpr Range kEmphasisDb = Span(-10, 10, 0);
constexpr Range kTrimDb = Span(-18, 18, 0);
// The two big knobs step by whole numbers in the host's view but are never snapped to them.
constexpr Range kPeakKnob{.min = 0, .max = 100, .initial = 50, .step = 1};
constexpr Range kGainKnob{.min = 0, .max = 100, .initial = 20, .step = 1};
constexpr Range kScHpfHz = Span(20, 500, 20);

// Name-table slots that the class writes itself.
constexpr int kLinkSlot = 0, kModeSlot = 4, kModeBSlot = 13;

// The name table as the pending slots see it, null-ended.
constexpr auto kGenParamNames = NullTerminated(kDspParamNames);

constexpr const char* kUiGroupNames[kNumUi + 1] = {
    "uiPanel", "uiA_gain", "uiA_peak", "", "uiA_slope", "", "uiA_emph", "", "", "", "", "", "",
    "uiA_intrim", "uiA_outtrim", "uiTab", "uiB_gain", "uiB_peak", "uiB_slope", "uiB_emph", "uiB_intrim",
    "uiB_outtrim", "uiSthr", "",
    "~B:uiPanel", "~B:uiA_gain", "~B:uiA_peak", "", "~B:uiA_slope", "", "~B:uiA_emph", "", "", "", "", "", "",
    "~B:uiA_intrim", "~B:uiA_outtrim", "~B:uiTab", "~B:uiB_gain", "~B:uiB_peak", "~B:uiB_slope", "~B:uiB_emph",
    "~B:uiB_intrim", "~B:uiB_outtrim", "~B:uiSthr", "", nullptr};
// Slice B's controls start hidden in both strips, until the strip controllers have run.
constexpr bool kUiGroupHidden[kNumUi] = {
    false, false, false, false, false, false, false, false, false, false, false, false,
    false, false, false, false, true,  true,  true,  true,  true,  true,  false, false,
    false, false, false, false, false, false, false, false, false, false, false, false,
    false, false, false, false, true,  true,  true,  true,  true,  true,  false, false};
// Strip 2's copies of slice A's controls and of the device-wide ones.
constexpr int kUiAlwaysDisabled[] = {25, 26, 27, 28, 29, 30, 31, 34, 35, 36, 37, 38, 46, 47, -1};
// Strip 2's slice tab and slice B controls, while the slices are linked.
constexpr int kUiLinkDisabled[] = {39, 40, 41, 42, 43, 44, 45, -1};

constexpr SnapshotRoute kSnapshots[] = {
    {"obj-52", 6, 8.0},          // slice A gain reduction, dB
    {"obj-52~B", 8, 8.0},        // slice B gain reduction, dB
    {"obj-53", 7, 8.0},          // slice A output level, dBFS
    {"obj-53~B", 9, 8.0},        // slice B output level, dBFS
    {"obj-clipsnap", 4, 8.0},    // clipped output samples so far
    {"obj-clipsnapin", 5, 8.0},  // clipped input samples so far
    {nullptr, 0, 0.0}};

}  // namespace

const ParamSpec<Params> kParams[kNumParams] = {
    Switch(kPower, "Power", kOffOn, 1).Feeds(&Params::pwr),
    Switch(kMeter, "Meter", kMeterTexts, 1),  // chooses what the panel meters show
    Switch(kSlope, "Slope", kSlopeTexts, 0),  // the class writes the core's mode from it
    Knob(kMix, "Mix", kPercent, "%").Feeds(&Params::dwmix),
    Knob(kEmphasis, "Emphasis", kEmphasisDb, "dB").Feeds(&Params::emph),
    Knob(kPeakReduction, "Peak Reduction", kPeakKnob).Display(&FormatWhole).Feeds(&Params::peak),
    Knob(kGain, "Gain", kGainKnob).Display(&FormatWhole).Feeds(&Params::gainc),
    Switch(kStereo, "Stereo", kStereoTexts, 0).Feeds(&Params::stmode),
    Knob(kInTrim, "In Trim", kTrimDb, "dB").Feeds(&Params::intrim),
    Knob(kOutTrim, "Out Trim", kTrimDb, "dB").Feeds(&Params::outtrim),
    Switch(kLinkLR, "Link L/R", kOffOn, 1),  // the class writes the core's link from both links
    Switch(kLinkMS, "Link M/S", kOffOn, 0),
    Knob(kGainB, "Gain R/S", kGainKnob).Display(&FormatWhole).Feeds(&Params::gaincb),
    Knob(kPeakReductionB, "Peak Reduction R/S", kPeakKnob).Display(&FormatWhole).Feeds(&Params::peakb),
    Switch(kSlopeB, "Slope R/S", kSlopeTexts, 0),
    Knob(kEmphasisB, "Emphasis R/S", kEmphasisDb, "dB").Feeds(&Params::emphb),
    Knob(kInTrimB, "In Trim R/S", kTrimDb, "dB").Feeds(&Params::intrimb),
    Knob(kOutTrimB, "Out Trim R/S", kTrimDb, "dB").Feeds(&Params::outtrimb),
    Knob(kSideThreshold, "S Threshold", kEmphasisDb, "dB").Feeds(&Params::sthr),
    Knob(kScHpf, "SC HPF", kScHpfHz).Display(&FormatHz).Feeds(&Params::schpf),
};

// In the core's state order: the dump's order.
const std::array<DspParamRow<Params>, kNumDspParams> kDspParams = DspRowsInOrder(kDspParamNames, kParamMembers, kDumpOrder);

const DeviceDescriptor kDescriptor = [] {
  DeviceDescriptor d{"Lumisk", "Lumisk", "Fx|Dynamics", FourCC("Lmsk")};
  d.genParamNames = kGenParamNames.data();
  d.snapshotRoutes = kSnapshots;
  d.uiGroupNames = kUiGroupNames;
  d.uiGroupHidden = kUiGroupHidden;
  d.uiAlwaysDisabled = kUiAlwaysDisabled;
  d.uiLinkDisabled = kUiLinkDisabled;
  d.editorWidth = 1000;
  d.editorHeight = 338;
  d.stripHeight = 169;
  d.twoStrip = true;
  d.viewModeRule.linkedParam = kLinkLR;
  d.viewModeRule.linkedParamMidSide = kLinkMS;
  d.viewModeRule.midSideParam = kStereo;
  d.initialDrawScale = 1.75f;
  d.makeEditor = [](DevicePlugin& p) { return MakePanelEditor(p, &Layout); };
  d.patchJson = embedded::lumisk_patch::patch_json;
  return d;
}();

void Lumisk::CoreApplyHostValues(const double* hostValues) {
  Device<Core>::CoreApplyHostValues(hostValues);
  CoreApplyPending(kModeSlot, std::trunc(hostValues[kSlope]) + 1.0);
  CoreApplyPending(kModeBSlot, std::trunc(hostValues[kSlopeB]) + 1.0);
  CoreApplyPending(kLinkSlot, EffectiveLink(hostValues) ? 1.0 : 0.0);
}

}  // namespace qm::lumisk
