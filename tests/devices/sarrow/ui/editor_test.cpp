// The editor of the built bundle in a real window, handled with the real pointer (xdotool
// through the X server): the concentric knob's centre and ring, a push button, the plate, and
// the drag figure. The view is first sized to twice its base size, so that every panel pixel is
// a whole number of screen pixels.

#include <gtest/gtest.h>

#include <sys/select.h>

#include <chrono>
#include <cstdlib>
#include <cmath>
#include <string>
#include <vector>

#include "platform/graphics/png_writer.h"
#include "tests/platform/graphics/real_pointer.h"
#include "tests/platform/graphics/test_display.h"
#include "tools/testhost/test_host.h"

// Last: Xlib's macros would clash with the names of the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace qm::sarrow {
namespace {

using namespace vst3;
using Clock = std::chrono::steady_clock;

// The pointer is the X server's, not the window's: other tests moving it on a shared screen at
// the same time would spoil the gestures. Each run of this test starts an X server of its own.
const bool kOwnServer = (unsetenv("DISPLAY"), true);

enum Param { kPhase = 2, kLfFreq = 6, kMidGain = 7, kMidFreq = 8 };
constexpr int kZoom = 2;

// The host's window and run loop: the view's X events and frame timer, and the 20 ms idle timer.
class Desk final : public IPlugFrame, public IRunLoop {
 public:
  explicit Desk(testhost::HostContext& host) : mHost(host), mParent(100, 100) {}

  void* Parent() const { return mParent.Handle(); }
  void Resize(int w, int h) {
    mParent.Resize(w, h);
    mWidth = w, mHeight = h;
  }

  tresult queryInterface(const TUID iid, void** obj) override {
    if (IRunLoop::iid.Matches(iid)) return *obj = static_cast<IRunLoop*>(this), kResultOk;
    if (FUnknown::iid.Matches(iid) || IPlugFrame::iid.Matches(iid)) return *obj = static_cast<IPlugFrame*>(this), kResultOk;
    return *obj = nullptr, kNoInterface;
  }
  uint32 addRef() override { return 2; }
  uint32 release() override { return 1; }
  tresult resizeView(IPlugView* view, ViewRect* r) override {
    Resize(r->Width(), r->Height());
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

  void Pump(double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    do {
      const double now = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
      fd_set set;
      FD_ZERO(&set);
      int top = -1;
      for (const FdEntry& e : mFds) FD_SET(e.fd, &set), top = std::max(top, e.fd);
      timeval tv{0, 4000};
      if (select(top + 1, &set, nullptr, nullptr, &tv) > 0) {
        const auto fds = mFds;
        for (const FdEntry& e : fds)
          if (FD_ISSET(e.fd, &set)) e.handler->onFDIsSet(e.fd);
      }
      for (auto& t : mTimers)
        if (now >= t.due) {
          t.due = now + t.period;
          t.handler->onTimer();
          break;  // the list may have changed
        }
      if (now - mLastIdle >= 0.02) {
        mLastIdle = now;
        mHost.FireTimers();
      }
    } while (Clock::now() < end);
  }

  // Pointer actions at panel pixels; button 1 press, -1 release, 0 move only.
  void Pointer(double x, double y, int button) {
    test::MoveRealPointer(Parent(), std::lround(x * kZoom), std::lround(y * kZoom), button, [&](double s) { Pump(s); });
  }
  void Drag(double x, double y0, double y1) {
    Pointer(x, y0, 1);
    for (int step = 1; step <= 5; ++step) Pointer(x, y0 + (y1 - y0) * step / 5, 0);
    Pointer(x, y1, -1);
  }
  void Click(double x, double y) {
    Pointer(x, y, 1);
    Pointer(x, y, -1);
  }

  bool Screenshot(const std::string& path) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    XImage* image = XGetImage(d, reinterpret_cast<Window>(Parent()), 0, 0, static_cast<unsigned>(mWidth),
                              static_cast<unsigned>(mHeight), AllPlanes, ZPixmap);
    std::vector<uint8_t> rgba(static_cast<size_t>(mWidth) * mHeight * 4, 255);
    if (image) {
      for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x) {
          const unsigned long p = XGetPixel(image, x, y);
          uint8_t* o = &rgba[(static_cast<size_t>(y) * mWidth + x) * 4];
          o[0] = static_cast<uint8_t>((p >> 16) & 0xFF), o[1] = static_cast<uint8_t>((p >> 8) & 0xFF);
          o[2] = static_cast<uint8_t>(p & 0xFF);
        }
      XDestroyImage(image);
    }
    XCloseDisplay(d);
    return image && WritePng(path, rgba, mWidth, mHeight);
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
  testhost::HostContext& mHost;
  test::ParentWindow mParent;
  int mWidth = 100, mHeight = 100;
  double mLastIdle = 0.0;
  std::vector<FdEntry> mFds;
  std::vector<TimerEntry> mTimers;
};

class SarrowEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kOwnServer);
    QM_REQUIRE_DISPLAY();
    std::string error;
    module = testhost::Module::Load(QM_SARROW_BUNDLE, error);
    ASSERT_TRUE(module) << error;
    instance = testhost::Instance::Create(*module, {}, error);
    ASSERT_TRUE(instance) << error;
    desk = std::make_unique<Desk>(instance->Context());
    view = instance->Controller()->createView("editor");
    ASSERT_TRUE(view);
    view->setFrame(desk.get());
    ViewRect r{};
    view->getSize(&r);
    EXPECT_EQ(r.Width(), 1341);  // drawn at 1.5 to begin with
    desk->Resize(r.Width(), r.Height());
    ASSERT_EQ(view->attached(desk->Parent(), test::ParentWindow::PlatformType()), kResultOk);
    desk->Pump(0.3);
    ViewRect zoomed{0, 0, 894 * kZoom, 169 * kZoom};
    view->checkSizeConstraint(&zoomed);
    desk->Resize(zoomed.Width(), zoomed.Height());
    view->onSize(&zoomed);
    desk->Pump(0.4);
    view->getSize(&r);
    ASSERT_EQ(r.Width(), 894 * kZoom);
    instance->Handler().edits.clear();
  }
  void TearDown() override {
    if (view) {
      view->removed();
      view->release();
    }
    desk.reset();
    instance.reset();
    module.reset();
  }
  double Plain(int id) const { return instance->Plain(static_cast<ParamID>(id)); }
  // The parameters edited since the last call, each once, in the order they began.
  std::vector<ParamID> Edited() {
    std::vector<ParamID> ids;
    int open = 0;
    for (const auto& e : instance->Handler().edits) {
      if (e.kind == testhost::Edit::kBegin) ids.push_back(e.id), ++open;
      if (e.kind == testhost::Edit::kEnd) --open;
    }
    EXPECT_EQ(open, 0) << "every begin-edit has its end-edit";
    instance->Handler().edits.clear();
    return ids;
  }

  std::unique_ptr<testhost::Module> module;
  std::unique_ptr<testhost::Instance> instance;
  std::unique_ptr<Desk> desk;
  IPlugView* view = nullptr;
};

TEST_F(SarrowEditor, TheMidGainDragFigure) {
  desk->Drag(386, 83, 38);
  EXPECT_NEAR(Plain(kMidGain), 9.0, 1e-9);
  EXPECT_EQ(Edited(), std::vector<ParamID>{kMidGain});
  if (const char* dir = std::getenv("QM_SCREENSHOT_DIR")) desk->Screenshot(std::string(dir) + "/sarrow_mid_gain_drag.png");
}

TEST_F(SarrowEditor, ControlsAnswerWhereThePanelShowsThem) {
  desk->Click(20, 20);  // the plate
  EXPECT_EQ(Edited(), std::vector<ParamID>{});
  desk->Drag(386.29 + 45, 83.43, 83.43 - 14);  // the mid-band ring, one step up
  EXPECT_EQ(Plain(kMidFreq), 4.0);
  desk->Drag(517.46 - 45, 83.43, 83.43 + 28);  // the low-band ring, two steps down
  EXPECT_EQ(Plain(kLfFreq), 0.0);
  EXPECT_EQ(Edited(), (std::vector<ParamID>{kMidFreq, kLfFreq}));
  desk->Click(746, 57);  // the phase button
  EXPECT_EQ(Plain(kPhase), 1.0);
  EXPECT_EQ(Edited(), std::vector<ParamID>{kPhase});
  // The host's change reaches the panel at the next idle pass, and the panel's next gesture
  // starts from it.
  instance->Controller()->setParamNormalized(kMidGain, 0.75);  // +9 dB
  desk->Pump(0.2);
  desk->Drag(386, 83, 83 - 9);
  EXPECT_NEAR(Plain(kMidGain), 10.8, 1e-9);
  if (const char* dir = std::getenv("QM_SCREENSHOT_DIR")) desk->Screenshot(std::string(dir) + "/sarrow_handled.png");
}

}  // namespace
}  // namespace qm::sarrow
