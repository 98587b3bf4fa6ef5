#pragma once
// The editor's platform window: a Pugl view with an OpenGL 2 context (8 stencil bits, for
// NanoVG), a child of the host's window (an X11 window or an HWND) or a top-level window of its
// own. It feeds the graphics its context, its frames, the mouse and the frame timer. The windows of
// a module share one Pugl world; each has its own GL context, so many editors can be open at once.
//
// On X11 the child window speaks the client side of XEmbed: it carries `_XEMBED_INFO` from its
// creation and leaves mapping to an embedder that announces itself. A host that never speaks
// XEmbed gets a window that maps itself, as it always expected.
//
// UI thread only: the thread that opened the window makes every call.

#include <cstdint>
#include <functional>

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
  // Closes the window and releases the graphics' context, also when the host has already
  // destroyed the parent window (and with it this one).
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

  // Called when the window is closed from under its owner because the module's display
  // connection goes (the process is ending, or the module is unloaded with the window open). The
  // window is still open during the call; the graphics' controls go right after it.
  std::function<void()> onClosedByModule;

  static constexpr uintptr_t kFrameTimer = 1;

  // Internal: Pugl's event callback.
  int HandleEvent(const void* event);

 private:
  // The module's one Pugl world and the windows open in it.
  class SharedWorld;

  bool Enter();
  void Leave();
  void FrameTick();
  // A frame is due: drawn at the end of this turn of the loop, or asked of the system.
  void RequestFrame();
  void PresentChanges();
  void UpdateWorld(double timeoutSeconds);
  // The server destroyed the window (with the host's): nothing is drawn into it any more.
#ifndef _WIN32
  bool Gone() const { return mGone; }
#else
  bool Gone() const { return false; }
#endif
#ifndef _WIN32
  // XEmbed, client side.
  void SetEmbedInfo(bool mapped);
  void MapByItself();
  void OnEmbedMessage(long message);
  void ReleaseContextWithoutWindow();
#endif

  IGraphics& mGraphics;
  SharedWorld* mShared = nullptr;
  PuglWorldImpl* mWorld = nullptr;
  PuglViewImpl* mView = nullptr;
  bool mContextFailed = false;
  double mLastTick = -1.0;
  PartialPresent mPartial;
  bool mFramePending = false;
#ifndef _WIN32
  // Waiting for an embedder to take charge of mapping; since when (world time, seconds).
  bool mAwaitingEmbedder = false;
  double mAwaitingSince = 0.0;
  bool mInfoMapped = false;
  bool mGone = false;
  // What the context was made with, to make it current elsewhere when the window is gone.
  void* mGlContext = nullptr;
  void* mVisual = nullptr;
  int mDepth = 0;
#endif
};

}  // namespace qm
