#pragma once
// A small two-strip device with a panel, for the editor's tests and the editor tool: a gain knob
// per strip over the small test core, a link switch that folds the second strip away and a
// stereo-mode switch that relabels the strip badges.

#include "framework/host/device_plugin.h"
#include "tests/framework/host/tinydevice/tiny_core.h"

namespace qm::panel {

enum ParamIndex { kGain, kGain2, kLink, kMidSide, kNumParams };
// UI groups: the first strip's knob, the second strip's knob (disabled while linked) and one
// group disabled always.
enum Ui { kUiGain, kUiGain2, kUiSpare, kNumUi };

inline constexpr int kWidth = 400, kHeight = 200, kStrip = 100;

extern const DeviceDescriptor kDescriptor;
extern const ParamSpec<tiny::Params> kParams[kNumParams];
extern const DspParamRow<tiny::Params> kDspParams[1];

using PanelDevice = Device<tiny::Core>;

}  // namespace qm::panel
