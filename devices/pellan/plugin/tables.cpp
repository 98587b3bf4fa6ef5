#include <array>

#include "devices/pellan/plugin/pellan.h"
#include "devices/pellan/ui/layout.h"
#include "embedded/pellan_patch.h"

namespace qm::pellan {
namespace {

constexpr const char* kOffOn[] = {"Off", "On"};
constexpr const char* kMeterTexts[] = {"Input", "Output", "Gain Change"};
constexpr const char* kModeTexts[] = {"ST", "DUO", "MS"};
constexpr const char* kMonitorTexts[] = {"Left", "Mono", "ST", "Right"};

// Continuous controls step by a ten-thousandth of their range.
constexpr Range kThreshold{.min = -37.79, .max = 11.76, .initial = 0, .step = 0.004955};
constexpr Range kCompression{.min = 0, .max = 100, .initial = 50, .step = 0.01};
constexpr Range kGainDb{.min = -20, .max = 20, .initial = 0, .step = 0.004};
constexpr Range kMixPercent{.min = 0, .max = 100, .initial = 100, .step = 0.01};
constexpr Range kTrimDb{.min = -18, .max = 18, .initial = 0, .step = 0.0036};

// The pending slots in name-table order, null-terminated for the frame.
constexpr auto kGenParamNames = [] {
  std::array<const char*, kNumDspParams + 1> names{};
  for (int i = 0; i < kNumDspParams; ++i)
    names[static_cast<size_t>(i)] = kDspParamNames[static_cast<size_t>(i)];
  return names;
}();

constexpr std::array<const char*, kNumUiGroups + 1> kUiGroupNames = [] {
  std::array<const char*, kNumUiGroups + 1> names{};
  for (int i = 0; i < kNumUiGroups; ++i) names[static_cast<size_t>(i)] = "";
  return names;
}();

// The needles and lamps the idle pass moves, by patch node.
constexpr SnapshotRoute kSnapshots[] = {{"obj-7", 2, 16.0},   // needle of meter 1
                                        {"obj-11", 4, 33.0},  // threshold lamp of channel 1
                                        {"obj-14", 3, 16.0},  // needle of meter 2
                                        {"obj-18", 5, 33.0},  // threshold lamp of channel 2
                                        {"obj-21", 7, 33.0},  // input clip lamp
                                        {"obj-24", 8, 33.0},  // output clip lamp
                                        {nullptr, 0, 0.0}};
constexpr SleepException kNoSleepExceptions[] = {{-1, 0.0}};

}  // namespace

void FormatDbPerSec(double value, std::string& text) {
  text = FormatFixed(value, 1) + " dB/s";
}
void FormatMs(double value, std::string& text) {
  text = FormatFixed(value, 2) + " ms";
}
void FormatFixed5(double value, std::string& text) {
  text = FormatFixed(value, 5);
}
void FormatDbu(double value, std::string& text) {
  text = FormatFixed(value, 1) + " dBu";
}

const ParamSpec<Params> kParams[kNumParams] = {
    Knob(kThresholdL, "Threshold L", kThreshold, "dB").Feeds(&Params::thrL),
    Knob(kCompressionL, "Compression L", kCompression, "%").Feeds(&Params::ratL, 0.01),
    Knob(kOutputGainL, "Output Gain L", kGainDb, "dB").Feeds(&Params::ogL),
    Knob(kInputL, "Input L", kGainDb, "dB").Feeds(&Params::igL),
    Knob(kMixL, "Mix L", kMixPercent, "%").Feeds(&Params::mixL),
    Switch(kHighPassL, "HP-SC L", kOffOn, 0).Feeds(&Params::hpL),
    Knob(kThresholdR, "Threshold R", kThreshold, "dB").Feeds(&Params::thrR),
    Knob(kCompressionR, "Compression R", kCompression, "%").Feeds(&Params::ratR, 0.01),
    Knob(kOutputGainR, "Output Gain R", kGainDb, "dB").Feeds(&Params::ogR),
    Knob(kInputR, "Input R", kGainDb, "dB").Feeds(&Params::igR),
    Knob(kMixR, "Mix R", kMixPercent, "%").Feeds(&Params::mixR),
    Switch(kHighPassR, "HP-SC R", kOffOn, 0).Feeds(&Params::hpR),
    Knob(kNoise, "Noise", {.min = 0, .max = 100, .initial = 0, .step = 0.01}).Feeds(&Params::noiseamt),
    Switch(kMeter, "Meter", kMeterTexts, 2).Feeds(&Params::metersel),
    Switch(kCompMode, "Comp Mode", kModeTexts, 0).Feeds(&Params::cmode),
    Switch(kMonitor, "Monitor", kMonitorTexts, 2).Feeds(&Params::monsel),
    Knob(kRefLevel, "Ref Level", {.min = -24, .max = -12, .initial = -16.5, .step = 0.0012}, "dB")
        .CannotAutomate()
        .Feeds(&Params::refdbfs),
    Knob(kReleaseRate, "Release Rate", {.min = 60, .max = 250, .initial = 125, .step = 0.019})
        .CannotAutomate()
        .Display(FormatDbPerSec)
        .Feeds(&Params::relrate),
    Knob(kAttackRate, "Attack Rate", {.min = 60, .max = 400, .initial = 150, .step = 0.034})
        .CannotAutomate()
        .Display(FormatDbPerSec)
        .Feeds(&Params::attrate),
    Knob(kGrAttack, "GR Attack", {.min = 0, .max = 5, .initial = 0.2, .step = 0.0005})
        .CannotAutomate()
        .Display(FormatMs)
        .Feeds(&Params::gratt),
    Knob(kKneeWidth, "Knee Width", {.min = 0, .max = 6, .initial = 0.5, .step = 0.0006}, "dB")
        .CannotAutomate()
        .Feeds(&Params::knee),
    Knob(kVcaH2, "VCA H2", {.min = 0, .max = 0.02, .initial = 0.0005, .step = 0.000002})
        .CannotAutomate()
        .Display(FormatFixed5)
        .Feeds(&Params::thd2),
    Knob(kVcaH3, "VCA H3", {.min = 0, .max = 0.02, .initial = 0.00004, .step = 0.000002})
        .CannotAutomate()
        .Display(FormatFixed5)
        .Feeds(&Params::thd3),
    Knob(kClipLevel, "Clip Level", {.min = 18, .max = 30, .initial = 26, .step = 0.0012})
        .CannotAutomate()
        .Display(FormatDbu)
        .Feeds(&Params::clipdbu),
    Knob(kInLevel, "In Level", kTrimDb, "dB").Feeds(&Params::intrim),
    Knob(kOutLevel, "Out Level", kTrimDb, "dB").Feeds(&Params::outtrim),
};

// Record order: the order of the DSP parameters in the core and of the dump.
const std::array<DspParamRow<Params>, kNumDspParams> kDspParams = [] {
  std::array<DspParamRow<Params>, kNumDspParams> rows{};
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = {kDspStateNames[i], kRecordSlots[i]};
  return rows;
}();

const DeviceDescriptor kDescriptor = [] {
  DeviceDescriptor d{"Pellan", "Pellan", "Fx|Dynamics", FourCC("Plln")};
  d.genParamNames = kGenParamNames.data();
  d.snapshotRoutes = kSnapshots;
  d.sleepExceptions = kNoSleepExceptions;
  d.uiGroupNames = kUiGroupNames.data();
  d.editorWidth = kEditorWidth;
  d.editorHeight = kEditorHeight;
  d.initialDrawScale = 1.25f;
  d.makeEditor = &MakeEditor;
  d.patchJson = embedded::pellan_patch::patch_json;
  return d;
}();

}  // namespace qm::pellan
