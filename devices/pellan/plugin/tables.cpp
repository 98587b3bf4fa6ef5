/*
 * Holds the constant tables that tie the host's parameters to the DSP core's fields and describe
 * the device to the framework. A host value passes through its row of the parameter table, which
 * may scale it, into a member of Params. A second table pairs DSP names with their fields in
 * record order, and the descriptor gathers the names, display routes, editor and patch. Position
 * carries meaning in these tables, so rows and texts must keep the order of the enum, codes and
 * name arrays they match.
 */
#include <array>

#include "devices/pellan/plugin/pellan.h"
#include "devices/pellan/ui/layout.h"
#include "embedded/pellan_patch.h"

namespace qm::pellan {
namespace {

// A text's position is the value its switch stands for; the side-chain high-pass is on above 0.5,
// so On has to stay second.
constexpr const char* kOffOn[] = {"Off", "On"};
constexpr const char* kMeterTexts[] = {"Input", "Output", "Gain Change"};
constexpr const char* kModeTexts[] = {"ST", "DUO", "MS"};
// Follows the codes of monsel, where stereo is 2; in the mode texts ST is 0 and means linked
// channels.
constexpr const char* kMonitorTexts[] = {"Left", "Mono", "ST", "Right"};

// The threshold's step is its ten-thousandth rounded to the printed figure.
constexpr Range kThreshold{.min = -37.79, .max = 11.76, .initial = 0, .step = 0.004955};
constexpr Range kCompression = Span(0, 100, 50);
constexpr Range kGainDb = Span(-20, 20, 0);
constexpr Range kMixPercent = Span(0, 100, 100);
constexpr Range kTrimDb = Span(-18, 18, 0);

// The pending slots in name-table order, null-terminated for the frame.
constexpr auto kGenParamNames = NullTerminated(kDspParamNames);

constexpr auto kUiGroupNames = UnnamedUiGroups<kNumUiGroups>();
// The extra entry is the closing null, so 27 names make 28. The expected count comes from the
// record-order names, so the two name tables must have equal length; their order is not compared
// here.
static_assert(kGenParamNames.size() == kNumDspParams + 1);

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
// Five decimals keep small distortion settings readable: the initial VCA H3 of 0.00004 would show
// as zero with two.
void FormatFixed5(double value, std::string& text) {
  text = FormatFixed(value, 5);
}
void FormatDbu(double value, std::string& text) {
  text = FormatFixed(value, 1) + " dBu";
}

// Rows stand in ParamIndex order. Their initial values, once scaled, equal the defaults in Params,
// so change both together: compression starts at 50, and 50 * 0.01 gives the 0.5 of ratL. The 26
// rows feed 26 of the 27 DSP fields; `active` has no row.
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
    Knob(kNoise, "Noise", Span(0, 100, 0)).Feeds(&Params::noiseamt),
    Switch(kMeter, "Meter", kMeterTexts, 2).Feeds(&Params::metersel),
    Switch(kCompMode, "Comp Mode", kModeTexts, 0).Feeds(&Params::cmode),
    Switch(kMonitor, "Monitor", kMonitorTexts, 2).Feeds(&Params::monsel),
    Knob(kRefLevel, "Ref Level", Span(-24, -12, -16.5), "dB")
        .CannotAutomate()
        .Feeds(&Params::refdbfs),
    Knob(kReleaseRate, "Release Rate", Span(60, 250, 125))
        .CannotAutomate()
        .Display(FormatDbPerSec)
        .Feeds(&Params::relrate),
    Knob(kAttackRate, "Attack Rate", Span(60, 400, 150))
        .CannotAutomate()
        .Display(FormatDbPerSec)
        .Feeds(&Params::attrate),
    Knob(kGrAttack, "GR Attack", Span(0, 5, 0.2))
        .CannotAutomate()
        .Display(FormatMs)
        .Feeds(&Params::gratt),
    Knob(kKneeWidth, "Knee Width", Span(0, 6, 0.5), "dB")
        .CannotAutomate()
        .Feeds(&Params::knee),
    Knob(kVcaH2, "VCA H2", Span(0, 0.02, 0.0005))
        .CannotAutomate()
        .Display(FormatFixed5)
        .Feeds(&Params::thd2),
    Knob(kVcaH3, "VCA H3", Span(0, 0.02, 0.00004))
        .CannotAutomate()
        .Display(FormatFixed5)
        .Feeds(&Params::thd3),
    Knob(kClipLevel, "Clip Level", Span(18, 30, 26))
        .CannotAutomate()
        .Display(FormatDbu)
        .Feeds(&Params::clipdbu),
    Knob(kInLevel, "In Level", kTrimDb, "dB").Feeds(&Params::intrim),
    Knob(kOutLevel, "Out Level", kTrimDb, "dB").Feeds(&Params::outtrim),
};

// Record order: the order of the DSP parameters in the core and of the dump.
const std::array<DspParamRow<Params>, kNumDspParams> kDspParams = [] {
  std::array<DspParamRow<Params>, kNumDspParams> rows{};
  // Name and field are paired by position alone, so both arrays must list the parameters in the
  // same order; a swap in one would attach a name to another field and still compile.
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = {kDspStateNames[i], kRecordSlots[i]};
  return rows;
}();

// The descriptor is returned by value, while the tables it refers to have static storage and so
// outlive the local d.
const DeviceDescriptor kDescriptor = [] {
  DeviceDescriptor d{"Pellan", "Pellan", "Fx|Dynamics", FourCC("Plln")};
  // These names are in name-table order, with `active` at 0, whereas kDspParams has it at 16; an
  // index into one does not fit the other.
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
