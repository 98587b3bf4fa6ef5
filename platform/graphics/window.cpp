#include "platform/graphics/window.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/graphics/graphics.h"

extern "C" {
#include <pugl/gl.h>
#include <pugl/pugl.h>
}

#ifndef _WIN32
#include <X11/Xlib.h>
#endif

namespace qm {
namespace {

PuglWorld* World(PuglWorldImpl* w) { return reinterpret_cast<PuglWorld*>(w); }

#ifndef _WIN32
int sXErrors = 0;
#endif

// One Pugl world (one display connection) for every editor of this module, kept until the module
// unloads: the GL dispatch layer keeps a record of every display's configurations that is never
// given back, so a connection per opening would grow with every open and close.
class SharedWorld {
 public:
  static PuglWorld* Get() {
    static SharedWorld holder;
    if (!holder.mWorld) {
      holder.mWorld = puglNewWorld(PUGL_MODULE, 0);
      if (holder.mWorld) {
        // A class name of this module: modules never share a window class.
        char className[64];
        std::snprintf(className, sizeof className, "QuillmereEditor%p", static_cast<void*>(&holder));
        puglSetClassName(holder.mWorld, className);
      }
    }
    return holder.mWorld;
  }

 private:
  ~SharedWorld() {
    if (mWorld) puglFreeWorld(mWorld);
  }
  PuglWorld* mWorld = nullptr;
};
PuglView* View(PuglViewImpl* v) { return reinterpret_cast<PuglView*>(v); }

PuglStatus OnEvent(PuglView* view, const PuglEvent* event) {
  auto* window = static_cast<PlatformWindow*>(puglGetHandle(view));
  return window ? static_cast<PuglStatus>(window->HandleEvent(event)) : PUGL_SUCCESS;
}

IMouseMod ModsOf(PuglMods state, bool leftDown) {
  IMouseMod m;
  m.L = leftDown;
  m.S = (state & PUGL_MOD_SHIFT) != 0;
  m.C = (state & PUGL_MOD_CTRL) != 0;
  m.A = (state & PUGL_MOD_ALT) != 0;
  return m;
}

}  // namespace

PlatformWindow::PlatformWindow(IGraphics& graphics) : mGraphics(graphics) {}

PlatformWindow::~PlatformWindow() { Close(); }

bool PlatformWindow::Open(uintptr_t parent, bool show) {
  if (mView) return true;
  PuglWorld* world = SharedWorld::Get();
  if (!world) return false;
  PuglView* view = puglNewView(world);
  mWorld = reinterpret_cast<PuglWorldImpl*>(world);
  mView = reinterpret_cast<PuglViewImpl*>(view);
  mContextFailed = false;
  puglSetHandle(view, this);
  puglSetEventFunc(view, OnEvent);
  puglSetBackend(view, puglGlBackend());
  puglSetViewHint(view, PUGL_CONTEXT_VERSION_MAJOR, 2);
  puglSetViewHint(view, PUGL_CONTEXT_VERSION_MINOR, 0);
  puglSetViewHint(view, PUGL_STENCIL_BITS, 8);
  puglSetViewHint(view, PUGL_DEPTH_BITS, 0);
  puglSetViewHint(view, PUGL_DOUBLE_BUFFER, 1);
  puglSetViewHint(view, PUGL_SWAP_INTERVAL, 0);
  puglSetViewHint(view, PUGL_RESIZABLE, 1);
  puglSetSizeHint(view, PUGL_DEFAULT_SIZE, static_cast<PuglSpan>(mGraphics.DeviceWidth()),
                  static_cast<PuglSpan>(mGraphics.DeviceHeight()));
  if (parent) puglSetParentWindow(view, parent);
  else puglSetWindowTitle(view, "Quillmere");
#ifndef _WIN32
  // A parent the server does not know (or any other error while the window and its context are
  // made) means no editor; the host's own error handler would end the process instead.
  auto* display = static_cast<Display*>(puglGetNativeWorld(world));
  XSync(display, False);
  sXErrors = 0;
  XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) {
    ++sXErrors;
    return 0;
  });
  const bool realized = puglRealize(view) == PUGL_SUCCESS;
  XSync(display, False);
  XSetErrorHandler(previous);
  const bool failed = !realized || sXErrors > 0;
#else
  const bool failed = puglRealize(view) != PUGL_SUCCESS;
#endif
  if (failed || mContextFailed || !mGraphics.HasContext()) {
    Close();
    return false;
  }
  mGraphics.onPlatformResize = [this](int w, int h) { SetSize(w, h); };
  mGraphics.onRedrawRequest = nullptr;
  if (show) puglShow(view);
  puglStartTimer(view, kFrameTimer, 1.0 / std::max(1, mGraphics.FPS()));
  return true;
}

void PlatformWindow::Close() {
  if (mView) {
    PuglView* view = View(mView);
    puglStopTimer(view, kFrameTimer);
    // The destroy event releases the graphics' context resources with the context current.
    puglFreeView(view);
    mView = nullptr;
    FlushDisplay();
  }
  mWorld = nullptr;
  mGraphics.onPlatformResize = nullptr;
}

void PlatformWindow::FrameTick() {
  const double now = puglGetTime(World(mWorld));
  mLastTick = now;
  mGraphics.OnTimer(now);
  if (mGraphics.NeedsRedraw()) RequestFrame();
}

void PlatformWindow::RequestFrame() {
  // An expose presents the whole window; a frame of changes is drawn here once the turn's events
  // are handled, so that a burst of events still makes one frame.
  if (mPartial.Available()) mFramePending = true;
  else puglPostRedisplay(View(mView));
}

void PlatformWindow::PresentChanges() {
  mFramePending = false;
  if (!Enter()) return;
  mGraphics.UpdateFrame();
  if (mGraphics.HasChanges()) {
    // A new size, scale or frame is shown whole by a swap: the driver learns a drawable's new
    // size at a swap, and a copy of rectangles would keep the old one.
    const PuglRect frame = puglGetFrame(View(mView));
    const bool sameSize = frame.width == mGraphics.DeviceWidth() && frame.height == mGraphics.DeviceHeight();
    if (!sameSize || mGraphics.ChangesCoverFrame()) {
      mGraphics.PresentFrame();
      mPartial.Swap();
    } else {
      mPartial.Copy(mGraphics.PresentChanges());
    }
  }
  Leave();
}

void PlatformWindow::Process(double timeoutSeconds) {
  if (!mWorld) return;
#ifndef _WIN32
  // Pugl has no timers on X11 without the server's sync extension; the frame timer runs from
  // here, which the host's run loop calls at least every frame period.
  if (mView && puglGetTime(World(mWorld)) - mLastTick >= 1.0 / std::max(1, mGraphics.FPS()) * 0.9) FrameTick();
#endif
  puglUpdate(World(mWorld), timeoutSeconds);
  if (mView && mFramePending) PresentChanges();
#ifndef _WIN32
  // A frame drawn during the update goes to the server now, not with the next request.
  if (auto* display = static_cast<Display*>(puglGetNativeWorld(World(mWorld)))) XFlush(display);
#endif
}

int PlatformWindow::ConnectionFd() const {
#ifdef _WIN32
  return -1;
#else
  if (!mWorld) return -1;
  auto* display = static_cast<Display*>(puglGetNativeWorld(World(mWorld)));
  return display ? ConnectionNumber(display) : -1;
#endif
}

void PlatformWindow::FlushDisplay() {
#ifndef _WIN32
  // The host may destroy its parent window as soon as the view is gone: our requests on the
  // shared connection must reach the server first. An error about a window the host already
  // destroyed is no reason to end the host, whose handler would.
  auto* display = mWorld ? static_cast<Display*>(puglGetNativeWorld(World(mWorld))) : nullptr;
  if (!display) return;
  XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  XSync(display, False);
  XSetErrorHandler(previous);
#endif
}

uintptr_t PlatformWindow::NativeView() const { return mView ? puglGetNativeView(View(mView)) : 0; }

void PlatformWindow::SetSize(int width, int height) {
  if (!mView) return;
  puglSetSize(View(mView), static_cast<unsigned>(std::max(1, width)), static_cast<unsigned>(std::max(1, height)));
#ifndef _WIN32
  // The GL drawable takes its size from the server: the resize must reach it before the next frame.
  if (auto* display = static_cast<Display*>(puglGetNativeWorld(World(mWorld)))) XFlush(display);
#endif
  puglPostRedisplay(View(mView));
}

bool PlatformWindow::Enter() { return mView && puglEnterContext(View(mView)) == PUGL_SUCCESS; }
void PlatformWindow::Leave() { puglLeaveContext(View(mView)); }

void PlatformWindow::RenderNow() {
  if (!mView) return;
  if (mPartial.Available()) {
    PresentChanges();
  } else {
    // Posting a redisplay and running the loop lets Pugl draw and swap as for any expose.
    puglPostRedisplay(View(mView));
    puglUpdate(World(mWorld), 0.0);
  }
#ifndef _WIN32
  if (auto* display = static_cast<Display*>(puglGetNativeWorld(World(mWorld)))) XSync(display, False);
#endif
}

int PlatformWindow::HandleEvent(const void* raw) {
  const auto* event = static_cast<const PuglEvent*>(raw);
  const float s = mGraphics.GetTotalScale();
  switch (event->type) {
    case PUGL_CREATE:
      mContextFailed = !mGraphics.InitContext();
#ifndef _WIN32
      if (!mContextFailed) mPartial = PartialPresent(puglGetNativeWorld(World(mWorld)), puglGetNativeView(View(mView)));
#endif
      break;
    case PUGL_DESTROY:
      mPartial = PartialPresent();
      mFramePending = false;
      mGraphics.ReleaseContext();
      break;
    case PUGL_EXPOSE:
      mGraphics.DrawFrame();
      break;
    case PUGL_CONFIGURE:
      // Presented again at the window's new size.
      puglPostRedisplay(View(mView));
      break;
    case PUGL_TIMER:
      if (event->timer.id == kFrameTimer) FrameTick();
      break;
    case PUGL_BUTTON_PRESS:
      if (event->button.button == 0)
        mGraphics.OnMouseDown(float(event->button.x) / s, float(event->button.y) / s, ModsOf(event->button.state, true),
                              event->button.time);
      break;
    case PUGL_BUTTON_RELEASE:
      if (event->button.button == 0)
        mGraphics.OnMouseUp(float(event->button.x) / s, float(event->button.y) / s, ModsOf(event->button.state, false));
      break;
    case PUGL_MOTION:
      mGraphics.OnMouseMove(float(event->motion.x) / s, float(event->motion.y) / s, ModsOf(event->motion.state, false),
                            event->motion.time);
      break;
    case PUGL_POINTER_OUT:
      mGraphics.OnMouseLeave();
      break;
    default:
      break;
  }
  if (mView && mGraphics.NeedsRedraw() && event->type != PUGL_EXPOSE && event->type != PUGL_TIMER &&
      event->type != PUGL_CREATE && event->type != PUGL_DESTROY)
    RequestFrame();
  return PUGL_SUCCESS;
}

}  // namespace qm
