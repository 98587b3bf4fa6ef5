/*
 * Stands in for a plug-in host's window: it holds the parent window, answers the editor's frame
 * calls and, outside Windows, its run-loop calls. Handlers registered there run only inside Pump,
 * on the calling thread, so an editor moves on only while Pump is running. Pointer injects real
 * input and pumps until it has had time to act. Capture reads the picture back at the size that
 * Resize last stored, and Screenshot and LitNear both build on it.
 */
#include "tools/editorshot/desk.h"

#include <algorithm>
#include <chrono>

#include "platform/graphics/editor_view.h"
#include "platform/graphics/png_writer.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <spawn.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>
// Last: Xlib's macros would clash with the names of the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
extern char** environ;
#endif

namespace qm::editorshot {

using namespace vst3;
using Clock = std::chrono::steady_clock;

Desk::Desk() : mParent(100, 100) { Resize(100, 100); }

void Desk::ScreenSize(int& w, int& h) {
#ifdef _WIN32
  w = GetSystemMetrics(SM_CXSCREEN);
  h = GetSystemMetrics(SM_CYSCREEN);
#else
  w = h = 0;
  if (Display* d = XOpenDisplay(nullptr)) {
    w = DisplayWidth(d, DefaultScreen(d));
    h = DisplayHeight(d, DefaultScreen(d));
    XCloseDisplay(d);
  }
#endif
}

void Desk::Resize(int w, int h) {
  mParent.Resize(w, h);
  mWidth = w;
  mHeight = h;
  // The screen is read back, so the window must lie whole on it.
  int screenW, screenH;
  ScreenSize(screenW, screenH);
  // A window of 1200 rows on a 1080-row screen gives -120, clamped to 0; a shorter one gets at
  // most kTopMargin above it.
  const int top = std::clamp(screenH - h, 0, kTopMargin);
#ifdef _WIN32
  SetWindowPos(static_cast<HWND>(Parent()), nullptr, 0, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
#else
  if (Display* d = XOpenDisplay(nullptr)) {
    XMoveWindow(d, reinterpret_cast<Window>(Parent()), 0, top);
    XSync(d, False);
    XCloseDisplay(d);
  }
#endif
}

// Each interface is a base with its own address, hence the casts before storing into a void
// pointer. FUnknown is answered through the IPlugFrame base, the same pointer that a query for
// IPlugFrame gets.
tresult Desk::queryInterface(const TUID iid, void** obj) {
#ifndef _WIN32
  if (IRunLoop::iid.Matches(iid)) return *obj = static_cast<IRunLoop*>(this), kResultOk;
#endif
  if (FUnknown::iid.Matches(iid) || IPlugFrame::iid.Matches(iid)) return *obj = static_cast<IPlugFrame*>(this), kResultOk;
  return *obj = nullptr, kNoInterface;
}

// The parent grows first, so the view already has its room when onSize tells it the new size.
tresult Desk::resizeView(IPlugView* view, ViewRect* r) {
  Resize(r->Width(), r->Height());
  return view->onSize(r);
}

#ifndef _WIN32
tresult Desk::registerEventHandler(IEventHandler* h, FileDescriptor fd) {
  mFds.push_back({h, fd});
  return kResultOk;
}

// Drops every descriptor registered with this handler, and succeeds even if there was none.
tresult Desk::unregisterEventHandler(IEventHandler* h) {
  std::erase_if(mFds, [h](const FdEntry& e) { return e.handler == h; });
  return kResultOk;
}

tresult Desk::registerTimer(ITimerHandler* h, uint64 ms) {
  // The period is kept in seconds, 16 ms as 0.016, and a due time of 0 lets the timer fire without
  // waiting out a first period.
  mTimers.push_back({h, static_cast<double>(ms) / 1000.0, 0.0});
  return kResultOk;
}

tresult Desk::unregisterTimer(ITimerHandler* h) {
  std::erase_if(mTimers, [h](const TimerEntry& e) { return e.handler == h; });
  return kResultOk;
}
#endif

// The test comes at the end of the loop, so even a zero duration makes one pass.
void Desk::Pump(double seconds, testhost::HostContext& host) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  do {
    const double now = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
#ifdef _WIN32
    test::ParentWindow::PumpMessages(0.004);
#else
    fd_set set;
    FD_ZERO(&set);
    // With no descriptors top + 1 is 0, and select merely sleeps for its 4 ms timeout, which keeps
    // the loop from spinning.
    int top = -1;
    for (const FdEntry& e : mFds) {
      FD_SET(e.fd, &set);
      top = std::max(top, e.fd);
    }
    timeval tv{0, 4000};
    if (select(top + 1, &set, nullptr, nullptr, &tv) > 0) {
      // A handler may register or unregister while it runs, which would invalidate iteration over
      // mFds itself; hence the copy.
      const auto fds = mFds;
      for (const FdEntry& e : fds)
        if (FD_ISSET(e.fd, &set)) e.handler->onFDIsSet(e.fd);
    }
    for (auto& t : mTimers) {
      if (now >= t.due) {
        // Set before the callback, which may erase this entry and leave `t` dangling. Counting
        // from now means missed ticks are not made up.
        t.due = now + t.period;
        t.handler->onTimer();
        break;  // the list may have changed
      }
    }
#endif
    // mLastIdle outlives the call, so the host's timers stay at least 20 ms apart across short
    // successive pumps too.
    if (now - mLastIdle >= 0.02) {
      mLastIdle = now;
      host.FireTimers();
    }
  } while (Clock::now() < end);
}

bool Desk::Capture(std::vector<uint8_t>& rgba, int& w, int& h) {
  w = mWidth;
  h = mHeight;
  // Filling with 255 makes alpha opaque from the start and leaves white whatever the X11 path
  // cannot read.
  rgba.assign(static_cast<size_t>(w) * h * 4, 255);
#ifdef _WIN32
  auto* readback = mView ? Query<IEditorFrameReadback>(mView) : nullptr;
  if (!readback) return false;
  int32 fw = 0, fh = 0;
  // The frame reports its own size, which replaces the window's on success.
  const bool ok = readback->readFrame(rgba.data(), static_cast<int32>(rgba.size()), &fw, &fh) == kResultOk;
  readback->release();
  if (ok) {
    w = fw;
    h = fh;
    rgba.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  }
  return ok;
#else
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  // The server reads only what is on the screen: a window taller or wider than what is left of
  // the screen is read as far as the screen goes.
  const Window window = reinterpret_cast<Window>(Parent());
  int left = 0, top = 0;
  Window child;
  // Root coordinates give the true place on the screen. With the top at 40 on a 1080-row screen,
  // 1040 rows of a 1200-row window are read.
  XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &left, &top, &child);
  const int visibleW = std::clamp(DisplayWidth(d, DefaultScreen(d)) - left, 0, w);
  const int visibleH = std::clamp(DisplayHeight(d, DefaultScreen(d)) - top, 0, h);
  XImage* image = visibleW > 0 && visibleH > 0
                      ? XGetImage(d, window, 0, 0, static_cast<unsigned>(visibleW), static_cast<unsigned>(visibleH),
                                  AllPlanes, ZPixmap)
                      : nullptr;
  if (image) {
    for (int y = 0; y < visibleH; ++y)
      for (int x = 0; x < visibleW; ++x) {
        const unsigned long p = XGetPixel(image, x, y);
        // Rows are spaced by the full width w, not visibleW, so a clipped picture keeps its
        // layout. A pixel of 0x112233 is stored as 0x11, 0x22, 0x33.
        uint8_t* o = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        o[0] = static_cast<uint8_t>((p >> 16) & 0xFF);
        o[1] = static_cast<uint8_t>((p >> 8) & 0xFF);
        o[2] = static_cast<uint8_t>(p & 0xFF);
      }
    XDestroyImage(image);
  }
  XCloseDisplay(d);
  return image != nullptr;
#endif
}

bool Desk::Screenshot(const std::string& path) {
  std::vector<uint8_t> rgba;
  int w, h;
  return Capture(rgba, w, h) && WritePng(path, rgba, w, h);
}

// Looks for any pixel that is not pure black in the 16 by 16 square from x - 8 to x + 7, cut at
// the edges: x = 3 scans columns 0 to 10. A failed capture also gives false.
bool Desk::LitNear(int x, int y) {
  std::vector<uint8_t> rgba;
  int w, h;
  if (!Capture(rgba, w, h)) return false;
  for (int j = std::max(0, y - 8); j < std::min(h, y + 8); ++j)
    for (int i = std::max(0, x - 8); i < std::min(w, x + 8); ++i) {
      const uint8_t* p = &rgba[(static_cast<size_t>(j) * w + i) * 4];
      if (p[0] || p[1] || p[2]) return true;
    }
  return false;
}

double Desk::CpuSeconds() {
#ifdef _WIN32
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  // FILETIME counts 100 ns units in two 32-bit halves, so 10,000,000 units make one second.
  const auto t = [](const FILETIME& f) { return (double(f.dwHighDateTime) * 4294967296.0 + f.dwLowDateTime) * 1e-7; };
  return t(kernel) + t(user);
#else
  // RUSAGE_SELF covers all threads of this process but not its children, so xdotool's time stays
  // out.
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return r.ru_utime.tv_sec + r.ru_stime.tv_sec + 1e-6 * double(r.ru_utime.tv_usec + r.ru_stime.tv_usec);
#endif
}

// A positive button presses, a negative one releases and zero only moves, so a drag is a press,
// some moves and a release in separate calls.
void Desk::Pointer(int x, int y, int button, testhost::HostContext& host) {
#ifdef _WIN32
  POINT p{x, y};
  ClientToScreen(static_cast<HWND>(Parent()), &p);
  SetCursorPos(p.x, p.y);
  // Lets the editor handle the move before the button arrives.
  Pump(0.03, host);
  if (button != 0) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = button > 0 ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInput(1, &in, sizeof in);
  }
  Pump(0.1, host);
#else
  std::vector<std::string> args{"mousemove", "--window", std::to_string(reinterpret_cast<uintptr_t>(Parent())),
                                std::to_string(x), std::to_string(y)};
  if (button > 0) args.push_back("mousedown"), args.push_back("1");
  if (button < 0) args.push_back("mouseup"), args.push_back("1");
  // argv points into the strings of args, so args must stay unchanged until the spawn.
  std::vector<char*> argv{const_cast<char*>("xdotool")};
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) return;
  // Pumping while xdotool runs keeps the editor responsive, and the waitpid that ends the loop
  // also reaps the child.
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) Pump(0.01, host);
  Pump(0.15, host);
#endif
}

}  // namespace qm::editorshot
