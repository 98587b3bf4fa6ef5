#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "nanovg.h"
#include "platform/graphics/editor_view.h"
#include "tests/platform/graphics/test_display.h"

#ifdef _WIN32
#include <windows.h>
extern "C" {
#include <pugl/gl.h>
}
#else
#include <malloc.h>
#include <unistd.h>
// Last: Xlib's macros would clash with the names of the headers above.
#include <X11/Xlib.h>
#endif

namespace qm {
namespace {

using namespace vst3;

class Fill : public IControl {
 public:
  explicit Fill(const IRECT& r) : IControl(r) {}
  void Draw(IGraphics& g) override {
    nvgBeginPath(g.GetNVG());
    nvgRect(g.GetNVG(), mRECT.L, mRECT.T, mRECT.W(), mRECT.H());
    nvgFillColor(g.GetNVG(), nvgRGBA(0, 200, 0, 255));
    nvgFill(g.GetNVG());
  }
};

struct FakeDelegate : EditorViewDelegate {
  std::unique_ptr<IGraphics> MakeGraphics() override { return std::make_unique<IGraphics>(200, 100, 60, 1.5f); }
  void LayoutGraphics(IGraphics& g) override {
    ++layouts;
    g.AttachControl(new Fill({0, 0, 200, 100}));
  }
  void OnUIClose() override { ++closes; }
  void ClosedViewSize(float screenScale, int& w, int& h) const override {
    w = int(300 * screenScale);
    h = int(150 * screenScale);
  }
  bool ConstrainEditorResize(int& w, int& h) override {
    const double s = std::clamp(w / 200.0, 0.5, 3.0);
    const bool same = int(200 * s) == w && int(100 * s) == h;
    w = int(200 * s);
    h = int(100 * s);
    return same;
  }
  void OnParentWindowResize(int w, int h) override { parentSizes.emplace_back(w, h); }
  void OnRunLoop(IRunLoop* loop, bool available) override { runLoop = available ? loop : nullptr; }
  int layouts = 0, closes = 0;
  std::vector<std::pair<int, int>> parentSizes;
  IRunLoop* runLoop = nullptr;
};

struct FakeFrame : IPlugFrame, IRunLoop {
  tresult queryInterface(const TUID iid, void** obj) override {
    if (IRunLoop::iid.Matches(iid)) {
      *obj = static_cast<IRunLoop*>(this);
      return ++refs, kResultOk;
    }
    if (FUnknown::iid.Matches(iid) || IPlugFrame::iid.Matches(iid)) {
      *obj = static_cast<IPlugFrame*>(this);
      return ++refs, kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
  }
  uint32 addRef() override { return ++refs; }
  uint32 release() override { return --refs; }
  tresult resizeView(IPlugView* view, ViewRect* r) override {
    requests.emplace_back(r->Width(), r->Height());
    return view->onSize(r);
  }
  tresult registerEventHandler(IEventHandler* h, FileDescriptor fd) override {
    fdHandler = h;
    this->fd = fd;
    return kResultOk;
  }
  tresult unregisterEventHandler(IEventHandler*) override {
    fdHandler = nullptr;
    return kResultOk;
  }
  tresult registerTimer(ITimerHandler* h, uint64 ms) override {
    timer = h;
    period = ms;
    return kResultOk;
  }
  tresult unregisterTimer(ITimerHandler*) override {
    timer = nullptr;
    return kResultOk;
  }
  uint32 refs = 1;
  std::vector<std::pair<int, int>> requests;
  IEventHandler* fdHandler = nullptr;
  ITimerHandler* timer = nullptr;
  int fd = -1;
  uint64 period = 0;
};

class EditorViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QM_REQUIRE_DISPLAY();
    parent = std::make_unique<test::ParentWindow>(400, 300);
  }
  void* Parent() const { return parent->Handle(); }
  static const char* Type() { return test::ParentWindow::PlatformType(); }
  // One turn of the host's loop: the run loop's timer on Linux, the message loop on Windows.
  static void Turn(FakeFrame& frame) {
    if (frame.timer) frame.timer->onTimer();
    test::ParentWindow::PumpMessages(0.02);
  }

  std::unique_ptr<test::ParentWindow> parent;
};

TEST_F(EditorViewTest, AttachesDrawsResizesAndCloses) {
  FakeDelegate delegate;
  FakeFrame frame;
  auto* view = new EditorView(&delegate);
  EXPECT_EQ(view->isPlatformTypeSupported(Type()), kResultTrue);
  EXPECT_EQ(view->isPlatformTypeSupported("NSView"), kResultFalse);
  view->setFrame(&frame);
  view->setContentScaleFactor(2.f);
  ViewRect size{};
  view->getSize(&size);
  EXPECT_EQ(size.Width(), 600);  // before opening, from the delegate

  ASSERT_EQ(view->attached(Parent(), Type()), kResultOk);
  EXPECT_EQ(view->attached(Parent(), Type()), kResultFalse) << "already attached";
  EXPECT_EQ(delegate.layouts, 1);
  view->getSize(&size);
  EXPECT_EQ(size.Width(), 600);  // 200 x 1.5 x 2
  EXPECT_EQ(size.Height(), 300);
#ifndef _WIN32
  ASSERT_NE(frame.timer, nullptr);
  EXPECT_EQ(frame.period, 16u);
  EXPECT_GE(frame.fd, 0);
  EXPECT_EQ(delegate.runLoop, static_cast<IRunLoop*>(&frame));
#endif

  // Frames come from the host's run loop.
  IGraphics& g = *view->Graphics();
  for (int i = 0; i < 150 && g.FramesDrawn() == 0; ++i) Turn(frame);
  EXPECT_GE(g.FramesDrawn(), 1u);
  int w = 0, h = 0;
  std::vector<uint8_t> pixels;
  view->Window()->WithContext([&] { pixels = g.ReadFrame(w, h); });
  ASSERT_EQ(w, 600);
  EXPECT_EQ(pixels[(static_cast<size_t>(150) * w + 300) * 4 + 1], 200);

  // The host's proposals are constrained; the graphics' own resizes go through the frame.
  ViewRect proposal{0, 0, 1000, 10};
  EXPECT_EQ(view->checkSizeConstraint(&proposal), kResultTrue);
  EXPECT_EQ(proposal.Width(), 1000);
  EXPECT_EQ(proposal.Height(), 500);
  g.Resize(200, 50, 1.5f, true);
  ASSERT_FALSE(frame.requests.empty());
  EXPECT_EQ(frame.requests.back(), std::make_pair(600, 150));
  EXPECT_EQ(delegate.parentSizes.back(), std::make_pair(600, 150));

  EXPECT_EQ(view->removed(), kResultOk);
  EXPECT_EQ(delegate.closes, 1);
  EXPECT_EQ(frame.timer, nullptr);
  EXPECT_EQ(frame.fdHandler, nullptr);
  EXPECT_EQ(frame.refs, 1u) << "the run loop reference is given back";
  EXPECT_EQ(view->release(), 0u);
}

// Open files on Linux; kernel, window and GDI objects on Windows.
size_t OpenFileCount() {
#ifdef _WIN32
  DWORD handles = 0;
  GetProcessHandleCount(GetCurrentProcess(), &handles);
  return handles + GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS) + GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
#else
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
#endif
}

long HeapInUse() {
#ifdef _WIN32
  return 0;  // no portable reading; the handle counts stand for it there
#else
  return long(mallinfo2().uordblks);
#endif
}

TEST_F(EditorViewTest, OpeningAndClosingAHundredTimesLeaksNothing) {
  FakeDelegate delegate;
  FakeFrame frame;
  const auto cycle = [&] {
    auto* view = new EditorView(&delegate);
    view->setFrame(&frame);
    ASSERT_EQ(view->attached(Parent(), Type()), kResultOk);
    Turn(frame);
    view->Window()->RenderNow();
    view->removed();
    view->release();
  };
  for (int i = 0; i < 5; ++i) cycle();  // the GL driver's own one-time allocations
  const size_t files = OpenFileCount();
  // A leak grows the heap in both halves of the run; the driver's threads and the display's
  // event queue make single readings noisy.
  long heap[3];
  heap[0] = HeapInUse();
  for (int half = 1; half <= 2; ++half) {
    for (int i = 0; i < 50; ++i) cycle();
    heap[half] = HeapInUse();
  }
  EXPECT_EQ(OpenFileCount(), files);
  const long first = heap[1] - heap[0], second = heap[2] - heap[1];
  std::cout << "heap change over two runs of 50 openings: " << first << " and " << second << " bytes\n";
  // A leak of 1 KB per opening grows each run by 50 KB or more.
  EXPECT_FALSE(first > 64 * 1024 && second > 64 * 1024) << "the heap grows with every opening";
  EXPECT_EQ(delegate.closes, 105);
}

TEST_F(EditorViewTest, WithoutAUsableWindowTheViewRefusesToAttach) {
  FakeDelegate delegate;
  auto* view = new EditorView(&delegate);
  // A window the system never gave out.
  EXPECT_EQ(view->attached(reinterpret_cast<void*>(uintptr_t(0x7ffffff0)), Type()), kResultFalse);
  EXPECT_EQ(view->Graphics(), nullptr);
  EXPECT_EQ(delegate.layouts, 0);
  EXPECT_EQ(delegate.closes, 0);
  // And the next attach to a real window works.
  EXPECT_EQ(view->attached(Parent(), Type()), kResultOk);
  view->removed();
  view->release();
}

TEST_F(EditorViewTest, ADelegateThatGoesFirstClosesTheView) {
  FakeDelegate delegate;
  auto* view = new EditorView(&delegate);
  ASSERT_EQ(view->attached(Parent(), Type()), kResultOk);
  view->DetachDelegate();
  EXPECT_EQ(delegate.closes, 1);
  EXPECT_EQ(view->Graphics(), nullptr);
  EXPECT_EQ(view->attached(Parent(), Type()), kResultFalse);
  view->release();
}

// VST 3 makes every call of a view on the UI thread; a host that drives the view from another
// thread as well gets nothing done there.
TEST_F(EditorViewTest, WorkAskedForOnAnotherThreadIsNotDoneThere) {
  FakeDelegate delegate;
  FakeFrame frame;
  auto* view = new EditorView(&delegate);
  view->setFrame(&frame);
  ASSERT_EQ(view->attached(Parent(), Type()), kResultOk);
  const auto elsewhere = [](auto&& work) { std::thread(work).join(); };
  ViewRect size{0, 0, 600, 300};
  tresult result = kResultOk;
  elsewhere([&] { result = view->onSize(&size); });
  EXPECT_EQ(result, kResultFalse);
  EXPECT_TRUE(delegate.parentSizes.empty());
  elsewhere([&] { result = view->setContentScaleFactor(2.f); });
  EXPECT_EQ(result, kResultFalse);
  EXPECT_EQ(view->Graphics()->GetScreenScale(), 1.f);
#ifndef _WIN32
  ASSERT_NE(frame.timer, nullptr);
  elsewhere([&] {
    for (int i = 0; i < 50; ++i) frame.timer->onTimer();
  });
  EXPECT_EQ(view->Graphics()->FramesDrawn(), 0u) << "frames are drawn on the UI thread";
  for (int i = 0; i < 150 && view->Graphics()->FramesDrawn() == 0; ++i) Turn(frame);
  EXPECT_GE(view->Graphics()->FramesDrawn(), 1u);
  elsewhere([&] { view->removed(); });
  EXPECT_EQ(delegate.closes, 0);
  Turn(frame);
  EXPECT_EQ(delegate.closes, 1) << "a removal asked elsewhere is carried out at the UI thread's next turn";
  EXPECT_EQ(frame.timer, nullptr);
#endif
  view->removed();
  view->release();
}

#ifdef _WIN32
// The loader's own account of the libraries a process loads (ntdll's notification, which the SDK
// headers do not declare).
struct LoadedLibraries {
  struct Name {
    USHORT length, capacity;
    PWSTR text;
  };
  struct Data {
    ULONG flags;
    const Name* fullName;
    const Name* baseName;
    PVOID base;
    ULONG size;
  };
  using Callback = VOID(CALLBACK*)(ULONG reason, const Data* data, PVOID context);
  using Register = LONG(NTAPI*)(ULONG flags, Callback callback, PVOID context, PVOID* cookie);
  using Unregister = LONG(NTAPI*)(PVOID cookie);

  LoadedLibraries() {
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    auto* reg = reinterpret_cast<Register>(reinterpret_cast<void*>(GetProcAddress(ntdll, "LdrRegisterDllNotification")));
    mUnregister = reinterpret_cast<Unregister>(reinterpret_cast<void*>(GetProcAddress(ntdll, "LdrUnregisterDllNotification")));
    if (reg && mUnregister) reg(0, &LoadedLibraries::OnLoad, this, &mCookie);
  }
  ~LoadedLibraries() {
    if (mCookie) mUnregister(mCookie);
  }
  bool Watching() const { return mCookie != nullptr; }
  static VOID CALLBACK OnLoad(ULONG reason, const Data* data, PVOID context) {
    constexpr ULONG kLoaded = 1;
    if (reason != kLoaded || !data->baseName) return;
    std::string name;
    for (USHORT i = 0; i < data->baseName->length / 2; ++i) name += static_cast<char>(std::tolower(data->baseName->text[i] & 0x7F));
    static_cast<LoadedLibraries*>(context)->names.push_back(name);
  }
  std::vector<std::string> names;

 private:
  Unregister mUnregister = nullptr;
  PVOID mCookie = nullptr;
};

// Each call of the window layer into the Windows API gets the string type it takes: the window
// class reads back under the name it was registered with, the monitor's scale is asked of
// Shcore.dll, and the OpenGL 1.1 functions, which wglGetProcAddress does not give, come from
// opengl32.dll.
TEST_F(EditorViewTest, TheWindowsCallsGetTheStringsTheyTake) {
  ASSERT_EQ(GetModuleHandleA("shcore.dll"), nullptr) << "loaded before the window asks for it";
  LoadedLibraries loads;
  ASSERT_TRUE(loads.Watching());
  FakeDelegate delegate;
  auto* view = new EditorView(&delegate);
  ASSERT_EQ(view->attached(Parent(), Type()), kResultOk);
  char name[256] = {};
  const int length = GetClassNameA(reinterpret_cast<HWND>(view->Window()->NativeView()), name, sizeof name);
  EXPECT_EQ(std::string(name, static_cast<size_t>(std::max(0, length))).rfind("QuillmereEditor", 0), 0u)
      << "class name: " << name;
  EXPECT_NE(std::find(loads.names.begin(), loads.names.end(), "shcore.dll"), loads.names.end())
      << "the scale lookup did not load Shcore.dll";
  view->Window()->WithContext([] {
    const auto fromOpenGl32 = reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("opengl32.dll"), "glClear"));
    EXPECT_NE(fromOpenGl32, nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(puglGetProcAddress("glClear")), fromOpenGl32);
  });
  view->removed();
  view->release();
}
#endif

#ifndef _WIN32
// A host may listen for new children of its window and never speak XEmbed: no embedder takes the
// window in, and it maps itself after a short wait.
TEST_F(EditorViewTest, AWindowNoEmbedderTakesInMapsItself) {
  Display* listener = XOpenDisplay(nullptr);
  ASSERT_NE(listener, nullptr);
  XSelectInput(listener, reinterpret_cast<Window>(Parent()), SubstructureNotifyMask);
  XSync(listener, False);
  FakeDelegate delegate;
  FakeFrame frame;
  auto* view = new EditorView(&delegate);
  view->setFrame(&frame);
  ASSERT_EQ(view->attached(Parent(), Type()), kResultOk);
  const auto mapped = [&] {
    XWindowAttributes attributes;
    return XGetWindowAttributes(listener, static_cast<Window>(view->Window()->NativeView()), &attributes) &&
           attributes.map_state != IsUnmapped;
  };
  EXPECT_FALSE(mapped()) << "mapped before an embedder could speak";
  for (int i = 0; i < 250 && !mapped(); ++i) Turn(frame);
  EXPECT_TRUE(mapped());
  view->removed();
  view->release();
  XCloseDisplay(listener);
}
#endif

// Hosts tear down in their own order: the window the editor lives in may already be gone, and a
// host ending its process may remove the view only after the module's own statics have gone.
TEST_F(EditorViewTest, AViewRemovedAfterItsParentWentClosesAndTheNextOneDraws) {
  FakeDelegate delegate;
  FakeFrame frame;
  auto* view = new EditorView(&delegate);
  view->setFrame(&frame);
  ASSERT_EQ(view->attached(Parent(), Type()), kResultOk);
  for (int i = 0; i < 150 && view->Graphics()->FramesDrawn() == 0; ++i) Turn(frame);
  parent.reset();  // and the editor's window with it
  Turn(frame);
  EXPECT_EQ(view->removed(), kResultOk);
  EXPECT_EQ(delegate.closes, 1);
  EXPECT_EQ(view->release(), 0u);

  parent = std::make_unique<test::ParentWindow>(400, 300);
  auto* next = new EditorView(&delegate);
  next->setFrame(&frame);
  ASSERT_EQ(next->attached(Parent(), Type()), kResultOk);
  for (int i = 0; i < 150 && next->Graphics()->FramesDrawn() == 0; ++i) Turn(frame);
  EXPECT_GE(next->Graphics()->FramesDrawn(), 1u);
  next->removed();
  next->release();
}

TEST_F(EditorViewTest, AViewRemovedWhileTheProcessExitsDoesNotCrashIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        static FakeDelegate delegate;
        static FakeFrame frame;
        static EditorView* view = new EditorView(&delegate);
        // Registered before the first editor of the process opens, so it runs after the
        // module's statics are destroyed, as a host's own statics do.
        std::atexit([] {
          view->removed();
          view->release();
        });
        view->setFrame(&frame);
        if (view->attached(Parent(), Type()) != kResultOk) std::_Exit(1);
        for (int i = 0; i < 150 && view->Graphics()->FramesDrawn() == 0; ++i) Turn(frame);
        std::exit(3);
      },
      ::testing::ExitedWithCode(3), "");
}

}  // namespace
}  // namespace qm
