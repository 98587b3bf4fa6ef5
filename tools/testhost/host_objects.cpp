/*
 * Stands in for the host on the far side of a plug-in's interface calls. State bytes pass through
 * a growable memory stream, parameter points gather in one queue per id until cleared, and edits
 * and restart requests are logged in arrival order. Timers and event handlers are only stored on
 * registration; they run when the caller fires them, on the caller's thread. Queries hand out
 * pointers without counting references, so these objects must outlive whatever use the plug-in
 * makes of them.
 */
#include "tools/testhost/host_objects.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/vst3/text16.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace qm::testhost {

using namespace vst3;

namespace {
template <class I, class Object>
tresult Answer(Object* object, const TUID iid, void** obj) {
  if (FUnknown::iid.Matches(iid) || I::iid.Matches(iid)) {
    *obj = static_cast<I*>(object);
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}
}  // namespace

// ---- MemoryStream

tresult MemoryStream::queryInterface(const TUID iid, void** obj) { return Answer<IBStream>(this, iid, obj); }

tresult MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead) {
  // With 10 bytes and mPos at 8, a request for 5 gives min(5, 10 - 8) = 2. The inner min keeps the
  // unsigned subtraction from wrapping when a seek has gone past the end, and a negative request
  // counts as 0.
  const size_t n = std::min(static_cast<size_t>(std::max(0, numBytes)), mBytes.size() - std::min(mPos, mBytes.size()));
  if (n) std::memcpy(buffer, mBytes.data() + mPos, n);
  mPos += n;
  if (numBytesRead) *numBytesRead = static_cast<int32>(n);
  // A short or empty read still succeeds, so the end of the data shows only in numBytesRead.
  return kResultOk;
}

tresult MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten) {
  if (numBytes < 0) return kInvalidArgument;
  // Grows only when the write passes the end; bytes beyond an overwrite stay. After a seek past
  // the end the gap fills with zeros: 4 bytes, mPos 6 and a write of 2 give 8 bytes, with bytes 4
  // and 5 zero.
  if (mBytes.size() < mPos + static_cast<size_t>(numBytes)) mBytes.resize(mPos + static_cast<size_t>(numBytes));
  if (numBytes) std::memcpy(mBytes.data() + mPos, buffer, static_cast<size_t>(numBytes));
  mPos += static_cast<size_t>(numBytes);
  if (numBytesWritten) *numBytesWritten = numBytes;
  return kResultOk;
}

tresult MemoryStream::seek(int64 pos, int32 mode, int64* result) {
  // Any mode other than set and current counts from the end. Only positions before 0 are refused.
  const int64 base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? static_cast<int64>(mPos) : static_cast<int64>(mBytes.size());
  if (base + pos < 0) return kInvalidArgument;
  mPos = static_cast<size_t>(base + pos);
  if (result) *result = static_cast<int64>(mPos);
  return kResultOk;
}

tresult MemoryStream::tell(int64* pos) {
  if (!pos) return kInvalidArgument;
  *pos = static_cast<int64>(mPos);
  return kResultOk;
}

// ---- Parameter changes

tresult ValueQueue::queryInterface(const TUID iid, void** obj) { return Answer<IParamValueQueue>(this, iid, obj); }

tresult ValueQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value) {
  if (index < 0 || index >= getPointCount()) return kInvalidArgument;
  sampleOffset = mPoints[static_cast<size_t>(index)].first;
  value = mPoints[static_cast<size_t>(index)].second;
  return kResultOk;
}

tresult ValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index) {
  // Points keep the order of the calls: they are not sorted by offset, and two at the same offset
  // both stay.
  mPoints.emplace_back(sampleOffset, value);
  index = getPointCount() - 1;
  return kResultOk;
}

void ParameterChanges::Add(ParamID id, double normalized, int sampleOffset) {
  int32 index = 0;
  IParamValueQueue* queue = addParameterData(id, index);
  queue->addPoint(sampleOffset, normalized, index);
}

tresult ParameterChanges::queryInterface(const TUID iid, void** obj) {
  return Answer<IParameterChanges>(this, iid, obj);
}

IParamValueQueue* ParameterChanges::getParameterData(int32 index) {
  if (index < 0 || index >= getParameterCount()) return nullptr;
  return &mQueues[static_cast<size_t>(index)];
}

IParamValueQueue* ParameterChanges::addParameterData(const ParamID& id, int32& index) {
  for (size_t i = 0; i < mQueues.size(); ++i) {
    if (mQueues[i].getParameterId() == id) {
      index = static_cast<int32>(i);
      return &mQueues[i];
    }
  }
  // Growing the vector may move the queues, so a returned pointer holds only until another new id
  // is added or the queues are cleared.
  mQueues.emplace_back(id);
  index = getParameterCount() - 1;
  return &mQueues.back();
}

// ---- Component handler

tresult ComponentHandler::queryInterface(const TUID iid, void** obj) {
  return Answer<IComponentHandler>(this, iid, obj);
}
tresult ComponentHandler::beginEdit(ParamID id) { return edits.push_back({Edit::kBegin, id, 0.0}), kResultOk; }
tresult ComponentHandler::performEdit(ParamID id, ParamValue value) {
  return edits.push_back({Edit::kPerform, id, value}), kResultOk;
}
tresult ComponentHandler::endEdit(ParamID id) { return edits.push_back({Edit::kEnd, id, 0.0}), kResultOk; }
tresult ComponentHandler::restartComponent(int32 flags) {
  return edits.push_back({Edit::kRestart, 0, static_cast<double>(flags)}), kResultOk;
}

// ---- Host context

tresult HostContext::queryInterface(const TUID iid, void** obj) {
  // FUnknown is answered with the IHostApplication side, so repeated queries for it give the same
  // address.
  if (FUnknown::iid.Matches(iid) || IHostApplication::iid.Matches(iid)) {
    *obj = static_cast<IHostApplication*>(this);
    return kResultOk;
  }
  if (offerRunLoop && IRunLoop::iid.Matches(iid)) {
    *obj = static_cast<IRunLoop*>(this);
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

tresult HostContext::getName(String128 name) {
  CopyText16("Quillmere test host", name);
  return kResultOk;
}

tresult HostContext::createInstance(TUID, TUID, void** obj) {
  *obj = nullptr;
  return kNotImplemented;
}

// The period is dropped, since FireTimers sets the pace. A handler registered twice fires twice
// per pass, and one unregister removes both entries.
tresult HostContext::registerTimer(ITimerHandler* handler, uint64) {
  if (!handler) return kInvalidArgument;
  mTimers.push_back(handler);
  return kResultOk;
}

tresult HostContext::unregisterTimer(ITimerHandler* handler) {
  mTimers.erase(std::remove(mTimers.begin(), mTimers.end(), handler), mTimers.end());
  return kResultOk;
}

void HostContext::FireTimers() {
  // Iterates over a copy, because onTimer may register or unregister timers and so invalidate
  // iterators into mTimers.
  const auto timers = mTimers;
  for (ITimerHandler* timer : timers) timer->onTimer();
}

tresult HostContext::registerEventHandler(IEventHandler* handler, FileDescriptor fd) {
  if (!handler) return kInvalidArgument;
  mEventHandlers.emplace_back(handler, fd);
  return kResultOk;
}

tresult HostContext::unregisterEventHandler(IEventHandler* handler) {
  std::erase_if(mEventHandlers, [handler](const auto& entry) { return entry.first == handler; });
  return kResultOk;
}

void HostContext::FireEventHandlers() {
  // A copy for the same reason as in FireTimers. No descriptor is polled, so a handler may be
  // called with nothing waiting.
  const auto handlers = mEventHandlers;
  for (const auto& [handler, fd] : handlers) handler->onFDIsSet(fd);
}

void HostContext::PumpMessages(int milliseconds) {
#if defined(_WIN32)
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    // Yields between drains of the queue, so that waiting does not take a whole core.
    Sleep(1);
  }
#else
  (void)milliseconds;
#endif
}

}  // namespace qm::testhost
