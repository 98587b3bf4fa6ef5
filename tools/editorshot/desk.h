#pragma once
// The host's side of the desk for editor tools: a window of our own to embed an editor in, its
// frame and run loop (timers and file descriptors on Linux, the message loop on Windows), the
// real pointer, screen capture and the process's processor time.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/vst3/interfaces.h"
#include "tests/platform/graphics/test_display.h"
#include "tools/testhost/host_objects.h"

namespace qm::editorshot {

class Desk final : public vst3::IPlugFrame
#ifndef _WIN32
    , public vst3::IRunLoop
#endif
{
 public:
  // Away from the screen's top edge, so that a drag may leave the panel upwards as it may in a
  // host, instead of stopping where the screen ends.
  static constexpr int kTopMargin = 200;
  Desk();

  void* Parent() const { return mParent.Handle(); }
  const char* Type() const { return test::ParentWindow::PlatformType(); }
  // Sizes the window; one taller than the screen allows moves up to stay whole on it.
  void Resize(int w, int h);
  // The screen's size in pixels.
  static void ScreenSize(int& w, int& h);

  vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::uint32 addRef() override { return 2; }
  vst3::uint32 release() override { return 1; }
  vst3::tresult resizeView(vst3::IPlugView* view, vst3::ViewRect* r) override;
#ifndef _WIN32
  vst3::tresult registerEventHandler(vst3::IEventHandler* h, vst3::FileDescriptor fd) override;
  vst3::tresult unregisterEventHandler(vst3::IEventHandler* h) override;
  vst3::tresult registerTimer(vst3::ITimerHandler* h, vst3::uint64 ms) override;
  vst3::tresult unregisterTimer(vst3::ITimerHandler* h) override;
#endif

  // Runs the host's loop for about `seconds`, with its 20 ms idle timers.
  void Pump(double seconds, testhost::HostContext& host);

  // The pointer, in window pixels of the parent.
  void Press(int x, int y, testhost::HostContext& host) { Pointer(x, y, 1, host); }
  void MoveTo(int x, int y, testhost::HostContext& host) { Pointer(x, y, 0, host); }
  void Release(int x, int y, testhost::HostContext& host) { Pointer(x, y, -1, host); }

  // The view whose picture Capture reads where the screen cannot show it (Windows), or null.
  void Watch(vst3::IPlugView* view) { mView = view; }

  // The window as the screen shows it, rows of RGBA from the top. Under Wine a GL child window
  // is drawn off-screen, so on Windows this is the view's own last presented frame.
  bool Capture(std::vector<uint8_t>& rgba, int& w, int& h);
  bool Screenshot(const std::string& path);
  // Whether the window shows anything but black around (x, y).
  bool LitNear(int x, int y);

  // Processor time of the whole process so far, user and system.
  static double CpuSeconds();

 private:
  // button: 1 press, -1 release, 0 move only.
  void Pointer(int x, int y, int button, testhost::HostContext& host);

  test::ParentWindow mParent;
  vst3::IPlugView* mView = nullptr;
  int mWidth = 100, mHeight = 100;
  double mLastIdle = 0.0;
#ifndef _WIN32
  struct FdEntry {
    vst3::IEventHandler* handler;
    int fd;
  };
  struct TimerEntry {
    vst3::ITimerHandler* handler;
    double period, due;
  };
  std::vector<FdEntry> mFds;
  std::vector<TimerEntry> mTimers;
#endif
};

}  // namespace qm::editorshot
