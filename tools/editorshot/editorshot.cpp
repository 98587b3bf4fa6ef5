// Loads a bundle as a host does, opens its editor as a child of a window of our own and drives
// it through the X server with real pointer events (xdotool): a drag on a control, a host
// resize, a fold by parameter and a click on the fold button, closing and reopening. It checks
// that the gesture's edits arrive bracketed and saves screenshots of the window.
//
//   qm_editorshot BUNDLE OUT_DIR [--width PANEL_WIDTH] [--drag X Y DY]
//                 [--fold PARAM BUTTON_X BUTTON_Y | --no-fold]
//
// Coordinates are unscaled panel pixels. Exit status 0 when every check passed.

#include <spawn.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Last: Xlib's macros would clash with the names of the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace qm {
namespace {

using namespace vst3;
using Clock = std::chrono::steady_clock;

int gFailures = 0, gPasses = 0;

void Check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  ++(ok ? gPasses : gFailures);
}

// The host's window frame: resizes the parent window, and runs the view's run-loop handlers.
class Frame final : public IPlugFrame, public IRunLoop {
 public:
  Frame(Display* d, Window w) : mDisplay(d), mWindow(w) {}

  tresult queryInterface(const TUID iid, void** obj) override {
    if (IRunLoop::iid.Matches(iid)) *obj = static_cast<IRunLoop*>(this);
    else if (FUnknown::iid.Matches(iid) || IPlugFrame::iid.Matches(iid)) *obj = static_cast<IPlugFrame*>(this);
    else return *obj = nullptr, kNoInterface;
    return kResultOk;
  }
  uint32 addRef() override { return 2; }
  uint32 release() override { return 1; }

  tresult resizeView(IPlugView* view, ViewRect* r) override {
    resizes.emplace_back(r->Width(), r->Height());
    XResizeWindow(mDisplay, mWindow, static_cast<unsigned>(r->Width()), static_cast<unsigned>(r->Height()));
    XSync(mDisplay, False);
    return view->onSize(r);
  }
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

  // Runs the handlers for about `seconds`, with the host's own 20 ms timers.
  void Pump(double seconds, testhost::HostContext& host) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    double lastIdle = 0.0;
    while (Clock::now() < end) {
      const double now = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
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
      if (now - lastIdle >= 0.02) {
        lastIdle = now;
        host.FireTimers();
      }
    }
  }

  std::vector<std::pair<int, int>> resizes;

 private:
  struct FdEntry {
    IEventHandler* handler;
    int fd;
  };
  struct TimerEntry {
    ITimerHandler* handler;
    double period, due;
  };
  Display* mDisplay;
  Window mWindow;
  std::vector<FdEntry> mFds;
  std::vector<TimerEntry> mTimers;
};

// Runs xdotool with the arguments and keeps the editor's loop going until it is done.
bool Xdotool(const std::vector<std::string>& args, Frame& frame, testhost::HostContext& host) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>("xdotool"));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) frame.Pump(0.01, host);
  frame.Pump(0.15, host);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool Screenshot(Display* d, Window w, const std::string& path) {
  XWindowAttributes a;
  XGetWindowAttributes(d, w, &a);
  XImage* image = XGetImage(d, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes,
                            ZPixmap);
  if (!image) return false;
  std::vector<uint8_t> rgba(static_cast<size_t>(a.width) * a.height * 4);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      uint8_t* o = &rgba[(static_cast<size_t>(y) * a.width + x) * 4];
      o[0] = static_cast<uint8_t>((p >> 16) & 0xFF);
      o[1] = static_cast<uint8_t>((p >> 8) & 0xFF);
      o[2] = static_cast<uint8_t>(p & 0xFF);
      o[3] = 255;
    }
  XDestroyImage(image);
  return WritePng(path, rgba, a.width, a.height);
}

// Whether the window shows anything but black around (x, y).
bool LitNear(Display* d, Window w, int x, int y) {
  XImage* image = XGetImage(d, w, x - 8, y - 8, 16, 16, AllPlanes, ZPixmap);
  if (!image) return false;
  bool lit = false;
  for (int j = 0; j < 16; ++j)
    for (int i = 0; i < 16; ++i) lit = lit || (XGetPixel(image, i, j) & 0xFFFFFF) != 0;
  XDestroyImage(image);
  return lit;
}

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
    std::fprintf(stderr, "usage: qm_editorshot BUNDLE OUT_DIR [--width W] [--drag X Y DY] [--fold PARAM BX BY | --no-fold]\n");
    return 2;
  }
  const std::string bundle = argv[1], out = argv[2];
  float dragX = 100, dragY = 50, dragDy = -30;
  int foldParam = 2;
  float foldX = 380, foldY = 84, panelWidth = 400;
  for (int i = 3; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--drag") && i + 3 < argc) {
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
    std::fprintf(stderr, "no X server\n");
    return 2;
  }
  std::string error;
  auto module = testhost::Module::Load(bundle, error);
  if (!module) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
  auto instance = testhost::Instance::Create(*module, {}, error);
  if (!instance) return std::fprintf(stderr, "%s\n", error.c_str()), 1;

  Display* d = XOpenDisplay(nullptr);
  const Window parent = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 100, 100, 0, 0, 0);
  XMapWindow(d, parent);
  XSync(d, False);
  Frame frame(d, parent);
  testhost::HostContext& host = instance->Context();

  double firstPicture = 0.0;
  const auto open = [&]() -> IPlugView* {
    IPlugView* view = instance->Controller()->createView("editor");
    if (!view) return nullptr;
    view->setFrame(&frame);
    ViewRect r{};
    view->getSize(&r);
    XResizeWindow(d, parent, static_cast<unsigned>(r.Width()), static_cast<unsigned>(r.Height()));
    XSync(d, False);
    const auto start = Clock::now();
    if (view->attached(reinterpret_cast<void*>(parent), kPlatformTypeX11EmbedWindowID) != kResultOk) {
      view->release();
      return nullptr;
    }
    // The first picture: the panel's middle shows something.
    while (!LitNear(d, parent, r.Width() / 2, r.Height() / 2) && Clock::now() - start < std::chrono::seconds(3))
      frame.Pump(0.005, host);
    firstPicture = std::chrono::duration<double>(Clock::now() - start).count();
    frame.Pump(0.3, host);
    return view;
  };

  IPlugView* view = open();
  Check(view != nullptr, "the editor opens in a window of its own with a GL context");
  if (!view) return 1;
  Check(firstPicture < 0.5, "first full picture in " + std::to_string(int(firstPicture * 1000)) + " ms");
  {
    // An open editor with nothing moving: the host's loop keeps running, the editor idles.
    // The first two seconds of the value plate's timer are left to pass first.
    frame.Pump(1.0, host);
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    const auto start = Clock::now();
    frame.Pump(2.0, host);
    getrusage(RUSAGE_SELF, &after);
    const auto cpu = [](const rusage& r) {
      return r.ru_utime.tv_sec + r.ru_stime.tv_sec + 1e-6 * double(r.ru_utime.tv_usec + r.ru_stime.tv_usec);
    };
    const double share = (cpu(after) - cpu(before)) / std::chrono::duration<double>(Clock::now() - start).count();
    Check(share < 0.03, "an idle editor takes " + std::to_string(share * 100).substr(0, 4) + " % of a core");
  }
  ViewRect size{};
  view->getSize(&size);
  Check(Screenshot(d, parent, out + "/editor_open.png"), "screenshot of the open editor");

  // A drag with the real pointer: press, move in steps, release.
  const float s = float(size.Width()) / panelWidth;  // window pixels per panel pixel
  const std::string win = std::to_string(parent);
  const auto px = [&](float v) { return std::to_string(static_cast<int>(std::lround(v * s))); };
  instance->Handler().edits.clear();
  Xdotool({"mousemove", "--window", win, px(dragX), px(dragY), "mousedown", "1"}, frame, host);
  for (int step = 1; step <= 5; ++step)
    Xdotool({"mousemove", "--window", win, px(dragX), px(dragY + dragDy * float(step) / 5.f)}, frame, host);
  Xdotool({"mouseup", "1"}, frame, host);
  const std::string edits = EditText(instance->Handler().edits);
  std::printf("     edits: %s\n", edits.c_str());
  Check(edits.rfind("begin ", 0) == 0 && edits.find("value ") != std::string::npos &&
            edits.size() > 6 && edits.find("end ") != std::string::npos,
        "the drag's edits arrive as begin, values, end");
  Check(Screenshot(d, parent, out + "/editor_dragged.png"), "screenshot after the drag");

  // The host resizes the view: the editor keeps its aspect and follows.
  ViewRect bigger{0, 0, size.Width() * 4 / 3, size.Height()};
  view->checkSizeConstraint(&bigger);
  XResizeWindow(d, parent, static_cast<unsigned>(bigger.Width()), static_cast<unsigned>(bigger.Height()));
  XSync(d, False);
  view->onSize(&bigger);
  frame.Pump(0.6, host);
  ViewRect now{};
  view->getSize(&now);
  Check(now.Width() == bigger.Width() && now.Height() == bigger.Height(),
        "a host resize to " + std::to_string(bigger.Width()) + " x " + std::to_string(bigger.Height()) + " is followed");
  Check(Screenshot(d, parent, out + "/editor_resized.png"), "screenshot after the resize");
  Check(LitNear(d, parent, bigger.Width() - 20, bigger.Height() - 20), "the resized editor is drawn to its corner");

  // Fold: the parameter links the strips; the idle pass folds; the fold button unfolds.
  if (foldParam >= 0) {
    instance->Controller()->setParamNormalized(static_cast<ParamID>(foldParam), 1.0);
    frame.Pump(0.3, host);
    view->getSize(&now);
    Check(now.Height() * 2 == bigger.Height(), "linking folds the editor to one strip");
    Check(Screenshot(d, parent, out + "/editor_folded.png"), "screenshot of the folded editor");
    const float s2 = float(now.Width()) / float(size.Width()) * s;
    const auto px2 = [&](float v) { return std::to_string(static_cast<int>(std::lround(v * s2))); };
    Xdotool({"mousemove", "--window", win, px2(foldX), px2(foldY), "click", "1"}, frame, host);
    frame.Pump(0.2, host);
    view->getSize(&now);
    Check(now.Height() == bigger.Height(), "the fold button unfolds it");
  }

  // Close and reopen.
  view->removed();
  view->release();
  frame.Pump(0.1, host);
  view = open();
  Check(view != nullptr, "the editor opens again");
  if (view) {
    Check(Screenshot(d, parent, out + "/editor_reopened.png"), "screenshot of the reopened editor");
    view->removed();
    view->release();
  }
  instance.reset();
  module.reset();
  XDestroyWindow(d, parent);
  XCloseDisplay(d);
  std::printf("%d passed, %d failed\n", gPasses, gFailures);
  return gFailures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace qm

int main(int argc, char** argv) { return qm::Run(argc, argv); }
