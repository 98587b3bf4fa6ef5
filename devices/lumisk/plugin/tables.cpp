#include <cmath>
#include <cstdio>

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

constexpr Range kPercent{.min = 0, .max = 100, .initial = 100, .step = 0.01};
constexpr Range kEmphasisDb{.min = -10, .max = 10, .initial = 0, .step = 0.002};
constexpr Range kTrimDb{.min = -18, .max = 18, .initial = 0, .step = 0.0036};
// The two big knobs step by whole numbers in the host's view but are never snapped to them.
constexpr Range kPeakKnob{.min = 0, .max = 100, .initial = 50, .step = 1};
constexpr Range kGainKnob{.min = 0, .max = 100, .initial = 20, .step = 1};
constexpr Range kScHpfHz{.min = 20, .max = 500, .initial = 20, .step = 0.048};

// Name-table slots that the class writes itself.
constexpr int kLinkSlot = 0, kModeSlot = 4, kModeBSlot = 13;

// The name table as the pending slots see it, null-ended.
constexpr const char* kGenParamNames[kNumDspParams + 1] = {
    kDspParamNames[0],  kDspParamNames[1],  kDspParamNames[2],  kDspParamNames[3],  kDspParamNames[4],
    kDspParamNames[5],  kDspParamNames[6],  kDspParamNames[7],  kDspParamNames[8],  kDspParamNames[9],
    kDspParamNames[10], kDspParamNames[11], kDspParamNames[12], kDspParamNames[13], kDspParamNames[14],
    kDspParamNames[15], kDspParamNames[16], kDspParamNames[17], kDspParamNames[18], nullptr};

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

constexpr DspParamRow<Params> Row(int slot) { return {kDspParamNames[slot], kParamMembers[slot]}; }

}  // namespace

void FormatInt(double value, std::string& text) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%ld", std::lround(value));
  text = buffer;
}

void FormatHz(double value, std::string& text) {
  char buffer[32];
  if (value >= 1000.0)
    std::snprintf(buffer, sizeof buffer, "%.2f kHz", value * 0.001);
  else
    std::snprintf(buffer, sizeof buffer, "%.1f Hz", value);
  text = buffer;
}

const ParamSpec<Params> kParams[kNumParams] = {
    Switch(kPower, "Power", kOffOn, 1).Feeds(&Params::pwr),
    Switch(kMeter, "Meter", kMeterTexts, 1),  // chooses what the panel meters show
    Switch(kSlope, "Slope", kSlopeTexts, 0),  // the class writes the core's mode from it
    Knob(kMix, "Mix", kPercent, "%").Feeds(&Params::dwmix),
    Knob(kEmphasis, "Emphasis", kEmphasisDb, "dB").Feeds(&Params::emph),
    Knob(kPeakReduction, "Peak Reduction", kPeakKnob).Display(&FormatInt).Feeds(&Params::peak),
    Knob(kGain, "Gain", kGainKnob).Display(&FormatInt).Feeds(&Params::gainc),
    Switch(kStereo, "Stereo", kStereoTexts, 0).Feeds(&Params::stmode),
    Knob(kInTrim, "In Trim", kTrimDb, "dB").Feeds(&Params::intrim),
    Knob(kOutTrim, "Out Trim", kTrimDb, "dB").Feeds(&Params::outtrim),
    Switch(kLinkLR, "Link L/R", kOffOn, 1),  // the class writes the core's link from both links
    Switch(kLinkMS, "Link M/S", kOffOn, 0),
    Knob(kGainB, "Gain R/S", kGainKnob).Display(&FormatInt).Feeds(&Params::gaincb),
    Knob(kPeakReductionB, "Peak Reduction R/S", kPeakKnob).Display(&FormatInt).Feeds(&Params::peakb),
    Switch(kSlopeB, "Slope R/S", kSlopeTexts, 0),
    Knob(kEmphasisB, "Emphasis R/S", kEmphasisDb, "dB").Feeds(&Params::emphb),
    Knob(kInTrimB, "In Trim R/S", kTrimDb, "dB").Feeds(&Params::intrimb),
    Knob(kOutTrimB, "Out Trim R/S", kTrimDb, "dB").Feeds(&Params::outtrimb),
    Knob(kSideThreshold, "S Threshold", kEmphasisDb, "dB").Feeds(&Params::sthr),
    Knob(kScHpf, "SC HPF", kScHpfHz).Display(&FormatHz).Feeds(&Params::schpf),
};

// In the core's state order: the dump's order.
const DspParamRow<Params> kDspParams[kNumDspParams] = {
    Row(kDumpOrder[0]),  Row(kDumpOrder[1]),  Row(kDumpOrder[2]),  Row(kDumpOrder[3]),  Row(kDumpOrder[4]),
    Row(kDumpOrder[5]),  Row(kDumpOrder[6]),  Row(kDumpOrder[7]),  Row(kDumpOrder[8]),  Row(kDumpOrder[9]),
    Row(kDumpOrder[10]), Row(kDumpOrder[11]), Row(kDumpOrder[12]), Row(kDumpOrder[13]), Row(kDumpOrder[14]),
    Row(kDumpOrder[15]), Row(kDumpOrder[16]), Row(kDumpOrder[17]), Row(kDumpOrder[18]),
};

const DeviceDescriptor kDescriptor = [] {
  DeviceDescriptor d{"Lumisk", "Lumisk", "Fx|Dynamics", FourCC("Lmsk")};
  d.genParamNames = kGenParamNames;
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
