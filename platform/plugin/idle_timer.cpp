/*
 * Drives one tick callback from a Windows thread timer or from a run loop that the host offers.
 * Both sources end in onTimer, which lets the tick run only on the thread stored when a source was
 * last started or offered. Stop takes down whichever source is active and can be repeated, so the
 * destructor calls it unconditionally.
 */
#include "platform/plugin/idle_timer.h"

#include <mutex>
#include <unordered_map>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace qm {

#if defined(_WIN32)
namespace {
// Thread timers carry only their id, so the ids of all running timers of the module map to their
// owners. The list is the only thing the timers lock; the tick itself runs outside the lock.
std::mutex gTimerListLock;
std::unordered_map<UINT_PTR, IdleTimer*>& TimerList() {
  static std::unordered_map<UINT_PTR, IdleTimer*> list;
  return list;
}

void CALLBACK OnThreadTimer(HWND, UINT, UINT_PTR id, DWORD) {
  IdleTimer* timer = nullptr;
  {
    std::lock_guard<std::mutex> lock(gTimerListLock);
    const auto found = TimerList().find(id);
    // KillTimer leaves messages that are already queued, so a late one can arrive after Stop has
    // erased its id. It finds no owner here and is dropped.
    if (found != TimerList().end()) timer = found->second;
  }
  if (timer) timer->onTimer();
}
}  // namespace
#endif

IdleTimer::IdleTimer(std::function<void()> tick) : mTick(std::move(tick)) {}

IdleTimer::~IdleTimer() { Stop(); }

void IdleTimer::StartOnThisThread() {
#if defined(_WIN32)
  if (mThreadTimer) return;
  mUiThread.store(std::this_thread::get_id());
  const UINT_PTR id = SetTimer(nullptr, 0, kIntervalMs, OnThreadTimer);
  if (!id) return;
  std::lock_guard<std::mutex> lock(gTimerListLock);
  TimerList()[id] = this;
  mThreadTimer = id;
#endif
}

void IdleTimer::OfferRunLoop(vst3::IRunLoop* loop) {
  if (!loop || mThreadTimer) return;
  mUiThread.store(std::this_thread::get_id());
  // The thread is stored before this check, so a repeated offer can move the tick to another
  // thread while the first loop stays registered.
  if (mRunLoop) return;
  loop->addRef();
  // The reference taken above is given back when registration fails, so a non-null mRunLoop stands
  // for both a registered handler and one held reference.
  if (loop->registerTimer(this, kIntervalMs) != vst3::kResultOk) {
    loop->release();
    return;
  }
  mRunLoop = loop;
}

void IdleTimer::WithdrawRunLoop(vst3::IRunLoop* loop) {
  if (!mRunLoop || loop != mRunLoop) return;
  mRunLoop->unregisterTimer(this);
  mRunLoop->release();
  mRunLoop = nullptr;
}

void IdleTimer::Stop() {
  WithdrawRunLoop(mRunLoop);
#if defined(_WIN32)
  if (mThreadTimer) {
    KillTimer(nullptr, static_cast<UINT_PTR>(mThreadTimer));
    std::lock_guard<std::mutex> lock(gTimerListLock);
    TimerList().erase(static_cast<UINT_PTR>(mThreadTimer));
    mThreadTimer = 0;
  }
#endif
}

bool IdleTimer::Running() const { return mRunLoop || mThreadTimer; }

vst3::tresult IdleTimer::queryInterface(const vst3::TUID iid, void** obj) {
  if (vst3::FUnknown::iid.Matches(iid) || vst3::ITimerHandler::iid.Matches(iid)) {
    *obj = static_cast<vst3::ITimerHandler*>(this);
    return vst3::kResultOk;
  }
  *obj = nullptr;
  return vst3::kNoInterface;
}

void IdleTimer::onTimer() {
  if (mTick && std::this_thread::get_id() == mUiThread.load()) mTick();
}

}  // namespace qm
