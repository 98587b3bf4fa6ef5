#pragma once
// The runtime heap of one plug-in instance: boots the message runtime with the device's patch,
// offers it the natives through which it reaches the plug-in, and carries host and panel
// events into it. UI thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/host/runtime_host.h"
#include "framework/script/script_heap.h"

namespace qm {

// The steady clock in whole milliseconds: the runtime's `__now` and the idle pass's clock.
double SteadyClockMilliseconds();

struct RuntimeConfig {
  std::string_view patchJson;
  // The DSP parameter names of the pending slots, ending with a null entry.
  const char* const* dspParamNames = nullptr;
  double (*clockMs)() = SteadyClockMilliseconds;
  // Makes the heap; null or an invalid heap fails the boot. Tests replace it.
  std::function<std::unique_ptr<ScriptHeap>()> makeHeap;
};

class RuntimeBridge {
 public:
  // Creates the heap, plays the patch to its start and returns the ready runtime; null when no
  // heap can be created, so that the instance is not created either. Errors of the script, the
  // patch or its start are swallowed (the observer of ScriptHeap sees them).
  static std::unique_ptr<RuntimeBridge> Boot(RuntimeHost& host, const RuntimeConfig& config);
  ~RuntimeBridge() = default;
  RuntimeBridge(const RuntimeBridge&) = delete;
  RuntimeBridge& operator=(const RuntimeBridge&) = delete;

  bool Ready() const { return mReady; }
  ScriptHeap& Heap() { return *mHeap; }
  RuntimeHost& Host() { return mHost; }
  double NowMs() const { return mClock(); }

  // The runtime's last known value of a host parameter.
  double LastKnownValue(int index) const { return mLastKnown[static_cast<std::size_t>(index)]; }
  void SetLastKnownValue(int index, double value) { mLastKnown[static_cast<std::size_t>(index)] = value; }

  // Entry points. Values go in as values, never as formatted text.
  void ParamFromHost(int index, double value);
  void Snapshot(const std::string& nodeId, double value);
  void Tick();
  // Parameters the host owns for the rest of an idle pass: their nodes ignore what cords send.
  void HoldParams(const std::vector<int>& indexes);
  void HoldAllParams();
  void ReleaseParams();
  // A panel control's outlet values (a JSON array) from the jsui node of that ui index.
  void JsuiOutlet(int ui, std::string_view outletJson);
  // The latest call of each function of a jsui node, as JSON, for replay into new controls.
  std::string JsuiHistory(int ui);

  // Restores the idle pass has delivered, in the host's restore count. While the host's count
  // differs, a restore is pending and the patch writes no parameter.
  std::uint64_t DeliveredRestores() const { return mDeliveredRestores; }
  void SetDeliveredRestores(std::uint64_t count) { mDeliveredRestores = count; }

  // The natives' work, reached through the heap's stash.
  void HostSetParam(int index, double value);
  void GenSet(std::string_view name, double value);

 private:
  RuntimeBridge(RuntimeHost& host, const RuntimeConfig& config);
  void BindNatives();

  RuntimeHost& mHost;
  const char* const* mDspParamNames;
  double (*mClock)();
  bool mReady = false;
  std::vector<double> mLastKnown;
  std::uint64_t mDeliveredRestores = 0;
  // Declared last so that it is destroyed first.
  std::unique_ptr<ScriptHeap> mHeap;
};

// The outlet function of the panel controls of one ui index: their outlet values go to the
// patch from that index's jsui node.
struct JsuiOutletLambda {
  RuntimeBridge* bridge;
  int ui;
  void operator()(std::string_view outletJson) const { bridge->JsuiOutlet(ui, outletJson); }
};

}  // namespace qm
