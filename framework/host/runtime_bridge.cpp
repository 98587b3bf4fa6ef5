/*
 * Joins the script heap that runs the patch to the plug-in around it. Boot builds the heap,
 * stashes the bridge's address in it, binds the natives, loads the patch and starts it. After
 * that, the entry points turn host and panel events into calls of `RT` functions. The script
 * answers through the natives, which fetch the bridge from the stash and act on it or on its host.
 * Whether a parameter write is silent, dropped or a real host edit depends on mReady and on the
 * restore count.
 */
#include "framework/host/runtime_bridge.h"

#include <chrono>

#include "framework/runtime/patch_runtime.h"

namespace qm {
namespace {

constexpr std::string_view kBridgeKey = "plug";
constexpr std::string_view kHeapLabel = "runtime";

// Dereferences the stashed pointer without a check, so Boot has to stash it before it binds or
// runs anything that could call a native.
RuntimeBridge& Bridge(duk_context* ctx) {
  return *static_cast<RuntimeBridge*>(ScriptHeap::StashPointer(ctx, kBridgeKey));
}

// Converts the stack value to a string in place. The view points into the heap's string, so the
// value has to stay reachable for as long as the view is used.
std::string_view ToStringView(duk_context* ctx, duk_idx_t index) {
  duk_size_t length = 0;
  const char* text = duk_to_lstring(ctx, index, &length);
  return {text, length};
}

// __hostSetParam(index, value)
duk_ret_t HostSetParamNative(duk_context* ctx) {
  const double value = duk_to_number(ctx, 1);
  const int index = duk_to_int(ctx, 0);
  Bridge(ctx).HostSetParam(index, value);
  return 0;
}

// __genSet(name, value)
duk_ret_t GenSetNative(duk_context* ctx) {
  // The number is coerced first because coercion may run script (a valueOf); by the time the view
  // of the name exists, no more script runs before GenSet uses it.
  const double value = duk_to_number(ctx, 1);
  Bridge(ctx).GenSet(ToStringView(ctx, 0), value);
  return 0;
}

// __jsuiCall(ui, function, arguments)
duk_ret_t JsuiCallNative(duk_context* ctx) {
  RuntimeBridge& bridge = Bridge(ctx);
  if (!bridge.Host().PanelOpen()) return 0;
  const int ui = duk_to_int(ctx, 0);
  const std::string function(ToStringView(ctx, 1));
  // A value that cannot be encoded (a cycle) sends no arguments rather than raising.
  duk_dup(ctx, 2);
  // duk_safe_call replaces the duplicate with one value, either the result or the error, so the
  // single pop below balances the stack. The string test catches values that have no JSON text:
  // undefined encodes to undefined and goes out as "[]".
  const bool encoded = duk_safe_call(
                           ctx,
                           [](duk_context* c, void*) -> duk_ret_t {
                             duk_json_encode(c, -1);
                             return 1;
                           },
                           nullptr, 1, 1) == DUK_EXEC_SUCCESS &&
                       duk_is_string(ctx, -1);
  const std::string json = encoded ? std::string(ToStringView(ctx, -1)) : std::string("[]");
  duk_pop(ctx);
  bridge.Host().CallPanelFunction(ui, function, json);
  return 0;
}

// __now()
duk_ret_t NowNative(duk_context* ctx) {
  duk_push_number(ctx, Bridge(ctx).NowMs());
  return 1;
}

// __uiShow(name, visible)
duk_ret_t UiShowNative(duk_context* ctx) {
  const bool visible = duk_to_boolean(ctx, 1) != 0;
  const std::string name(ToStringView(ctx, 0));
  Bridge(ctx).Host().ShowUiGroup(name, visible);
  return 0;
}

// __rtError(text): an error the runtime caught and swallowed.
duk_ret_t RuntimeErrorNative(duk_context* ctx) {
  ScriptHeap::ReportError(kHeapLabel, ToStringView(ctx, 0));
  return 0;
}

}  // namespace

double SteadyClockMilliseconds() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  // The integer division drops the fraction before the conversion to double: 1,999,999 ns gives 1.
  return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 1000000);
}

// mLastKnown gets its size here and is never resized, while Boot and HostSetParam check indexes
// against the live ParamCount(); the host's count must therefore not grow during the bridge's
// life.
RuntimeBridge::RuntimeBridge(RuntimeHost& host, const RuntimeConfig& config)
    : mHost(host),
      mDspParamNames(config.dspParamNames),
      mClock(config.clockMs ? config.clockMs : SteadyClockMilliseconds),
      mLastKnown(static_cast<std::size_t>(host.ParamCount()), 0.0) {}

std::unique_ptr<RuntimeBridge> RuntimeBridge::Boot(RuntimeHost& host, const RuntimeConfig& config) {
  std::unique_ptr<RuntimeBridge> bridge(new RuntimeBridge(host, config));
  bridge->mHeap = config.makeHeap ? config.makeHeap() : std::make_unique<ScriptHeap>(std::string(kHeapLabel));
  if (!bridge->mHeap || !bridge->mHeap->Valid()) return nullptr;
  // Taken before any parameter is read. If a restore raises the count from 4 to 6 during the boot,
  // 4 stays recorded here and the restore still counts as pending afterwards.
  bridge->mDeliveredRestores = host.RestoreCount();

  ScriptHeap& heap = *bridge->mHeap;
  heap.SetStashPointer(kBridgeKey, bridge.get());
  bridge->BindNatives();
  heap.Eval(PatchRuntimeSource(), "patchrt");
  heap.Call("RT.load", config.patchJson);
  // Read back after the load because SetParamSilently may constrain a value, whereas HostSetParam
  // recorded it as the patch sent it.
  for (int i = 0; i < host.ParamCount(); ++i) bridge->mLastKnown[static_cast<std::size_t>(i)] = host.ParamValue(i);
  heap.Call("RT.start");
  // Set last: whatever the patch writes during RT.load and RT.start takes the silent branch of
  // HostSetParam and opens no host edit.
  bridge->mReady = true;
  return bridge;
}

void RuntimeBridge::BindNatives() {
  mHeap->BindNative("__hostSetParam", HostSetParamNative, 2);
  mHeap->BindNative("__genSet", GenSetNative, 2);
  mHeap->BindNative("__jsuiCall", JsuiCallNative, 3);
  mHeap->BindNative("__now", NowNative, 0);
  mHeap->BindNative("__uiShow", UiShowNative, 2);
  mHeap->BindNative("__rtError", RuntimeErrorNative, 1);
}

void RuntimeBridge::HostSetParam(int index, double value) {
  if (index < 0 || index >= mHost.ParamCount()) return;
  const auto slot = static_cast<std::size_t>(index);
  // A restore the idle pass has not delivered yet owns every parameter; that pass sends every
  // value to the patch again.
  if (mReady && mHost.RestoreCount() != mDeliveredRestores) return;
  // Recorded before the host is called, so code reached from the calls below already reads the new
  // value.
  mLastKnown[slot] = value;
  if (!mReady) {
    mHost.SetParamSilently(index, value);
  } else if (mHost.ParamBatchActive()) {
    // Only the first touch opens an edit: a drag that writes parameter 3 five times sends one
    // begin and five values, and no end from here.
    if (mHost.TouchBatchParam(index)) mHost.BeginParamEdit(index);
    mHost.SendParamValue(index, value);
  } else {
    mHost.BeginParamEdit(index);
    mHost.SendParamValue(index, value);
    mHost.EndParamEdit(index);
  }
}

// The slot is the name's position in the table: with "gain", "mix", null, the name "mix" writes
// slot 1. An unknown name is ignored.
void RuntimeBridge::GenSet(std::string_view name, double value) {
  if (!mDspParamNames) return;
  for (int slot = 0; mDspParamNames[slot]; ++slot) {
    if (name == mDspParamNames[slot]) {
      mHost.SetPendingDspValue(slot, value);
      return;
    }
  }
}

void RuntimeBridge::ParamFromHost(int index, double value) { mHeap->Call("RT.paramFromHost", index, value); }

void RuntimeBridge::Snapshot(const std::string& nodeId, double value) { mHeap->Call("RT.snapshot", nodeId, value); }

void RuntimeBridge::Tick() { mHeap->Call("RT.tick"); }

// Indexes 3 and 7 become the text [3,7], and an empty list becomes []. HoldAllParams passes true
// to the same function instead of a list.
void RuntimeBridge::HoldParams(const std::vector<int>& indexes) {
  std::string json = "[";
  for (std::size_t i = 0; i < indexes.size(); ++i) {
    if (i) json += ',';
    json += std::to_string(indexes[i]);
  }
  json += ']';
  mHeap->Call("RT.holdParams", JsonArg{json});
}

void RuntimeBridge::HoldAllParams() { mHeap->Call("RT.holdParams", true); }

void RuntimeBridge::ReleaseParams() { mHeap->Call("RT.releaseParams"); }

void RuntimeBridge::JsuiOutlet(int ui, std::string_view outletJson) {
  mHeap->Call("RT.jsuiOutlet", ui, JsonArg{outletJson});
}

std::string RuntimeBridge::JsuiHistory(int ui) {
  std::string history;
  // A failed call yields an empty array, which JsuiControl::ReplayHistory loops over zero times.
  if (!mHeap->CallWithResult("RT.jsuiHistory", &history, ui)) return "[]";
  return history;
}

}  // namespace qm
