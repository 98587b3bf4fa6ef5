/*
 * Tells the host what the device offers: parameter rows with their ranges, defaults and texts, two
 * display formatters, and a descriptor that gathers the name tables, snapshot routes, patch and
 * editor. A row's Feeds names the Params member that its host value drives. The calibration choice
 * has no such member and goes through CoreApplyHostValues instead. The descriptor keeps pointers
 * to tables at namespace scope, which last until the program ends.
 */
#include <array>
#include <cstdio>
#include <string_view>

#include "devices/doriel/plugin/doriel.h"
#include "devices/doriel/ui/layout.h"
#include "embedded/doriel_patch.h"
#include "framework/host/editor_panel.h"

namespace qm::doriel {
namespace {

// The Switch rows in kParams give their default as a position in these lists, counted from 0: 3 in
// kAttackTexts is 1 ms and 2 in kThrustTexts is Loud. Reordering a list therefore moves the
// default and changes what each stored position means. The button and knob argument lists in
// layout.cpp follow the same positions and have to change with it.
constexpr const char* kOffOn[] = {"Off", "On"};
constexpr const char* kStereoTexts[] = {"L/R", "M/S"};
constexpr const char* kOutputStageTexts[] = {"Std", "+32 dBu"};
// The entries rise by 2 dBu from 12, so the default position 4 reads +20 dBu. The position is not
// the level, which is why the class converts it with CalibrationDbu.
constexpr const char* kCalibrationTexts[] = {"+12 dBu", "+14 dBu", "+16 dBu", "+18 dBu",
                                             "+20 dBu", "+22 dBu", "+24 dBu"};
constexpr const char* kMeterTexts[] = {"GR", "Out", "In"};
constexpr const char* kBlendTexts[] = {"100%", "X", "||"};
constexpr const char* kGainModeTexts[] = {"Auto", "Manual"};
constexpr const char* kCompInTexts[] = {"Out", "In"};
constexpr const char* kShapeTexts[] = {"Flat", "HP", "LP", "BP"};
constexpr const char* kLinkTexts[] = {"IND", "50%", "60%", "70%", "80%", "90%", "100%"};
constexpr const char* kTypeTexts[] = {"New", "Old"};
constexpr const char* kThrustTexts[] = {"Norm", "Med", "Loud"};
constexpr const char* kKneeTexts[] = {"Hard", "Med", "Soft"};
constexpr const char* kReleaseTexts[] = {".05 s", ".1 s", ".2 s", ".5 s", "1 s", "2 s", "Variable"};
constexpr const char* kRatioTexts[] = {"1.5:1", "2:1", "3:1", "4:1", "6:1", "10:1", "INF:1"};
constexpr const char* kAttackTexts[] = {".03 ms", ".1 ms", ".3 ms", "1 ms", "3 ms", "10 ms", "30 ms"};

constexpr auto kUiGroupNames = UnnamedUiGroups<kNumUi>();

// The needles and the lamp, to the meter and lamp nodes of the patch.
constexpr SnapshotRoute kSnapshots[] = {
    {"obj-120", kNeedleLeft, 5.0}, {"obj-122", kNeedleRight, 5.0}, {"obj-124", kLamp, 30.0}, {nullptr, 0, 0.0}};

// Until audio first runs, the needles rest where the core starts them: at 0 dB of reduction.
constexpr double kMonitorStart[Core::kNumOutputs] = {0.0, 0.0, 1.4125, 1.4125, 0.0};

// The name table as the frame reads it, null-terminated.
constexpr auto kGenParamNames = NullTerminated(kDspParamNames);

// Finds a name's position in kDspParamNames by linear search and gives the first match, or -1 if
// there is none. Taking a string_view makes the test compare characters rather than addresses.
constexpr int SlotOf(std::string_view name) {
  for (int i = 0; i < kNumDspParams; ++i)
    if (name == kDspParamNames[i]) return i;
  return -1;
}
// Both this lookup and the check below run at compile time. If p_cal is renamed or dropped from
// the name table, the build stops instead of the calibration going to slot -1.
constexpr int kCalibrationSlot = SlotOf("p_cal");
static_assert(kCalibrationSlot >= 0);

}  // namespace

// Takes milliseconds and switches to seconds from 1000 up: 500 gives "500.0 ms", while 1500 is
// scaled to 1.5 and gives "1.50 s". The knob using it spans 50 to 3000, so the text fits the
// buffer with room to spare.
void FormatReleaseTime(double value, std::string& text) {
  char buffer[32];
  if (value < 1000.0)
    std::snprintf(buffer, sizeof buffer, "%.1f ms", value);
  else
    std::snprintf(buffer, sizeof buffer, "%.2f s", value * 0.001);
  text = buffer;
}

// Shows one decimal and no plus sign: 10 gives "10.0 dBu" and -20 gives "-20.0 dBu".
void FormatDbu(double value, std::string& text) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.1f dBu", value);
  text = buffer;
}

const ParamSpec<Params> kParams[kNumParams] = {
    Knob(kSideThresh, "Side Thresh", Span(-10, 10, 0), "dB").Feeds(&Params::p_sth),
    Switch(kStereoMode, "Stereo Mode", kStereoTexts, 0).Feeds(&Params::p_ms),
    Switch(kOutputStage, "Output Stage", kOutputStageTexts, 0).Feeds(&Params::p_xfmr),
    Switch(kAnalog, "Analog", kOffOn, 1).Feeds(&Params::p_analog),
    Switch(kCalibration, "Calibration", kCalibrationTexts, 4),  // converted by the class
    Knob(kTilt, "L/R Tilt", Span(-2, 2, 0), "dB").Feeds(&Params::p_tilt),
    Switch(kMeter, "Meter", kMeterTexts, 0).Feeds(&Params::p_meter),
    Knob(kMix, "Mix", Span(0, 100, 100), "%").Feeds(&Params::p_mix),
    Switch(kBlend, "Blend", kBlendTexts, 0).Feeds(&Params::p_blend),
    Knob(kMakeupGain, "Make-up Gain", Span(0, 24, 0), "dB").Feeds(&Params::p_gain),
    Switch(kGainMode, "Gain Mode", kGainModeTexts, 1).Feeds(&Params::p_man),
    Switch(kBypass, "Bypass", kOffOn, 0).Feeds(&Params::p_byp),
    Switch(kCompIn, "Comp In", kCompInTexts, 1).Feeds(&Params::p_in),
    Switch(kLinkShape, "Link Shape", kShapeTexts, 0).Feeds(&Params::p_shape),
    Switch(kLink, "L/R Link", kLinkTexts, 6).Feeds(&Params::p_link),
    Switch(kType, "Type", kTypeTexts, 0).Feeds(&Params::p_type),
    Switch(kThrust, "Thrust", kThrustTexts, 2).Feeds(&Params::p_thrust),
    Switch(kKnee, "Knee", kKneeTexts, 0).Feeds(&Params::p_knee),
    Knob(kVariableRelease, "Variable Release", Span(50, 3000, 500)).Display(FormatReleaseTime).Feeds(&Params::p_relvar),
    Switch(kRelease, "Release", kReleaseTexts, 3).Feeds(&Params::p_release),
    Switch(kRatio, "Ratio", kRatioTexts, 3).Feeds(&Params::p_ratio),
    Switch(kAttack, "Attack", kAttackTexts, 3).Feeds(&Params::p_attack),
    Knob(kThreshold, "Threshold", Span(-20, 10, 10)).Display(FormatDbu).Feeds(&Params::p_thresh),
    Knob(kSideLevel, "Side Level", Span(-60, 12, 0), "dB").Feeds(&Params::p_slev),
    Knob(kMidLevel, "Mid Level", Span(-60, 12, 0), "dB").Feeds(&Params::p_mlev),
};

// In record order: the dump's order.
const std::array<DspParamRow<Params>, kNumDspParams> kDspParams = DspRowsInOrder(kDspParamNames, kDspParamMembers, kDumpOrder);

// The lambda runs once during initialization, so the fields can be set one by one while the
// finished descriptor stays const.
const DeviceDescriptor kDescriptor = [] {
  DeviceDescriptor d{"Doriel", "Doriel", "Fx|Dynamics", FourCC("Dorl")};
  d.genParamNames = kGenParamNames.data();
  d.snapshotRoutes = kSnapshots;
  d.monitorStartValues = kMonitorStart;
  d.uiGroupNames = kUiGroupNames.data();
  // Width and height match the plate's rectangle in layout.cpp, 1830 by 169. The control positions
  // there are absolute, so a new size has to be carried through both places.
  d.editorWidth = 1830;
  d.editorHeight = 169;
  d.initialDrawScale = 1.0f;
  d.makeEditor = [](DevicePlugin& p) { return MakePanelEditor(p, &Layout); };
  d.patchJson = embedded::doriel_patch::patch_json;
  return d;
}();

// Two numberings meet here: hostValues is indexed by parameter id, while kCalibrationSlot is a
// position in the core's name table. They must not be swapped.
void Doriel::CoreApplyHostValues(const double* hostValues) {
  // The class qualifier matters: without it this call would name the override itself and recurse
  // without end.
  Device<Core>::CoreApplyHostValues(hostValues);
  CoreApplyPending(kCalibrationSlot, CalibrationDbu(hostValues[kCalibration]));
}

}  // namespace qm::doriel
