#pragma once
// Test support for anything that plays a patch: a host that records what the runtime asks of
// it, a log of every script error (also those the runtime swallows), and a patch booted in a
// real heap. Device tests use it to check that their patch loads whole and never throws.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/host/idle_pass.h"
#include "framework/host/runtime_bridge.h"
#include "framework/host/runtime_host.h"

namespace qm::testing {

// Shortest text that reads back as the same double ("0.5", "3", "-1e+300").
std::string NumberText(double value);

// Collects every script error of every heap while it exists.
class ScriptErrorLog {
 public:
  ScriptErrorLog();
  ~ScriptErrorLog();
  const std::vector<std::string>& Errors() const;
  void Clear();
};

struct FakeParam {
  double min = 0.0;
  double max = 1.0;
  double init = 0.0;
  bool whole = false;  // stepped: values round to whole numbers
};

// Records each request as one line of text, in order:
//   "silent 3 0.5", "begin 3", "value 3 0.5", "end 3", "dsp 2 0.5", "ui 5 msg_float [0.5]",
//   "show ~B:gain 1". Parameter values are constrained as a real parameter would be.
class FakeRuntimeHost : public RuntimeHost {
 public:
  explicit FakeRuntimeHost(std::vector<FakeParam> params);

  // The host side of the world.
  void SetFromHost(int index, double value);  // automation: no edit is recorded
  // A whole state restore: counts as one, writes every value (missing ones get their init).
  void Restore(const std::vector<double>& values);
  void BeginGesture();
  void EndGesture();  // sends the end-edits of the touched parameters
  void SetMonitor(int output, double value);
  void SetRestoreCount(std::uint64_t count) { mRestoreCount = count; }

  std::vector<std::string> TakeLog();
  const std::vector<std::string>& Log() const { return mLog; }
  double Value(int index) const { return mValues[static_cast<std::size_t>(index)]; }
  double PendingDsp(int slot) const;
  int panelTicks = 0;
  int editorRefreshes = 0;

  int ParamCount() const override;
  double ParamValue(int index) const override;
  void SetParamSilently(int index, double value) override;
  void BeginParamEdit(int index) override;
  void SendParamValue(int index, double value) override;
  void EndParamEdit(int index) override;
  bool ParamBatchActive() const override;
  bool TouchBatchParam(int index) override;
  void SetPendingDspValue(int slot, double value) override;
  void CallPanelFunction(int ui, std::string_view function, std::string_view argsJson) override;
  void ShowUiGroup(std::string_view name, bool visible) override;
  std::uint64_t RestoreCount() const override;
  double MonitorValue(int output) const override;
  double DspParamForDump(int index) const override;
  void TickPanelScripts() override;
  void RefreshEditorView() override;

 private:
  double Constrain(int index, double value) const;

  std::vector<FakeParam> mParams;
  std::vector<double> mValues;
  std::vector<double> mPendingDsp;
  std::vector<double> mMonitors;
  std::vector<int> mBatch;
  bool mBatchActive = false;
  std::uint64_t mRestoreCount = 0;
  std::vector<std::string> mLog;
};

// A clock the tests move by hand, for the runtime's timers and the snapshot routes.
double FakeClockMs();
void SetFakeClockMs(double now);

// A patch booted in a real runtime heap over a fake host, with the fake clock.
struct PlayedPatch {
  std::unique_ptr<FakeRuntimeHost> host;
  std::unique_ptr<RuntimeBridge> runtime;
};
PlayedPatch PlayPatch(std::string_view patchJson, std::vector<FakeParam> params,
                      const char* const* dspParamNames = nullptr);

// A patch document: its `nodes` and `lines`, each a comma-separated list.
inline std::string PatchDoc(const std::string& nodes, const std::string& lines) {
  return R"({"nodes": [)" + nodes + R"(], "lines": [)" + lines + "]}";
}
// A panel node `id` for the control of `ui`: what reaches it is a call the fake host records as
// "ui N function arguments", and the control's outlet feeds it.
inline std::string PanelNode(const std::string& id, int ui) {
  return R"({"id": ")" + id + R"(", "cls": "jsui", "ui": )" + std::to_string(ui) + "}";
}

// Boots the patch and checks that it loads whole (the document parses, every node has a
// class of the runtime, every script box compiles) and that neither loading nor starting
// raises an error anywhere. Returns the errors seen; empty means clean.
std::vector<std::string> PatchLoadErrors(std::string_view patchJson, std::vector<FakeParam> params,
                                         const char* const* dspParamNames = nullptr);

}  // namespace qm::testing
