#pragma once
// The editor's platform window: a Pugl view with an OpenGL 2 context (8 stencil bits, for
// NanoVG), a child of the host's window (an X11 window or an HWND) or a top-level window of its
// own. It feeds the graphics its context, its frames, the mouse and the frame timer. The windows of
// a module share one Pugl world; each has its own GL context, so many editors can be open at once.

#include <cstdint>

#include "platform/graphics/partial_present.h"

struct PuglWorldImpl;
struct PuglViewImpl;

namespace qm {

class IGraphics;

class PlatformWindow {
 public:
  explicit PlatformWindow(IGraphics& graphics);
  ~PlatformWindow();
  PlatformWindow(const PlatformWindow&) = delete;
  PlatformWindow& operator=(const PlatformWindow&) = delete;

  // Creates the window with a usable GL context and shows it unless asked not to; false (and
  // nothing left open) when no such context can be had. A parent of 0 opens a top-level window.
  bool Open(uintptr_t parent, bool show = true);
  void Close();
  bool IsOpen() const { return mView != nullptr; }

  // Runs pending window events and timers without waiting. On Linux the host's run loop calls
  // this when the display connection is readable and on a timer; on Windows the host's message
  // loop delivers the events itself.
  void Process(double timeoutSeconds = 0.0);
  // The X11 display connection's file descriptor, or -1.
  int ConnectionFd() const;
  uintptr_t NativeView() const;
  // Device-pixel size of the window.
  void SetSize(int width, int height);
  // Enters the context, brings the frame up to date and presents it, now, as a frame of the timer
  // would be: only what changed where the driver allows it. The picture is on the screen after.
  void RenderNow();
  // Whether frames put only their changed rectangles on the screen.
  bool PresentsChangesOnly() const { return mPartial.Available(); }
  // Runs a function with the window's context current (for reading pixels back).
  template <typename F>
  void WithContext(F&& f) {
    if (Enter()) {
      f();
      Leave();
    }
  }

  static constexpr uintptr_t kFrameTimer = 1;

  // Internal: Pugl's event callback.
  int HandleEvent(const void* event);

 private:
  bool Enter();
  void Leave();
  void FlushDisplay();
  void FrameTick();
  // A frame is due: drawn at the end of this turn of the loop, or asked of the system.
  void RequestFrame();
  void PresentChanges();

  IGraphics& mGraphics;
  PuglWorldImpl* mWorld = nullptr;
  PuglViewImpl* mView = nullptr;
  bool mContextFailed = false;
  double mLastTick = -1.0;
  PartialPresent mPartial;
  bool mFramePending = false;
};

}  // namespace qm
