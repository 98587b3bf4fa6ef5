#pragma once
// The editor side of a device plug-in, as the shared plug-in object sees it: the view it hands
// the host and the panel work of the runtime and the idle pass. The editor's own files implement
// it; a device names its maker in DeviceDescriptor::makeEditor. UI thread only.

#include <string_view>

#include "platform/vst3/interfaces.h"

namespace qm {

class DeviceEditor {
 public:
  virtual ~DeviceEditor() = default;

  // The view the host asked for under the name "editor", with one reference for the host.
  virtual vst3::IPlugView* CreateView() = 0;

  // Idle pass: the tasks of every panel control's script, then the view-mode refresh of an
  // open editor.
  virtual void TickPanelScripts() {}
  virtual void RefreshView() {}

  // Runtime natives.
  virtual void CallPanelFunction(int ui, std::string_view function, std::string_view argsJson) {
    (void)ui, (void)function, (void)argsJson;
  }
  virtual void ShowUiGroup(std::string_view name, bool visible) { (void)name, (void)visible; }
  // True while panel controls are there to be called.
  virtual bool HasPanelControls() const { return false; }
  virtual bool ParamBatchActive() const { return false; }
  virtual bool TouchBatchParam(int index) { return (void)index, false; }
};

}  // namespace qm
