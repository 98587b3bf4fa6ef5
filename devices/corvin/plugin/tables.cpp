/*
 * Holds the constant tables that describe the device to the framework: the host parameters, the
 * named DSP parameters and the descriptor with its editor settings. Host parameters and DSP rows
 * meet in the members of Params: a host entry names the member it feeds, and a DSP row gives that
 * same member a text name. The descriptor points at the snapshot and panel-group tables above it
 * and supplies the function that builds the editor.
 */
#include "devices/corvin/plugin/corvin.h"
#include "devices/corvin/ui/layout.h"
#include "embedded/corvin_patch.h"
#include "framework/host/editor_panel.h"

namespace qm::corvin {
namespace {

constexpr const char* kOffOn[] = {"Off", "On"};
constexpr const char* kStereoTexts[] = {"L/R", "M/S"};
// DeriveStripSettings uses the jumper only while the ratio is 1:1; at other ratios it changes
// nothing there.
constexpr const char* kJumperTexts[] = {"True 1:1", "Steep 1:1"};
// The order is fixed by DeriveStripSettings, which reads odd positions as high-pass, 2 and 3 as
// one distortion mode, and 4 and 5 as the other.
constexpr const char* kAudioTexts[] = {"Norm", "HP", "Dist 2", "Dist 2+HP", "Dist 3", "Dist 3+HP"};
// The order follows the bits DeriveStripSettings extracts: 1 for HP, 2 for band emphasis, 4 for
// link.
constexpr const char* kDetectorTexts[] = {"Norm", "HP", "Band Emph", "HP+BE", "Link", "Link+HP", "Link+BE", "Link+HP+BE"};
// Must stay in the order of kRatios, whose rows are picked by this position.
constexpr const char* kRatioTexts[] = {"1:1", "2:1", "3:1", "4:1", "6:1", "10:1 Opto", "20:1", "Nuke"};
constexpr const char* kSideTexts[] = {"L", "R"};

// The top of 10.5 matches the clamp in DeriveStripSettings and the last of the 22 half-step points
// in the gain laws, 21 / 2 = 10.5.
constexpr Range kKnob = Span(0, 10.5, 5);
constexpr Range kPercent = Span(0, 100, 100);

// Groups run from 0 to 25, the numbers used by the lists below and by the `ui` arguments in the
// panel layout. A control with a higher number needs this count raised.
constexpr int kUiGroups = 26;
constexpr auto kUiGroupNames = UnnamedUiGroups<kUiGroups>();
// Strip 2's copies of the shared controls (image link, power, headroom, side threshold).
constexpr int kUiAlwaysDisabled[] = {19, 21, 24, 25, -1};
// Strip 2's own controls, while it follows strip 1.
constexpr int kUiLinkDisabled[] = {14, 15, 16, 17, 18, 20, 22, 23, -1};

// The entry with a null name closes the list, so new routes go before it.
constexpr SnapshotRoute kSnapshots[] = {
    {"obj-131", 2, 30.0},  // strip 1 gain reduction, dB
    {"obj-132", 3, 30.0},  // strip 2 gain reduction, dB
    {"obj-135", 4, 60.0},  // distortion indicator
    {nullptr, 0, 0.0}};

}  // namespace

// Entries stand in ParamIndex order. Each one feeds a member of Params except Slice View. The
// extern declaration in corvin.h gives this const array external linkage, which the module needs
// to refer to it.
const ParamSpec<Params> kParams[kNumParams] = {
    Switch(kStereoMode, "Stereo Mode", kStereoTexts, 0).Feeds(&Params::p_ms),
    Switch(kJumper, "1:1 Jumper", kJumperTexts, 1).Feeds(&Params::p_j11),
    Knob(kSideThreshold, "S Thresh", Span(-10, 10, 0), "dB").Feeds(&Params::p_sth),
    Knob(kMix, "Mix", kPercent, "%").Feeds(&Params::p_mix),
    Knob(kHeadroom, "Headroom", Span(4, 28, 16), "dB").Feeds(&Params::p_hr),
    Switch(kPower, "Power", kOffOn, 1).Feeds(&Params::p_power),
    Switch(kBritish, "British Mode", kOffOn, 0).Feeds(&Params::p_brit),
    Switch(kImageLink, "Image Link", kOffOn, 0).Feeds(&Params::p_ilink),
    Switch(kBypass, "Bypass", kOffOn, 0).Feeds(&Params::p_byp),
    Switch(kAudio, "Audio", kAudioTexts, 0).Feeds(&Params::p_audio),
    Switch(kDetector, "Detector", kDetectorTexts, 0).Feeds(&Params::p_det),
    Switch(kRatio, "Ratio", kRatioTexts, 4).Feeds(&Params::p_ratio),
    Knob(kOutput, "Output", kKnob).Feeds(&Params::p_out),
    Knob(kRelease, "Release", kKnob).Feeds(&Params::p_rel),
    Knob(kAttack, "Attack", kKnob).Feeds(&Params::p_atk),
    Knob(kInput, "Input", kKnob).Feeds(&Params::p_in),
    Knob(kMixR, "Mix R", kPercent, "%").Feeds(&Params::p_mix_r),
    Switch(kBritishR, "British Mode R", kOffOn, 0).Feeds(&Params::p_brit_r),
    Switch(kBypassR, "Bypass R", kOffOn, 0).Feeds(&Params::p_byp_r),
    Switch(kAudioR, "Audio R", kAudioTexts, 0).Feeds(&Params::p_audio_r),
    Switch(kDetectorR, "Detector R", kDetectorTexts, 0).Feeds(&Params::p_det_r),
    Switch(kRatioR, "Ratio R", kRatioTexts, 4).Feeds(&Params::p_ratio_r),
    Knob(kOutputR, "Output R", kKnob).Feeds(&Params::p_out_r),
    Knob(kReleaseR, "Release R", kKnob).Feeds(&Params::p_rel_r),
    Knob(kAttackR, "Attack R", kKnob).Feeds(&Params::p_atk_r),
    Knob(kInputR, "Input R", kKnob).Feeds(&Params::p_in_r),
    Switch(kSliceView, "Slice View", kSideTexts, 0).CannotAutomate(),  // which side the panel shows; no DSP
    Switch(kSliceLink, "Slice Link", kOffOn, 1).Feeds(&Params::p_lnk),
};

// Covers the same 27 members that kParams feeds, in a different order, so a row's position here is
// not a ParamIndex. A new DSP parameter needs a row here and a feeding entry above.
const DspParamRow<Params> kDspParams[kNumDspParams] = {
    {"p_in", &Params::p_in},         {"p_atk", &Params::p_atk},         {"p_rel", &Params::p_rel},
    {"p_out", &Params::p_out},       {"p_ratio", &Params::p_ratio},     {"p_det", &Params::p_det},
    {"p_audio", &Params::p_audio},   {"p_byp", &Params::p_byp},         {"p_ilink", &Params::p_ilink},
    {"p_brit", &Params::p_brit},     {"p_power", &Params::p_power},     {"p_hr", &Params::p_hr},
    {"p_mix", &Params::p_mix},       {"p_j11", &Params::p_j11},         {"p_ms", &Params::p_ms},
    {"p_sth", &Params::p_sth},       {"p_lnk", &Params::p_lnk},         {"p_in_r", &Params::p_in_r},
    {"p_atk_r", &Params::p_atk_r},   {"p_rel_r", &Params::p_rel_r},     {"p_out_r", &Params::p_out_r},
    {"p_ratio_r", &Params::p_ratio_r}, {"p_det_r", &Params::p_det_r},   {"p_audio_r", &Params::p_audio_r},
    {"p_byp_r", &Params::p_byp_r},   {"p_brit_r", &Params::p_brit_r},   {"p_mix_r", &Params::p_mix_r},
};

// Built by a lambda that is called at once, so the fields can be assigned one by one while the
// object itself stays const. The local tables it points to are constexpr with static storage, so
// they are ready before it runs and outlive its return.
const DeviceDescriptor kDescriptor = [] {
  DeviceDescriptor d{"Corvin", "Corvin", "Fx|Dynamics", FourCC("Crvn")};
  d.snapshotRoutes = kSnapshots;
  d.uiGroupNames = kUiGroupNames.data();
  d.uiAlwaysDisabled = kUiAlwaysDisabled;
  d.uiLinkDisabled = kUiLinkDisabled;
  // These sizes repeat the coordinates in the panel layout: two strips of 169 make the height of
  // 338. Change them together with the layout's rectangles.
  d.editorWidth = 1456;
  d.editorHeight = 338;
  d.stripHeight = 169;
  d.twoStrip = true;
  // The rule takes ParamIndex values, not Params members, so it refers to the host parameters.
  d.viewModeRule.linkedParam = kSliceLink;
  d.viewModeRule.midSideParam = kStereoMode;
  d.makeEditor = [](DevicePlugin& p) { return MakePanelEditor(p, &Layout); };
  d.patchJson = embedded::corvin_patch::patch_json;
  return d;
}();

}  // namespace qm::corvin
