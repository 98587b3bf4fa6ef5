#pragma once
// What the message runtime needs from the plug-in around it. The device plug-in implements it;
// tests use a fake. Every call comes on the UI thread unless said otherwise.

#include <cstdint>
#include <string_view>

namespace qm {

class RuntimeHost {
 public:
  virtual ~RuntimeHost() = default;

  // Host parameters, by index 0 .. ParamCount() - 1, in plain (not normalised) units.
  virtual int ParamCount() const = 0;
  virtual double ParamValue(int index) const = 0;
  // Before the runtime is ready: take the value, constrained to the parameter's range and step,
  // without telling the host.
  virtual void SetParamSilently(int index, double value) = 0;
  // One host edit: begin, value (normalised by the parameter's own conversion), end.
  virtual void BeginParamEdit(int index) = 0;
  virtual void SendParamValue(int index, double value) = 0;
  virtual void EndParamEdit(int index) = 0;

  // A mouse gesture on a panel control is in progress.
  virtual bool ParamBatchActive() const = 0;
  // Records that the gesture touched the parameter; true on the first touch in this gesture,
  // when the caller sends the begin-edit. The end-edits follow at mouse-up.
  virtual bool TouchBatchParam(int index) = 0;

  // Stores a DSP parameter value for the audio thread: the value first, then its flag.
  virtual void SetPendingDspValue(int slot, double value) = 0;

  // Calls a function of every panel control of a ui index (none while the editor is closed).
  virtual void CallPanelFunction(int ui, std::string_view function, std::string_view argsJson) = 0;
  // False while no panel is open, so that calls to it need not be prepared.
  virtual bool PanelOpen() const { return true; }
  // Shows or hides the controls of every UI group of that (non-empty) name.
  virtual void ShowUiGroup(std::string_view name, bool visible) = 0;

  // Counts state restores: raised by one (any thread) before a restore writes parameter values
  // and by one again after it has written them all, so it is odd while a restore is running.
  virtual std::uint64_t RestoreCount() const = 0;

  // Last sample of a DSP output, as the audio thread published it.
  virtual double MonitorValue(int output) const = 0;
  // A DSP parameter of the core, by dump-table position, read without racing the audio thread.
  virtual double DspParamForDump(int index) const = 0;

  // Idle-pass steps that belong to the panel: the tasks of every panel control's script, and
  // the view-mode refresh of an open editor.
  virtual void TickPanelScripts() {}
  virtual void RefreshEditorView() {}
};

}  // namespace qm
