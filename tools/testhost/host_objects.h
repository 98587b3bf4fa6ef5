#pragma once
// The objects a host hands a plug-in: a memory stream, parameter changes for one block, a
// component handler that records the plug-in's edits, and the host context, which on Linux also
// offers a run loop whose timers the caller fires.

#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "platform/vst3/interfaces.h"

namespace qm::testhost {

// Objects of the host live as long as the host's session; references are not counted.
template <class... Interfaces>
class HostObject : public Interfaces... {
 public:
  vst3::uint32 addRef() override { return 1; }
  vst3::uint32 release() override { return 1; }
};

class MemoryStream final : public HostObject<vst3::IBStream> {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<unsigned char> bytes) : mBytes(std::move(bytes)) {}
  const std::vector<unsigned char>& Bytes() const { return mBytes; }
  void Rewind() { mPos = 0; }

  vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::tresult read(void* buffer, vst3::int32 numBytes, vst3::int32* numBytesRead) override;
  vst3::tresult write(void* buffer, vst3::int32 numBytes, vst3::int32* numBytesWritten) override;
  vst3::tresult seek(vst3::int64 pos, vst3::int32 mode, vst3::int64* result) override;
  vst3::tresult tell(vst3::int64* pos) override;

 private:
  std::vector<unsigned char> mBytes;
  size_t mPos = 0;
};

class ValueQueue final : public HostObject<vst3::IParamValueQueue> {
 public:
  explicit ValueQueue(vst3::ParamID id) : mId(id) {}
  vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::ParamID getParameterId() override { return mId; }
  vst3::int32 getPointCount() override { return static_cast<vst3::int32>(mPoints.size()); }
  vst3::tresult getPoint(vst3::int32 index, vst3::int32& sampleOffset, vst3::ParamValue& value) override;
  vst3::tresult addPoint(vst3::int32 sampleOffset, vst3::ParamValue value, vst3::int32& index) override;

 private:
  vst3::ParamID mId;
  std::vector<std::pair<vst3::int32, vst3::ParamValue>> mPoints;
};

class ParameterChanges final : public HostObject<vst3::IParameterChanges> {
 public:
  // Adds a point (normalised value) to the parameter's queue.
  void Add(vst3::ParamID id, double normalized, int sampleOffset = 0);
  void Clear() { mQueues.clear(); }
  bool Empty() const { return mQueues.empty(); }

  vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::int32 getParameterCount() override { return static_cast<vst3::int32>(mQueues.size()); }
  vst3::IParamValueQueue* getParameterData(vst3::int32 index) override;
  vst3::IParamValueQueue* addParameterData(const vst3::ParamID& id, vst3::int32& index) override;

 private:
  std::vector<ValueQueue> mQueues;
};

struct Edit {
  enum Kind { kBegin, kPerform, kEnd, kRestart } kind;
  vst3::ParamID id;
  double value;
};

class ComponentHandler final : public HostObject<vst3::IComponentHandler> {
 public:
  std::vector<Edit> edits;

  vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::tresult beginEdit(vst3::ParamID id) override;
  vst3::tresult performEdit(vst3::ParamID id, vst3::ParamValue value) override;
  vst3::tresult endEdit(vst3::ParamID id) override;
  vst3::tresult restartComponent(vst3::int32 flags) override;
};

class HostContext final : public HostObject<vst3::IHostApplication, vst3::IRunLoop> {
 public:
  // Whether the context answers for the run loop (Linux hosts may or may not offer one).
  bool offerRunLoop = true;

  // Runs every registered timer once, as the host's UI thread would.
  void FireTimers();
  // Tells every registered event handler that its file descriptor is readable.
  void FireEventHandlers();
  int TimerCount() const { return static_cast<int>(mTimers.size()); }
  // Windows: lets the calling thread's message loop run for about `milliseconds`.
  static void PumpMessages(int milliseconds);

  vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::tresult getName(vst3::String128 name) override;
  vst3::tresult createInstance(vst3::TUID cid, vst3::TUID iid, void** obj) override;
  vst3::tresult registerEventHandler(vst3::IEventHandler* handler, vst3::FileDescriptor fd) override;
  vst3::tresult unregisterEventHandler(vst3::IEventHandler* handler) override;
  vst3::tresult registerTimer(vst3::ITimerHandler* handler, vst3::uint64 milliseconds) override;
  vst3::tresult unregisterTimer(vst3::ITimerHandler* handler) override;

 private:
  std::vector<vst3::ITimerHandler*> mTimers;
  std::vector<std::pair<vst3::IEventHandler*, vst3::FileDescriptor>> mEventHandlers;
};

}  // namespace qm::testhost
