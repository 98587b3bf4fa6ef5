/*
 * Finds or starts a display for drawing tests, opens windows on it and reads back what was drawn.
 * EnsureDisplay settles once per process whether the DISPLAY in the environment answers or a
 * private Xvfb has to be started, so it comes before the windows. TestWindow ties a graphics
 * object to a platform window: after Open, each Render draws inside the window's GL context and
 * copies the frame into mPixels, which Pixel and SavePng then read. ParentWindow and
 * ReadWindowPixels deal with native windows directly and do not touch that copy.
 */
#include "tests/platform/graphics/test_display.h"

#include <cstdlib>
#include <string>

#include "platform/graphics/fonts.h"
#include "platform/graphics/gl_api.h"
#include "platform/graphics/png_writer.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
// The GL driver keeps a few one-time allocations in a library it unloads at exit, which the leak
// checker can only report as unattributable; window tests count their own leaks instead.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_options() { return "detect_leaks=0"; }
#endif

namespace qm::test {
namespace {

#ifndef _WIN32
// Process id of the Xvfb started here; 0 when there is none, so StopServer leaves alone a display
// it did not start.
pid_t gServer = 0;

// Asks with SIGTERM, then polls up to 200 times at 10 ms. Once a poll has reaped the child, the
// next waitpid fails with -1 rather than 0, so SIGKILL goes only to a server that still runs.
void StopServer() {
  if (gServer <= 0) return;
  kill(gServer, SIGTERM);
  // A server that does not go within two seconds is stopped for good.
  for (int i = 0; i < 200 && waitpid(gServer, nullptr, WNOHANG) == 0; ++i) usleep(10000);
  if (waitpid(gServer, nullptr, WNOHANG) == 0) {
    kill(gServer, SIGKILL);
    waitpid(gServer, nullptr, 0);
  }
  gServer = 0;
}

// Opens a real connection, since a DISPLAY that is set may name a server that is gone.
bool DisplayWorks() {
  if (!std::getenv("DISPLAY")) return false;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  XCloseDisplay(d);
  return true;
}

// Starts Xvfb on a free display number, which the server reports through a pipe.
bool StartServer() {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    // The server goes with the test process, however that ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    close(fds[0]);
    // The server's notes on display numbers it tried are of no interest to a test log.
    const int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) dup2(devnull, 2);
    const std::string fd = std::to_string(fds[1]);
    // The write end of the pipe stays open across exec under the number given to -displayfd.
    // -noreset matters because DisplayWorks connects and leaves at once, and a server would
    // otherwise reset when its last client goes.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset",
           static_cast<char*>(nullptr));
    // Reached only if exec failed; _exit skips the exit handlers and buffers copied from the test
    // process.
    _exit(127);
  }
  // With the parent's copy closed, the read below meets end of file if the child dies without
  // writing a number.
  close(fds[1]);
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) {
    waitpid(pid, nullptr, 0);
    return false;
  }
  gServer = pid;
  std::atexit(StopServer);
  // Later XOpenDisplay(nullptr) calls in this process read this variable: a reported 99 becomes
  // ":99".
  setenv("DISPLAY", (":" + number).c_str(), 1);
  return DisplayWorks();
}
#endif

}  // namespace

bool EnsureDisplay() {
#ifdef _WIN32
  return true;
#else
  // The static runs the search once; later calls get the same answer, a failure included.
  static const bool ok = DisplayWorks() || StartServer();
  return ok;
#endif
}

TestWindow::TestWindow(int width, int height, float scale)
    : mGraphics(std::make_unique<IGraphics>(width, height, 60, scale)),
      mWindow(std::make_unique<PlatformWindow>(*mGraphics)) {
  RegisterPanelFonts(*mGraphics);
}

TestWindow::~TestWindow() {
  // The window was built on a reference to the graphics, so it goes first.
  mWindow.reset();
  mGraphics.reset();
}

// Hidden: drawing tests read the composed frame, and a shown top-level window without a window
// manager costs seconds under Wine. When many tests start at once the X server may turn a
// connection away; a second or third try a moment later gets through.
bool TestWindow::Open() {
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (mWindow->Open(0, false)) return true;
#ifndef _WIN32
    usleep(200000);
#endif
  }
  return false;
}

void TestWindow::Render() {
  mWindow->WithContext([this] {
    mGraphics->DrawFrame();
    mPixels = mGraphics->ReadFrame(mFrameW, mFrameH);
  });
}

uint64_t TestWindow::RenderCountingFragments() {
  GLuint samples = 0;
  mWindow->WithContext([&] {
#ifdef _WIN32
    const auto load = [](const char* name) { return reinterpret_cast<void*>(wglGetProcAddress(name)); };
    const auto genQueries = reinterpret_cast<PFNGLGENQUERIESPROC>(load("glGenQueries"));
    const auto beginQuery = reinterpret_cast<PFNGLBEGINQUERYPROC>(load("glBeginQuery"));
    const auto endQuery = reinterpret_cast<PFNGLENDQUERYPROC>(load("glEndQuery"));
    const auto getQueryObject = reinterpret_cast<PFNGLGETQUERYOBJECTUIVPROC>(load("glGetQueryObjectuiv"));
    const auto deleteQueries = reinterpret_cast<PFNGLDELETEQUERIESPROC>(load("glDeleteQueries"));
    if (!genQueries || !beginQuery || !endQuery || !getQueryObject || !deleteQueries) return;
#else
    const auto genQueries = glGenQueries;
    const auto beginQuery = glBeginQuery;
    const auto endQuery = glEndQuery;
    const auto getQueryObject = glGetQueryObjectuiv;
    const auto deleteQueries = glDeleteQueries;
#endif
    GLuint query = 0;
    genQueries(1, &query);
    beginQuery(GL_SAMPLES_PASSED, query);
    mGraphics->DrawFrame();
    endQuery(GL_SAMPLES_PASSED);
    // Asking for GL_QUERY_RESULT waits until the GL has finished counting. The frame is read back
    // after the query has ended, so that work is not in the count.
    getQueryObject(query, GL_QUERY_RESULT, &samples);
    deleteQueries(1, &query);
    mPixels = mGraphics->ReadFrame(mFrameW, mFrameH);
  });
  return samples;
}

Rgba TestWindow::Pixel(int x, int y) const {
  // Also catches calls before the first render, when both sizes are 0.
  if (x < 0 || y < 0 || x >= mFrameW || y >= mFrameH) return {-1, -1, -1, -1};
  // Four bytes per pixel, row by row: in a frame 100 wide, (3, 2) starts at byte 812.
  const size_t i = (static_cast<size_t>(y) * mFrameW + x) * 4;
  return {mPixels[i], mPixels[i + 1], mPixels[i + 2], mPixels[i + 3]};
}

#ifdef _WIN32
ParentWindow::ParentWindow(int width, int height) {
  // A class name can be registered once per process, so the static does it for the first window
  // only.
  static const ATOM cls = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "QmTestParent";
    return RegisterClassA(&wc);
  }();
  (void)cls;
  mWindow = reinterpret_cast<uintptr_t>(CreateWindowExA(0, "QmTestParent", "parent", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width,
                                                        height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr));
  PumpMessages(0.05);
}
ParentWindow::~ParentWindow() { DestroyWindow(reinterpret_cast<HWND>(mWindow)); }
void* ParentWindow::Handle() const { return reinterpret_cast<void*>(mWindow); }
void ParentWindow::Resize(int width, int height) {
  SetWindowPos(reinterpret_cast<HWND>(mWindow), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
}
const char* ParentWindow::PlatformType() { return "HWND"; }
void ParentWindow::PumpMessages(double seconds) {
  // The loop looks at the signed difference to this end, which stays right when the 32-bit tick
  // count wraps. The do form pumps at least once, even for 0 seconds.
  const DWORD end = GetTickCount() + static_cast<DWORD>(seconds * 1000);
  do {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(2);
  } while (static_cast<long>(GetTickCount() - end) < 0);
}
#else
ParentWindow::ParentWindow(int width, int height) {
  Display* d = XOpenDisplay(nullptr);
  mDisplay = d;
  if (!d) return;
  mWindow = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, static_cast<unsigned>(width),
                                static_cast<unsigned>(height), 0, 0, 0);
  XMapWindow(d, mWindow);
  // Waits until the server has handled the requests, so that another connection can find the
  // window.
  XSync(d, False);
}
ParentWindow::~ParentWindow() {
  if (auto* d = static_cast<Display*>(mDisplay)) {
    XDestroyWindow(d, mWindow);
    XCloseDisplay(d);
  }
}
void* ParentWindow::Handle() const { return reinterpret_cast<void*>(mWindow); }
void ParentWindow::Resize(int width, int height) {
  if (auto* d = static_cast<Display*>(mDisplay)) {
    XResizeWindow(d, mWindow, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(d, False);
  }
}
const char* ParentWindow::PlatformType() { return "X11EmbedWindowID"; }
void ParentWindow::PumpMessages(double seconds) { usleep(static_cast<useconds_t>(seconds * 1e6)); }
#endif

bool TestWindow::SavePng(const char* path) const { return WritePng(path, mPixels, mFrameW, mFrameH); }

void KeepContentsWhenCovered(PlatformWindow& window) {
#ifdef _WIN32
  (void)window;
#else
  Display* d = XOpenDisplay(nullptr);
  if (!d) return;
  XSetWindowAttributes attributes{};
  attributes.backing_store = Always;
  XChangeWindowAttributes(d, static_cast<Window>(window.NativeView()), CWBackingStore, &attributes);
  XSync(d, False);
  XCloseDisplay(d);
#endif
}

bool ReadWindowPixels(PlatformWindow& window, int width, int height, std::vector<uint8_t>& rgb) {
  rgb.assign(static_cast<size_t>(width) * height * 3, 0);
#ifdef _WIN32
  (void)window;
  return false;
#else
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  XImage* image = XGetImage(d, static_cast<Window>(window.NativeView()), 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (image) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const unsigned long p = XGetPixel(image, x, y);
        uint8_t* o = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        // Takes the pixel as 0xRRGGBB, the usual layout of a 24-bit TrueColor screen: 0x336699
        // gives 0x33, 0x66, 0x99.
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

}  // namespace qm::test
