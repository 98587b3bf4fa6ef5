// Every device's editor in a host that embeds it by XEmbed, as the reference host of the VST 3
// SDK does on Linux: the host listens for the plug-in's window to appear in its own, reads the
// window's _XEMBED_INFO there and then (giving up when it is missing or says the window is
// mapped already), announces itself with XEMBED_EMBEDDED_NOTIFY, maps and sizes the window itself
// and sends it XEMBED_WINDOW_ACTIVATE and XEMBED_FOCUS_IN. The editor's picture must reach the
// screen, and closing must leave the host running.

#include <sys/select.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/graphics/editor_view.h"
#include "tests/family/family.h"
#include "tests/platform/graphics/test_display.h"

// Last: Xlib's macros would clash with the names of the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace qm::family {
namespace {

using namespace vst3;
using Clock = std::chrono::steady_clock;

constexpr long kEmbedMapped = 1 << 0;
constexpr long kEmbeddedNotify = 0;
constexpr long kWindowActivate = 1;
constexpr long kFocusIn = 4;
constexpr long kFocusCurrent = 0;

struct EmbedInfo {
  bool present = false;
  long version = -1;
  long flags = 0;
};

// The host: its own connection and window, the view's frame, and the run loop it offers.
class XEmbedHost final : public IPlugFrame, public IRunLoop {
 public:
  XEmbedHost(int width, int height) : mDisplay(XOpenDisplay(nullptr)) {
    if (!mDisplay) return;
    mEmbedAtom = XInternAtom(mDisplay, "_XEMBED", False);
    mInfoAtom = XInternAtom(mDisplay, "_XEMBED_INFO", False);
    mWindow = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), 0, 0, 0);
    XSelectInput(mDisplay, mWindow, SubstructureNotifyMask | StructureNotifyMask);
    XMapWindow(mDisplay, mWindow);
    XSync(mDisplay, False);
  }
  ~XEmbedHost() {
    if (!mDisplay) return;
    XDestroyWindow(mDisplay, mWindow);
    XCloseDisplay(mDisplay);
  }
  bool Ready() const { return mDisplay != nullptr; }
  void* Parent() const { return reinterpret_cast<void*>(mWindow); }

  tresult queryInterface(const TUID iid, void** obj) override {
    if (IRunLoop::iid.Matches(iid)) return *obj = static_cast<IRunLoop*>(this), kResultOk;
    if (FUnknown::iid.Matches(iid) || IPlugFrame::iid.Matches(iid)) return *obj = static_cast<IPlugFrame*>(this), kResultOk;
    return *obj = nullptr, kNoInterface;
  }
  uint32 addRef() override { return 2; }
  uint32 release() override { return 1; }
  tresult resizeView(IPlugView* view, ViewRect* r) override {
    XResizeWindow(mDisplay, mWindow, static_cast<unsigned>(r->Width()), static_cast<unsigned>(r->Height()));
    return view->onSize(r);
  }
  tresult registerEventHandler(IEventHandler* handler, FileDescriptor fd) override {
    mFds.push_back({handler, fd});
    return kResultOk;
  }
  tresult unregisterEventHandler(IEventHandler* handler) override {
    std::erase_if(mFds, [handler](const FdEntry& e) { return e.handler == handler; });
    return kResultOk;
  }
  tresult registerTimer(ITimerHandler* handler, uint64 ms) override {
    mTimers.push_back({handler, static_cast<double>(ms) / 1000.0, 0.0});
    return kResultOk;
  }
  tresult unregisterTimer(ITimerHandler* handler) override {
    std::erase_if(mTimers, [handler](const TimerEntry& e) { return e.handler == handler; });
    return kResultOk;
  }

  // One turn of the host's loop: its own events, the plug-in's file descriptors and timers, and
  // the host context's 20 ms timers.
  void Turn(testhost::HostContext& context) {
    fd_set set;
    FD_ZERO(&set);
    int top = ConnectionNumber(mDisplay);
    FD_SET(top, &set);
    for (const FdEntry& e : mFds) {
      FD_SET(e.fd, &set);
      top = std::max(top, e.fd);
    }
    timeval tv{0, 4000};
    select(top + 1, &set, nullptr, nullptr, &tv);
    while (XPending(mDisplay) > 0) {
      XEvent event;
      XNextEvent(mDisplay, &event);
      if (event.type == CreateNotify && event.xcreatewindow.parent == mWindow && !mChild) Embed(event.xcreatewindow.window);
      if (event.type == MapNotify && event.xmap.window == mChild) mChildMapped = true;
    }
    const auto fds = mFds;
    for (const FdEntry& e : fds)
      if (FD_ISSET(e.fd, &set)) e.handler->onFDIsSet(e.fd);
    const double now = Seconds();
    for (auto& t : mTimers) {
      if (now >= t.due) {
        t.due = now + t.period;
        t.handler->onTimer();
        break;  // the list may have changed
      }
    }
    if (now - mLastIdle >= 0.02) {
      mLastIdle = now;
      context.FireTimers();
    }
  }

  Window Child() const { return mChild; }
  bool ChildMapped() const { return mChildMapped; }
  // What the plug-in's window carried when it appeared.
  const EmbedInfo& InfoAtCreation() const { return mInfoAtCreation; }
  EmbedInfo ReadInfo(Window window) const {
    EmbedInfo info;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(mDisplay, window, mInfoAtom, 0, 2, False, mInfoAtom, &type, &format, &count, &after,
                           &data) == Success &&
        type == mInfoAtom && format == 32 && count == 2) {
      const auto* words = reinterpret_cast<const long*>(data);
      info = {true, words[0], words[1]};
    }
    if (data) XFree(data);
    return info;
  }

  // The part of the host's window that lies on the screen (it starts at the screen's corner).
  void VisibleSize(int& width, int& height) const {
    width = std::min(width, DisplayWidth(mDisplay, DefaultScreen(mDisplay)));
    height = std::min(height, DisplayHeight(mDisplay, DefaultScreen(mDisplay)));
  }
  // The host's window as the screen shows it, rows of RGB, `width` by `height` from its corner.
  std::vector<uint8_t> Capture(int width, int height) const {
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3, 0);
    XImage* image = XGetImage(mDisplay, mWindow, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (!image) return {};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const unsigned long p = XGetPixel(image, x, y);
        uint8_t* o = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        o[0] = static_cast<uint8_t>((p >> 16) & 0xFF);
        o[1] = static_cast<uint8_t>((p >> 8) & 0xFF);
        o[2] = static_cast<uint8_t>(p & 0xFF);
      }
    XDestroyImage(image);
    return rgb;
  }

 private:
  struct FdEntry {
    IEventHandler* handler;
    int fd;
  };
  struct TimerEntry {
    ITimerHandler* handler;
    double period, due;
  };

  static double Seconds() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

  void Embed(Window child) {
    mChild = child;
    mInfoAtCreation = ReadInfo(child);
    if (!mInfoAtCreation.present || (mInfoAtCreation.flags & kEmbedMapped)) return;  // the reference host gives up
    Send(kEmbeddedNotify, 0, static_cast<long>(mWindow), 0);
    XWindowAttributes parent;
    XGetWindowAttributes(mDisplay, mWindow, &parent);
    XMapWindow(mDisplay, child);
    XResizeWindow(mDisplay, child, static_cast<unsigned>(parent.width), static_cast<unsigned>(parent.height));
    Send(kWindowActivate, 0, 0, 0);
    Send(kFocusIn, kFocusCurrent, 0, 0);
    XSync(mDisplay, False);
  }

  void Send(long message, long detail, long data1, long data2) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = mChild;
    event.xclient.message_type = mEmbedAtom;
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = message;
    event.xclient.data.l[2] = detail;
    event.xclient.data.l[3] = data1;
    event.xclient.data.l[4] = data2;
    XSendEvent(mDisplay, mChild, False, NoEventMask, &event);
  }

  Display* mDisplay;
  Window mWindow = 0;
  Atom mEmbedAtom = None, mInfoAtom = None;
  Window mChild = 0;
  bool mChildMapped = false;
  EmbedInfo mInfoAtCreation;
  std::vector<FdEntry> mFds;
  std::vector<TimerEntry> mTimers;
  double mLastIdle = 0.0;
};

// How much of a grid over the picture on the screen (`width` by `height`) matches the view's own
// last frame (`frameWidth` wide).
double ShareLikeTheFrame(const std::vector<uint8_t>& screen, int width, int height, const std::vector<uint8_t>& frame,
                         int frameWidth) {
  int same = 0, points = 0;
  for (int gy = 0; gy < 16; ++gy)
    for (int gx = 0; gx < 16; ++gx) {
      const size_t x = static_cast<size_t>((gx * 2 + 1) * width / 32), y = static_cast<size_t>((gy * 2 + 1) * height / 32);
      const uint8_t* s = &screen[(y * width + x) * 3];
      const uint8_t* f = &frame[(y * frameWidth + x) * 4];
      bool close = true;
      for (int c = 0; c < 3; ++c) close = close && std::abs(int(s[c]) - int(f[c])) <= 2;
      same += close;
      ++points;
    }
  return static_cast<double>(same) / points;
}

size_t DistinctColours(const std::vector<uint8_t>& rgb) {
  std::vector<uint32_t> colours;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3 * 97) colours.push_back((rgb[i] << 16) | (rgb[i + 1] << 8) | rgb[i + 2]);
  std::sort(colours.begin(), colours.end());
  return static_cast<size_t>(std::unique(colours.begin(), colours.end()) - colours.begin());
}

class FamilyXEmbed : public ::testing::TestWithParam<Device> {};

TEST_P(FamilyXEmbed, AnEmbedderShowsTheEditorAndClosesIt) {
  if (!test::EnsureDisplay()) GTEST_SKIP() << "no X server";
  QM_LOAD_DEVICE(module);
  std::string error;
  auto instance = testhost::Instance::Create(*module, {48000.0, 256, true}, error);
  ASSERT_TRUE(instance) << error;
  IPlugView* view = instance->Controller()->createView("editor");
  ASSERT_NE(view, nullptr);
  ViewRect size{};
  view->getSize(&size);
  const int width = size.Width(), height = size.Height();
  XEmbedHost host(width, height);
  ASSERT_TRUE(host.Ready());
  view->setFrame(&host);
  ASSERT_EQ(view->attached(host.Parent(), kPlatformTypeX11EmbedWindowID), kResultOk);

  const auto turnUntil = [&](auto done, double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && Clock::now() < end) host.Turn(instance->Context());
    return done();
  };
  ASSERT_TRUE(turnUntil([&] { return host.Child() != 0; }, 10.0)) << "no window appeared in the host's";
  const EmbedInfo& info = host.InfoAtCreation();
  ASSERT_TRUE(info.present) << "XGetWindowProperty for _XEMBED_INFO failed";
  EXPECT_EQ(info.version, 0);
  ASSERT_FALSE(info.flags & kEmbedMapped) << "the window says it is mapped before the embedder mapped it";
  ASSERT_TRUE(turnUntil([&] { return host.ChildMapped(); }, 10.0));
  EXPECT_TRUE(host.ReadInfo(host.Child()).flags & kEmbedMapped) << "mapped, and the info says so";

  // The editor's picture reaches the screen: the host's window shows what the view presents.
  auto* readback = Query<IEditorFrameReadback>(view);
  ASSERT_NE(readback, nullptr);
  std::vector<uint8_t> frame(static_cast<size_t>(width) * height * 4), screen;
  int visibleWidth = width, visibleHeight = height;
  host.VisibleSize(visibleWidth, visibleHeight);
  double share = 0.0;
  turnUntil(
      [&] {
        int32 w = 0, h = 0;
        if (readback->readFrame(frame.data(), static_cast<int32>(frame.size()), &w, &h) != kResultOk || w != width ||
            h != height)
          return false;
        screen = host.Capture(visibleWidth, visibleHeight);
        share = screen.empty() ? 0.0 : ShareLikeTheFrame(screen, visibleWidth, visibleHeight, frame, width);
        return share > 0.95;
      },
      20.0);
  readback->release();
  EXPECT_GT(share, 0.95) << GetParam().name << ": the screen does not show the editor's frame";
  EXPECT_GT(DistinctColours(screen), 20u) << GetParam().name << ": the screen shows no panel";

  EXPECT_EQ(view->removed(), kResultOk);
  view->setFrame(nullptr);
  EXPECT_EQ(view->release(), 0u);
  host.Turn(instance->Context());
}

INSTANTIATE_TEST_SUITE_P(Devices, FamilyXEmbed, ::testing::ValuesIn(Devices()), DeviceName);

}  // namespace
}  // namespace qm::family
