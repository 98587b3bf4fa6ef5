/*
 * Builds the constant tables that describe the device to the framework: host parameters, DSP
 * parameters, and a descriptor with the editor's size, its layout function and the patch text. The
 * parameter tables are expanded from index sequences, so a row's place is its parameter index and
 * the order of the enums must hold. The section names stand above the parameter table because both
 * are filled at start-up, in the order written here.
 */
#include <array>
#include <cstdio>

#include "devices/tessaly/plugin/tessaly.h"
#include "devices/tessaly/ui/layout.h"
#include "embedded/tessaly_patch.h"
#include "framework/host/editor_panel.h"

namespace qm::tessaly {

void FormatDb(double value, std::string& text) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f dB", value);
  text = buffer;
}

namespace {

constexpr const char* kOffOn[] = {"Off", "On"};
constexpr const char* kStepsFree[] = {"Steps", "Free"};
constexpr const char* kOutIn[] = {"Out", "In"};
constexpr const char* kPrePost[] = {"Pre", "Post"};
constexpr const char* kRatios[] = {"1.5:1", "2:1", "3:1", "4:1", "5:1", "10:1", "20:1"};
constexpr const char* kModes[] = {"MN", "ST", "MS"};
constexpr const char* kHqTexts[] = {"Off", "2x", "4x"};


// One section's controls under a name prefix, at the indexes of section a plus `offset`.
struct SectionNames {
  // These strings own the text whose c_str() goes into the parameter rows, so they must not change
  // once built; the const array below keeps them for the whole run.
  std::array<std::string, kSectionParamCount> names;
  SectionNames(const char* prefix) {
    // Listed in SectionParam order, since a control's enum value picks its name.
    constexpr const char* kNames[kSectionParamCount] = {
        "Thresh", "Make-up", "Auto Gain", "Attack", "Atk Mod",  "Release", "Rel Mod",
        "Ratio",  "Mix",     "Comp In",   "SC HPF", "SC Freq", "SC Gain", "SC LPF",
        "SC Listen", "Saturation", "Sat Position", "Sat Mix", "Odd", "Even", "Tone"};
    for (int i = 0; i < kSectionParamCount; ++i) names[static_cast<size_t>(i)] = std::string(prefix) + kNames[i];
  }
};
const SectionNames kSectionNames[2] = {SectionNames("L/M "), SectionNames("R/S ")};

// Section 1 with kRatio (7) gives index 1 * 21 + 7 = 28 and the name "R/S Ratio". For the knobs,
// the third Span number is also the initial value in the panel's arguments in layout.cpp (10 for
// Thresh, 2500 for SC Freq), so the two change together.
ParamRow SectionRow(int section, int control) {
  const int i = section * kSectionParamCount + control;
  const char* name = kSectionNames[section].names[static_cast<size_t>(control)].c_str();
  switch (control) {
    case kThresh: return Knob(i, name, Span(-20, 20, 10)).Display(FormatDb);
    case kMakeUp: return Knob(i, name, Span(-20, 20, 0)).Display(FormatDb);
    case kAutoGain: return Switch(i, name, kOffOn, 1);
    case kAttack: return Knob(i, name, Span(0, 5, 3));
    case kAtkMod: return Switch(i, name, kStepsFree, 0);
    case kRelease: return Knob(i, name, Span(0, 5, 1));
    case kRelMod: return Switch(i, name, kStepsFree, 0);
    case kRatio: return Switch(i, name, kRatios, 3);
    case kMix: return Knob(i, name, Span(0, 100, 100), "%");
    case kCompIn: return Switch(i, name, kOutIn, 1);
    case kScHpf: return Knob(i, name, Span(10, 500, 10)).Display(FormatHz);
    case kScFreq: return Knob(i, name, Span(150, 5000, 2500)).Display(FormatHz);
    case kScGain: return Knob(i, name, Span(-12, 12, 0), "dB");
    case kScLpf: return Knob(i, name, Span(1000, 20000, 20000)).Display(FormatHz);
    case kScListen: return Switch(i, name, kOffOn, 0);
    case kSaturation: return Switch(i, name, kOffOn, 0);
    case kSatPosition: return Switch(i, name, kPrePost, 1);
    case kSatMix: return Knob(i, name, Span(0, 100, 100), "%");
    case kOdd: return Knob(i, name, Span(0, 100, 50), "%");
    case kEven: return Knob(i, name, Span(0, 100, 0), "%");
    default: return Knob(i, name, Span(-10, 10, 0));  // Tone
  }
}

// Takes the full parameter index, 42 to 52, not one counted from kMode.
ParamRow SharedRow(int i) {
  switch (i) {
    case kMode: return Switch(i, "Mode", kModes, 1);
    case kBalance: return Knob(i, "M/S Balance", Span(-100, 100, 0));
    case kWidth: return Knob(i, "Width", Span(0, 150, 100), "%");
    case kHeadroom: return Knob(i, "Headroom", Span(-12, 12, 0), "dB");
    case kInput: return Knob(i, "Input", Span(-20, 20, 0), "dB");
    case kOutput: return Knob(i, "Output", Span(-20, 20, 0), "dB");
    case kInOutLink: return Switch(i, "In/Out Link", kOffOn, 1);
    case kHq: return Switch(i, "HQ", kHqTexts, 0);
    case kBypass: return Switch(i, "Bypass", kOffOn, 0);
    case kLink: return Switch(i, "Link", kOffOn, 1);
    default: return Switch(i, "Advanced", kOffOn, 1);
  }
}

// Parameter i feeds DSP parameter i unchanged; "Link" and "Advanced" live in the patch alone.
ParamSpec<Params> Row(int i) {
  // Index 30 splits into 30 / 21 = 1 and 30 % 21 = 9, which is "R/S Comp In"; from 42 up the index
  // goes to SharedRow.
  const ParamRow row = i < kMode ? SectionRow(i / kSectionParamCount, i % kSectionParamCount) : SharedRow(i);
  // kNumDspParams is kBypass + 1 = 51, so this test works only while the two patch-only parameters
  // come last in the enum.
  if (i < kNumDspParams) return row.Feeds(kParamMembers[i]);
  return row;
}

template <size_t... I>
std::array<ParamSpec<Params>, sizeof...(I)> MakeParams(std::index_sequence<I...>) {
  return {Row(static_cast<int>(I))...};
}
template <size_t... I>
constexpr std::array<DspParamRow<Params>, sizeof...(I)> MakeDspParams(std::index_sequence<I...>) {
  return {DspParamRow<Params>{kDspParamNames[I], kParamMembers[I]}...};
}

// The core's sleep exceptions, as the shared sleep reads them.
template <size_t... I>
constexpr std::array<qm::SleepException, sizeof...(I)> MakeSleepExceptions(std::index_sequence<I...>) {
  return {qm::SleepException{kSleepExceptions[I].index, kSleepExceptions[I].threshold}...};
}
constexpr auto kSleepRows = MakeSleepExceptions(std::make_index_sequence<std::size(kSleepExceptions)>());
// The descriptor gets a bare pointer to these rows, without a count, so the list ends in a row
// with index -1. A row added behind that one stops the build here.
static_assert(kSleepRows.back().index == -1);

// The gain-reduction needles of the two sections, on every idle pass.
constexpr SnapshotRoute kSnapshots[] = {{"obj-329", 2, 5.0}, {"obj-331", 3, 5.0}, {nullptr, 0, 0.0}};

// 58 UI groups, one control each, none named: nothing in the patch hides one.
constexpr auto kUiGroupNames = UnnamedUiGroups<kNumUi>();

}  // namespace

const std::array<ParamSpec<Params>, kNumParams> kParams = MakeParams(std::make_index_sequence<kNumParams>());
const std::array<DspParamRow<Params>, kNumDspParams> kDspParams = MakeDspParams(std::make_index_sequence<kNumDspParams>());

// Filled once by a lambda called on the spot. The route, sleep and group tables have static
// storage, so the pointers to them hold for the whole run.
const DeviceDescriptor kDescriptor = [] {
  DeviceDescriptor d{"Tessaly Bus Compressor", "Tessaly Bus Compressor", "Fx|Dynamics", FourCC("Tsly")};
  d.genParamNames = nullptr;  // the DSP state order: slot i is DSP parameter i
  d.snapshotRoutes = kSnapshots;
  d.sleepExceptions = kSleepRows.data();
  d.uiGroupNames = kUiGroupNames.data();
  // Width and height repeat the 560 x 720 that layout.cpp uses for the plate and the backgrounds.
  d.editorWidth = 560;
  d.editorHeight = 720;
  d.makeEditor = [](DevicePlugin& p) { return MakePanelEditor(p, &Layout); };
  d.patchJson = embedded::tessaly_patch::patch_json;
  return d;
}();

}  // namespace qm::tessaly
