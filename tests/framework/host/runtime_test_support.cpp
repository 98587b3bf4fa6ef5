/*
 * Stands in for a plug-in host so that a patch can run in a test. Edits asked for by the runtime
 * update plain vectors and leave lines in mLog, while SetFromHost, Restore and SetMonitor change
 * values without a line. PlayPatch ties the fake host and the fake clock to a booted runtime, and
 * PatchLoadErrors does the same under a ScriptErrorLog. The error list and the clock are shared by
 * the whole process, so a clock moved in one test stays moved for the next.
 */
#include "tests/framework/host/runtime_test_support.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qm::testing {
namespace {

// Kept outside ScriptErrorLog because CollectError has no object to write to. Logs that overlap in
// time therefore share this list, and constructing another one empties it.
std::vector<std::string> gErrors;
double gNow = 0.0;

void CollectError(std::string_view label, std::string_view error) {
  gErrors.push_back(std::string(label) + ": " + std::string(error));
}

}  // namespace

std::string NumberText(double value) {
  char text[40];
  // Without a format, to_chars picks the shortest text that round-trips, at most 24 characters for
  // a double, so 40 leaves room. It writes no terminating zero, hence the string built from the
  // two pointers.
  const auto written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

ScriptErrorLog::ScriptErrorLog() {
  // Drops what an earlier log left behind, since the destructor detaches the observer but keeps
  // the entries.
  gErrors.clear();
  ScriptHeap::SetErrorObserver(CollectError);
}
ScriptErrorLog::~ScriptErrorLog() { ScriptHeap::SetErrorObserver(nullptr); }
const std::vector<std::string>& ScriptErrorLog::Errors() const { return gErrors; }
void ScriptErrorLog::Clear() { gErrors.clear(); }

double FakeClockMs() { return gNow; }
void SetFakeClockMs(double now) { gNow = now; }

FakeRuntimeHost::FakeRuntimeHost(std::vector<FakeParam> params)
    : mParams(std::move(params)), mPendingDsp(64, 0.0), mMonitors(16, 0.0) {
  // Reads mParams because params has been moved from by now. Indexes are not checked later: DSP
  // slots run from 0 to 63 and monitor outputs from 0 to 15, all starting at 0.
  for (const FakeParam& p : mParams) mValues.push_back(p.init);
}

double FakeRuntimeHost::Constrain(int index, double value) const {
  const FakeParam& p = mParams[static_cast<std::size_t>(index)];
  // Rounding comes before the clamp so that the range has the last word: with whole set and a
  // range of 0 to 3, 3.6 becomes 4 and then 3. std::clamp needs min to be no greater than max.
  if (p.whole) value = std::round(value);
  return std::clamp(value, p.min, p.max);
}

void FakeRuntimeHost::SetFromHost(int index, double value) {
  mValues[static_cast<std::size_t>(index)] = Constrain(index, value);
}

void FakeRuntimeHost::Restore(const std::vector<double>& values) {
  ++mRestoreCount;
  // Runs over the parameters, so surplus entries in values are ignored. Given values are
  // constrained, while a missing one takes init exactly as declared.
  for (std::size_t i = 0; i < mValues.size(); ++i) {
    mValues[i] = i < values.size() ? Constrain(static_cast<int>(i), values[i]) : mParams[i].init;
  }
  ++mRestoreCount;
}

void FakeRuntimeHost::BeginGesture() {
  mBatchActive = true;
  mBatch.clear();
}

void FakeRuntimeHost::EndGesture() {
  // TouchBatchParam stores an index once per gesture, so each touched parameter gets one end, in
  // order of first touch: touches of 2, 0, 2 log "end 2" and "end 0".
  for (int index : mBatch) mLog.push_back("end " + std::to_string(index));
  mBatch.clear();
  mBatchActive = false;
}

void FakeRuntimeHost::SetMonitor(int output, double value) { mMonitors[static_cast<std::size_t>(output)] = value; }

std::vector<std::string> FakeRuntimeHost::TakeLog() {
  std::vector<std::string> log;
  // The swap empties the member, so the next TakeLog returns just the requests made since this
  // one.
  log.swap(mLog);
  return log;
}

double FakeRuntimeHost::PendingDsp(int slot) const { return mPendingDsp[static_cast<std::size_t>(slot)]; }

int FakeRuntimeHost::ParamCount() const { return static_cast<int>(mParams.size()); }
double FakeRuntimeHost::ParamValue(int index) const { return mValues[static_cast<std::size_t>(index)]; }

void FakeRuntimeHost::SetParamSilently(int index, double value) {
  mValues[static_cast<std::size_t>(index)] = Constrain(index, value);
  mLog.push_back("silent " + std::to_string(index) + " " + NumberText(value));
}

void FakeRuntimeHost::BeginParamEdit(int index) { mLog.push_back("begin " + std::to_string(index)); }

void FakeRuntimeHost::SendParamValue(int index, double value) {
  mValues[static_cast<std::size_t>(index)] = Constrain(index, value);
  // Logs the value as requested, not as stored: with a maximum of 1, sending 1.5 to parameter 0
  // logs "value 0 1.5" while ParamValue(0) gives 1. SetParamSilently does likewise.
  mLog.push_back("value " + std::to_string(index) + " " + NumberText(value));
}

void FakeRuntimeHost::EndParamEdit(int index) { mLog.push_back("end " + std::to_string(index)); }

bool FakeRuntimeHost::ParamBatchActive() const { return mBatchActive; }

bool FakeRuntimeHost::TouchBatchParam(int index) {
  // True means the first touch since the list was last emptied, which BeginGesture and EndGesture
  // both do.
  if (std::find(mBatch.begin(), mBatch.end(), index) != mBatch.end()) return false;
  mBatch.push_back(index);
  return true;
}

void FakeRuntimeHost::SetPendingDspValue(int slot, double value) {
  mPendingDsp[static_cast<std::size_t>(slot)] = value;
  mLog.push_back("dsp " + std::to_string(slot) + " " + NumberText(value));
}

void FakeRuntimeHost::CallPanelFunction(int ui, std::string_view function, std::string_view argsJson) {
  mLog.push_back("ui " + std::to_string(ui) + " " + std::string(function) + " " + std::string(argsJson));
}

void FakeRuntimeHost::ShowUiGroup(std::string_view name, bool visible) {
  mLog.push_back("show " + std::string(name) + (visible ? " 1" : " 0"));
}

std::uint64_t FakeRuntimeHost::RestoreCount() const { return mRestoreCount; }
double FakeRuntimeHost::MonitorValue(int output) const { return mMonitors[static_cast<std::size_t>(output)]; }
double FakeRuntimeHost::DspParamForDump(int index) const { return mPendingDsp[static_cast<std::size_t>(index)]; }
void FakeRuntimeHost::TickPanelScripts() { ++panelTicks; }
void FakeRuntimeHost::RefreshEditorView() { ++editorRefreshes; }

PlayedPatch PlayPatch(std::string_view patchJson, std::vector<FakeParam> params, const char* const* dspParamNames) {
  PlayedPatch played;
  // Lives on the heap so that the reference given to Boot stays good when played is moved.
  // PlayedPatch declares host before runtime, so the runtime is destroyed first.
  played.host = std::make_unique<FakeRuntimeHost>(std::move(params));
  RuntimeConfig config;
  config.patchJson = patchJson;
  config.dspParamNames = dspParamNames;
  config.clockMs = FakeClockMs;
  played.runtime = RuntimeBridge::Boot(*played.host, config);
  return played;
}

std::vector<std::string> PatchLoadErrors(std::string_view patchJson, std::vector<FakeParam> params,
                                         const char* const* dspParamNames) {
  // Must exist before PlayPatch runs, or errors raised while booting would go uncollected.
  ScriptErrorLog log;
  PlayedPatch played = PlayPatch(patchJson, std::move(params), dspParamNames);
  // A failed boot gets an entry of its own, so that it cannot pass for the empty list that means
  // success.
  if (!played.runtime) return {"no runtime heap"};
  return log.Errors();
}

}  // namespace qm::testing
