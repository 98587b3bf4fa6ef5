/*
 * Holds the tables that describe the small test device: its descriptor, the user parameters with
 * the Params fields they feed, and the core's fields by name. p_trim has a name row but no user
 * parameter.
 */
#include "tests/framework/host/tinydevice/tiny_device.h"

namespace qm::tiny {

namespace {
constexpr const char* kModeTexts[] = {"Clean", "Inverted"};
constexpr const char* kViewTexts[] = {"L", "R"};
// The patch sends "p_trim" and a name the core does not have.
constexpr const char* kGenParamNames[] = {"p_trim", "p_gain", "p_mode", "p_none", nullptr};
// The null name ends the list, as nullptr ends the names above and index -1 the exceptions below,
// which therefore lists none.
constexpr SnapshotRoute kSnapshots[] = {{"obj-1", 2, 30.0}, {nullptr, 0, 0.0}};
constexpr SleepException kSleepExceptions[] = {{-1, 0.0}};
}  // namespace

const DeviceDescriptor kDescriptor = [] {
  DeviceDescriptor d{"Tiny", "Tiny Test Device", "Fx|Dynamics", FourCC("Tiny")};
  d.genParamNames = kGenParamNames;
  d.snapshotRoutes = kSnapshots;
  d.sleepExceptions = kSleepExceptions;
  d.editorWidth = 300;
  d.editorHeight = 200;
  return d;
}();

// View feeds no field, so the core does not see it. Gain steps from -24 reach 0 after 5000 steps,
// and its initial 0.0012 lies a quarter step above that.
const ParamSpec<Params> kParams[kNumParams] = {
    Knob(kGain, "Gain", {.min = -24, .max = 24, .initial = 0.0012, .step = 0.0048}, "dB").Feeds(&Params::p_gain),
    Switch(kMode, "Mode", kModeTexts, 0).Feeds(&Params::p_mode),
    Switch(kView, "View", kViewTexts, 1).CannotAutomate(),
};

const DspParamRow<Params> kDspParams[3] = {
    {"p_gain", &Params::p_gain},
    {"p_mode", &Params::p_mode},
    {"p_trim", &Params::p_trim},
};

}  // namespace qm::tiny
