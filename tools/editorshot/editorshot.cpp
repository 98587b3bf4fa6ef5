// Loads a bundle as a host does, opens its editor as a child of a window of our own and drives
// it with real pointer events (xdotool through the X server on Linux, SendInput on Windows): a
// drag on a control, a host resize, a fold by parameter and a click on the fold button, closing
// and reopening. It checks that the gesture's edits arrive bracketed, times the first picture and
// the idle editor's processor share, and saves screenshots of the window.
//
//   qm_editorshot BUNDLE OUT_DIR [--width PANEL_WIDTH] [--drag X Y DY]
//                 [--fold PARAM BUTTON_X BUTTON_Y | --no-fold] [--expect PARAM VALUE]
//
// Coordinates are unscaled panel pixels; --expect checks a parameter's plain value after the
// drag. Exit status 0 when every check passed.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics/png_writer.h"
#include "tests/platform/graphics/test_display.h"
#include "tools/testhost/test_host.h"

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

namespace qm {
namespace {

using namespace vst3;
using Clock = std::chrono::steady_clock;

int gFailures = 0, gPasses = 0;

void Check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  std::fflush(stdout);
  ++(ok ? gPasses : gFailures);
}

// The host's side of the desk: its window, frame, loop, pointer and screen.
class Desk final : public IPlugFrame
#ifndef _WIN32
    , public IRunLoop
#endif
{
 public:
  // Away from the screen's top edge, so that a drag may leave the panel upwards as it may in a
  // host, instead of stopping where the screen ends.
  Desk() : mParent(100, 100) {
#ifdef _WIN32
    SetWindowPos(static_cast<HWND>(Parent()), nullptr, 0, kTopMargin, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
#else
    if (Display* d = XOpenDisplay(nullptr)) {
      XMoveWindow(d, reinterpret_cast<Window>(Parent()), 0, kTopMargin);
      XSync(d, False);
      XCloseDisplay(d);
    }
#endif
  }
  static constexpr int kTopMargin = 200;

  void* Parent() const { return mParent.Handle(); }
  const char* Type() const { return test::ParentWindow::PlatformType(); }
  void Resize(int w, int h) {
    mParent.Resize(w, h);
    mWidth = w;
    mHeight = h;
  }

  tresult queryInterface(const TUID iid, void** obj) override {
#ifndef _WIN32
    if (IRunLoop::iid.Matches(iid)) return *obj = static_cast<IRunLoop*>(this), kResultOk;
#endif
    if (FUnknown::iid.Matches(iid) || IPlugFrame::iid.Matches(iid)) return *obj = static_cast<IPlugFrame*>(this), kResultOk;
    return *obj = nullptr, kNoInterface;
  }
  uint32 addRef() override { return 2; }
  uint32 release() override { return 1; }
  tresult resizeView(IPlugView* view, ViewRect* r) override {
    Resize(r->Width(), r->Height());
    return view->onSize(r);
  }

#ifndef _WIN32
  tresult registerEventHandler(IEventHandler* h, FileDescriptor fd) override {
    mFds.push_back({h, fd});
    return kResultOk;
  }
  tresult unregisterEventHandler(IEventHandler* h) override {
    std::erase_if(mFds, [h](const FdEntry& e) { return e.handler == h; });
    return kResultOk;
  }
  tresult registerTimer(ITimerHandler* h, uint64 ms) override {
    mTimers.push_back({h, static_cast<double>(ms) / 1000.0, 0.0});
    return kResultOk;
  }
  tresult unregisterTimer(ITimerHandler* h) override {
    std::erase_if(mTimers, [h](const TimerEntry& e) { return e.handler == h; });
    return kResultOk;
  }
#endif

  // Runs the host's loop for about `seconds`, with its 20 ms idle timers.
  void Pump(double seconds, testhost::HostContext& host) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    do {
      const double now = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
#ifdef _WIN32
      test::ParentWindow::PumpMessages(0.004);
#else
      fd_set set;
      FD_ZERO(&set);
      int top = -1;
      for (const FdEntry& e : mFds) {
        FD_SET(e.fd, &set);
        top = std::max(top, e.fd);
      }
      timeval tv{0, 4000};
      if (select(top + 1, &set, nullptr, nullptr, &tv) > 0) {
        const auto fds = mFds;
        for (const FdEntry& e : fds)
          if (FD_ISSET(e.fd, &set)) e.handler->onFDIsSet(e.fd);
      }
      for (auto& t : mTimers) {
        if (now >= t.due) {
          t.due = now + t.period;
          t.handler->onTimer();
          break;  // the list may have changed
        }
      }
#endif
      if (now - mLastIdle >= 0.02) {
        mLastIdle = now;
        host.FireTimers();
      }
    } while (Clock::now() < end);
  }

  // The pointer, in window pixels of the parent.
  void Press(int x, int y, testhost::HostContext& host) { Pointer(x, y, 1, host); }
  void MoveTo(int x, int y, testhost::HostContext& host) { Pointer(x, y, 0, host); }
  void Release(int x, int y, testhost::HostContext& host) { Pointer(x, y, -1, host); }

  // The window as the screen shows it, rows of RGBA from the top.
  bool Capture(std::vector<uint8_t>& rgba, int& w, int& h) {
    w = mWidth;
    h = mHeight;
    rgba.assign(static_cast<size_t>(w) * h * 4, 255);
#ifdef _WIN32
    HWND hwnd = static_cast<HWND>(Parent());
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, dib);
    const bool ok = BitBlt(mem, 0, 0, w, h, screen, origin.x, origin.y, SRCCOPY) && bits;
    if (ok) {
      const auto* p = static_cast<const uint8_t*>(bits);
      for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = p[i + 2];
        rgba[i + 1] = p[i + 1];
        rgba[i + 2] = p[i];
      }
    }
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return ok;
#else
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    XImage* image = XGetImage(d, reinterpret_cast<Window>(Parent()), 0, 0, static_cast<unsigned>(w),
                              static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (image) {
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const unsigned long p = XGetPixel(image, x, y);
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

  bool Screenshot(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w, h;
    return Capture(rgba, w, h) && WritePng(path, rgba, w, h);
  }

  // Whether the window shows anything but black around (x, y).
  bool LitNear(int x, int y) {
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

  static double CpuSeconds() {
#ifdef _WIN32
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto t = [](const FILETIME& f) { return (double(f.dwHighDateTime) * 4294967296.0 + f.dwLowDateTime) * 1e-7; };
    return t(kernel) + t(user);
#else
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_utime.tv_sec + r.ru_stime.tv_sec + 1e-6 * double(r.ru_utime.tv_usec + r.ru_stime.tv_usec);
#endif
  }

 private:
  // button: 1 press, -1 release, 0 move only.
  void Pointer(int x, int y, int button, testhost::HostContext& host) {
#ifdef _WIN32
    POINT p{x, y};
    ClientToScreen(static_cast<HWND>(Parent()), &p);
    SetCursorPos(p.x, p.y);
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
    std::vector<char*> argv{const_cast<char*>("xdotool")};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) return;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) Pump(0.01, host);
    Pump(0.15, host);
#endif
  }

  test::ParentWindow mParent;
  int mWidth = 100, mHeight = 100;
  double mLastIdle = 0.0;
#ifndef _WIN32
  struct FdEntry {
    IEventHandler* handler;
    int fd;
  };
  struct TimerEntry {
    ITimerHandler* handler;
    double period, due;
  };
  std::vector<FdEntry> mFds;
  std::vector<TimerEntry> mTimers;
#endif
};

std::string EditText(const std::vector<testhost::Edit>& edits) {
  std::string s;
  for (const auto& e : edits) {
    const char* kind = e.kind == testhost::Edit::kBegin ? "begin" : e.kind == testhost::Edit::kEnd ? "end" : "value";
    s += std::string(kind) + " " + std::to_string(e.id) + ", ";
  }
  return s;
}

int Run(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: qm_editorshot BUNDLE OUT_DIR [--width W] [--drag X Y DY] [--fold PARAM BX BY | --no-fold] [--expect PARAM VALUE]\n");
    return 2;
  }
  const std::string bundle = argv[1], out = argv[2];
  float dragX = 100, dragY = 50, dragDy = -30;
  int foldParam = 2;
  float foldX = 380, foldY = 84, panelWidth = 400;
  int expectParam = -1;
  double expectValue = 0.0;
  for (int i = 3; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--expect") && i + 2 < argc) {
      expectParam = std::stoi(argv[++i]), expectValue = std::stod(argv[++i]);
    } else if (!std::strcmp(argv[i], "--drag") && i + 3 < argc) {
      dragX = std::stof(argv[++i]), dragY = std::stof(argv[++i]), dragDy = std::stof(argv[++i]);
    } else if (!std::strcmp(argv[i], "--fold") && i + 3 < argc) {
      foldParam = std::stoi(argv[++i]), foldX = std::stof(argv[++i]), foldY = std::stof(argv[++i]);
    } else if (!std::strcmp(argv[i], "--width") && i + 1 < argc) {
      panelWidth = std::stof(argv[++i]);
    } else if (!std::strcmp(argv[i], "--no-fold")) {
      foldParam = -1;
    }
  }
  if (!test::EnsureDisplay()) {
    std::fprintf(stderr, "no display\n");
    return 2;
  }
  std::string error;
  auto module = testhost::Module::Load(bundle, error);
  if (!module) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
  auto instance = testhost::Instance::Create(*module, {}, error);
  if (!instance) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
  testhost::HostContext& host = instance->Context();
  Desk desk;

  double firstPicture = 0.0;
  const auto open = [&]() -> IPlugView* {
    IPlugView* view = instance->Controller()->createView("editor");
    if (!view) return nullptr;
    view->setFrame(&desk);
    ViewRect r{};
    view->getSize(&r);
    desk.Resize(r.Width(), r.Height());
    const auto start = Clock::now();
    if (view->attached(desk.Parent(), desk.Type()) != kResultOk) {
      view->release();
      return nullptr;
    }
    // The first picture: the panel's middle shows something.
    while (!desk.LitNear(r.Width() / 2, r.Height() / 2) && Clock::now() - start < std::chrono::seconds(3))
      desk.Pump(0.005, host);
    firstPicture = std::chrono::duration<double>(Clock::now() - start).count();
    desk.Pump(0.3, host);
    return view;
  };

  IPlugView* view = open();
  Check(view != nullptr, "the editor opens in a window of its own with a GL context");
  if (!view) return 1;
  Check(firstPicture < 0.5, "first full picture in " + std::to_string(int(firstPicture * 1000)) + " ms");
  {
    // An open editor with nothing moving: the host's loop keeps running, the editor idles.
    desk.Pump(1.0, host);
    const double cpu = Desk::CpuSeconds();
    const auto start = Clock::now();
    desk.Pump(2.0, host);
    const double share = (Desk::CpuSeconds() - cpu) / std::chrono::duration<double>(Clock::now() - start).count();
    Check(share < 0.03, "an idle editor takes " + std::to_string(share * 100).substr(0, 4) + " % of a core");
  }
  ViewRect size{};
  view->getSize(&size);
  Check(desk.Screenshot(out + "/editor_open.png"), "screenshot of the open editor");

  // A drag with the real pointer: press, move in steps, release.
  const float s = float(size.Width()) / panelWidth;  // window pixels per panel pixel
  const auto px = [&](float v) { return static_cast<int>(std::lround(v * s)); };
  instance->Handler().edits.clear();
  desk.Press(px(dragX), px(dragY), host);
  for (int step = 1; step <= 5; ++step) desk.MoveTo(px(dragX), px(dragY + dragDy * float(step) / 5.f), host);
  desk.Release(px(dragX), px(dragY + dragDy), host);
  const std::string edits = EditText(instance->Handler().edits);
  std::printf("     edits: %s\n", edits.c_str());
  Check(edits.rfind("begin ", 0) == 0 && edits.find("value ") != std::string::npos && edits.find("end ") != std::string::npos,
        "the drag's edits arrive as begin, values, end");
  if (expectParam >= 0) {
    const double value = instance->Plain(static_cast<ParamID>(expectParam));
    Check(std::fabs(value - expectValue) < 1e-6,
          "parameter " + std::to_string(expectParam) + " is " + std::to_string(value) + " after the drag");
  }
  Check(desk.Screenshot(out + "/editor_dragged.png"), "screenshot after the drag");

  // The host resizes the view: the editor keeps its aspect and follows.
  ViewRect bigger{0, 0, size.Width() * 4 / 3, size.Height()};
  view->checkSizeConstraint(&bigger);
  desk.Resize(bigger.Width(), bigger.Height());
  view->onSize(&bigger);
  desk.Pump(0.6, host);
  ViewRect now{};
  view->getSize(&now);
  Check(now.Width() == bigger.Width() && now.Height() == bigger.Height(),
        "a host resize to " + std::to_string(bigger.Width()) + " x " + std::to_string(bigger.Height()) + " is followed");
  Check(desk.Screenshot(out + "/editor_resized.png"), "screenshot after the resize");
  Check(desk.LitNear(bigger.Width() - 20, bigger.Height() - 20), "the resized editor is drawn to its corner");

  // Fold: the parameter links the strips; the idle pass folds; the fold button unfolds.
  if (foldParam >= 0) {
    instance->Controller()->setParamNormalized(static_cast<ParamID>(foldParam), 1.0);
    desk.Pump(0.3, host);
    view->getSize(&now);
    Check(now.Height() * 2 == bigger.Height(), "linking folds the editor to one strip");
    Check(desk.Screenshot(out + "/editor_folded.png"), "screenshot of the folded editor");
    const float s2 = float(now.Width()) / float(size.Width()) * s;
    const int bx = static_cast<int>(std::lround(foldX * s2)), by = static_cast<int>(std::lround(foldY * s2));
    desk.Press(bx, by, host);
    desk.Release(bx, by, host);
    desk.Pump(0.2, host);
    view->getSize(&now);
    Check(now.Height() == bigger.Height(), "the fold button unfolds it");
  }

  // Close and reopen.
  view->removed();
  view->release();
  desk.Pump(0.1, host);
  view = open();
  Check(view != nullptr, "the editor opens again");
  if (view) {
    Check(desk.Screenshot(out + "/editor_reopened.png"), "screenshot of the reopened editor");
    view->removed();
    view->release();
  }
  instance.reset();
  module.reset();
  std::printf("%d passed, %d failed\n", gPasses, gFailures);
  return gFailures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace qm

int main(int argc, char** argv) { return qm::Run(argc, argv); }
