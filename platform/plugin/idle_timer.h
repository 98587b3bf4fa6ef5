#pragma once
// The 20 ms heartbeat of a plug-in's UI thread. On Windows it is a thread timer of the thread that
// created the plug-in, delivered by that thread's message loop. On Linux a plug-in can only get
// time on the host's UI thread through a run loop that the host offers: the host context's when it
// has one, else the editor's frame while the editor is open.
//
// The tick runs scripts that only the UI thread may enter. It runs on the thread that started the
// timer or last offered a run loop (the editor's frame offers its loop from the thread that
// attached the editor); a host that calls the timer from any other thread is ignored.

#include <atomic>
#include <functional>
#include <thread>

#include "platform/vst3/interfaces.h"

namespace qm {

class IdleTimer final : public vst3::ITimerHandler {
 public:
  static constexpr int kIntervalMs = 20;

  explicit IdleTimer(std::function<void()> tick);
  ~IdleTimer();
  IdleTimer(const IdleTimer&) = delete;
  IdleTimer& operator=(const IdleTimer&) = delete;

  // Windows: starts the thread timer on the calling thread. Elsewhere it does nothing, because
  // only a run loop can drive the timer there.
  void StartOnThisThread();
  // Linux: runs the timer from `loop` (a run loop already in use is kept), and makes the calling
  // thread the one the tick runs on. Withdraw releases the loop again when it is the one in use.
  void OfferRunLoop(vst3::IRunLoop* loop);
  void WithdrawRunLoop(vst3::IRunLoop* loop);
  void Stop();
  bool Running() const;

  // ITimerHandler: the timer object lives inside its plug-in, which owns it; references are not
  // counted.
  vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::uint32 addRef() override { return 1; }
  vst3::uint32 release() override { return 1; }
  void onTimer() override;

 private:
  std::function<void()> mTick;
  vst3::IRunLoop* mRunLoop = nullptr;
  unsigned long long mThreadTimer = 0;
  std::atomic<std::thread::id> mUiThread{};
};

}  // namespace qm
