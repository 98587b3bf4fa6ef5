#include "framework/host/idle_pass.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace qm {
namespace {

// Monitor routes asking for less are sent at most this often.
constexpr double kMinRouteIntervalMs = 15.0;
// Monitor values reach the patch with nine significant digits, the precision meters are fed at.
constexpr int kMonitorDigits = 9;
// Dumped values keep every bit.
constexpr int kDumpDigits = 17;

double RoundToDigits(double value, int digits) {
  if (!std::isfinite(value)) return value;
  char text[40];
  const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
  double rounded = value;
  std::from_chars(text, written.ptr, rounded);
  return rounded;
}

}  // namespace

const std::string& GenDumpPath() {
  static const std::string path = [] {
    const char* value = std::getenv("QM_GENDUMP");
    return std::string(value ? value : "");
  }();
  return path;
}

IdlePass::IdlePass(RuntimeBridge& runtime, std::vector<MonitorRoute> routes, const char* const* dumpNames)
    : mRuntime(runtime),
      mHost(runtime.Host()),
      mRoutes(std::move(routes)),
      mRouteDue(mRoutes.size(), 0.0),
      mDumpNames(dumpNames) {}

void IdlePass::SetDumpPath(std::string path) {
  mDumpPath = std::move(path);
  mDumpPathSet = true;
}

void IdlePass::Run() {
  ParamsFromHost();
  Snapshots();
  mRuntime.Tick();
  mHost.TickPanelScripts();
  if (mHolding) {
    mRuntime.ReleaseParams();
    mHolding = false;
  }
  WriteDump();
  mHost.RefreshEditorView();
}

// Every parameter the host changed since the last pass goes to the patch, in index order, and
// the host owns it for the whole pass, so that no link or echo in the patch writes it back. A
// restore counts as a change of every parameter: all are sent and all are held, so restored
// values are never overwritten by ones not yet delivered, and every memory of the patch (panel,
// change nodes, controller scripts) ends up holding them. The first pass counts as a restore,
// since a timer that starts late may follow one.
void IdlePass::ParamsFromHost() {
  const std::uint64_t restoresBefore = mHost.RestoreCount();
  bool restoring = mFirstPass || restoresBefore != mRuntime.DeliveredRestores();
  mFirstPass = false;

  const int count = mHost.ParamCount();
  mValues.resize(static_cast<std::size_t>(count));
  mChanged.clear();
  for (int i = 0; i < count; ++i) {
    const double value = mHost.ParamValue(i);
    mValues[static_cast<std::size_t>(i)] = value;
    if (value != mRuntime.LastKnownValue(i)) mChanged.push_back(i);
  }
  // A restore that ran while the values were read may have been read in part: treat the pass as
  // a restore, and while it is still running leave it undelivered, so that the next pass is one.
  const std::uint64_t restoresAfter = mHost.RestoreCount();
  if (restoresAfter != restoresBefore) restoring = true;
  mRuntime.SetDeliveredRestores((restoresAfter & 1U) ? restoresAfter - 1 : restoresAfter);

  if (restoring) {
    mChanged.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) mChanged[static_cast<std::size_t>(i)] = i;
    mRuntime.HoldAllParams();
    mHolding = true;
  } else if (!mChanged.empty()) {
    mRuntime.HoldParams(mChanged);
    mHolding = true;
  }
  for (int index : mChanged) mRuntime.SetLastKnownValue(index, mValues[static_cast<std::size_t>(index)]);
  for (int index : mChanged) mRuntime.ParamFromHost(index, mValues[static_cast<std::size_t>(index)]);
}

// The next due time counts from the pass that sent, so a late pass causes no burst.
void IdlePass::Snapshots() {
  if (mRoutes.empty()) return;
  const double now = mRuntime.NowMs();
  for (std::size_t r = 0; r < mRoutes.size(); ++r) {
    if (now < mRouteDue[r]) continue;
    mRouteDue[r] = now + std::max(mRoutes[r].intervalMs, kMinRouteIntervalMs);
    const double value = RoundToDigits(mHost.MonitorValue(mRoutes[r].output), kMonitorDigits);
    mRuntime.Snapshot(mRoutes[r].nodeId, value);
  }
}

void IdlePass::WriteDump() {
  if (!mDumpPathSet) SetDumpPath(GenDumpPath());
  if (mDumpPath.empty() || !mDumpNames) return;
  std::vector<double> values;
  for (int i = 0; mDumpNames[i]; ++i) values.push_back(mHost.DspParamForDump(i));

  std::FILE* file = std::fopen(mDumpPath.c_str(), "w");
  if (!file) return;
  // Formatted without the C library, so that the host's locale cannot change the text.
  std::string text;
  char number[40];
  for (std::size_t i = 0; i < values.size(); ++i) {
    const auto written = std::to_chars(number, number + sizeof number, values[i], std::chars_format::general, kDumpDigits);
    text.append(mDumpNames[i]).append(" ").append(number, written.ptr).append("\n");
  }
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

}  // namespace qm
