#include "platform/graphics/window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/graphics/graphics.h"

extern "C" {
#include <pugl/gl.h>
#include <pugl/pugl.h>
}

#ifndef _WIN32
#include <poll.h>
// Last: Xlib's macros would clash with the names of the headers above.
#include <GL/glx.h>
#include <X11/Xlib.h>
#endif

namespace qm {
namespace {

PuglWorld* World(PuglWorldImpl* w) { return reinterpret_cast<PuglWorld*>(w); }
PuglView* View(PuglViewImpl* v) { return reinterpret_cast<PuglView*>(v); }

#ifndef _WIN32
Display* DisplayOf(PuglWorldImpl* w) { return w ? static_cast<Display*>(puglGetNativeWorld(World(w))) : nullptr; }

// XEmbed, protocol version 0: the info property's flag and the one message a client acts on.
constexpr long kEmbedVersion = 0;
constexpr long kEmbedMappedFlag = 1 << 0;
constexpr long kEmbedEmbeddedNotify = 0;
// A host that listens for new children of its window but never speaks XEmbed maps nothing; the
// window maps itself once no embedder has spoken for this long.
constexpr double kEmbedderWaitSeconds = 0.25;

// Errors that windows coming and going may cause (a parent the server never knew, a window the
// server destroyed with the host's) are counted here instead of reaching the process's handler,
// whose default ends the process. Every request made under the trap has reached the server when
// it ends.
class XErrorTrap {
 public:
  explicit XErrorTrap(Display* display) : mDisplay(display) {
    XSync(mDisplay, False);
    sErrors = 0;
    mPrevious = XSetErrorHandler(&XErrorTrap::Count);
  }
  ~XErrorTrap() {
    XSync(mDisplay, False);
    XSetErrorHandler(mPrevious);
  }
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;

  bool Failed() const {
    XSync(mDisplay, False);
    return sErrors > 0;
  }

 private:
  static int Count(Display*, XErrorEvent*) {
    ++sErrors;
    return 0;
  }
  static inline int sErrors = 0;
  Display* mDisplay;
  XErrorHandler mPrevious;
};

// Someone listens for the creation of the parent's children: perhaps an XEmbed embedder, which
// reads the info property when the child appears and maps the child itself. Nobody else would.
bool SomeoneWatchesChildren(Display* display, Window parent) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display, parent, &attributes) && (attributes.all_event_masks & SubstructureNotifyMask);
}

#endif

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

// One Pugl world (one display connection) for every editor of this module, kept until the module
// unloads: the GL dispatch layer keeps a record of every display's configurations that is never
// given back, so a connection per opening would grow with every open and close. When it goes
// with windows still open (the process is ending, or the host unloads the module first), it
// closes them while the connection still works; a host that removes its views afterwards finds
// nothing left to close.
class PlatformWindow::SharedWorld {
 public:
  static SharedWorld& Get() {
    static SharedWorld holder;
    return holder;
  }

  PuglWorld* Open() {
    if (!mWorld) {
      mWorld = puglNewWorld(PUGL_MODULE, 0);
      if (!mWorld) return nullptr;
      // A class name of this module: modules never share a window class.
      char className[64];
      std::snprintf(className, sizeof className, "QuillmereEditor%p", static_cast<void*>(this));
      puglSetClassName(mWorld, className);
#ifndef _WIN32
      Display* display = static_cast<Display*>(puglGetNativeWorld(mWorld));
      mEmbedAtom = XInternAtom(display, "_XEMBED", False);
      mEmbedInfoAtom = XInternAtom(display, "_XEMBED_INFO", False);
#endif
    }
    return mWorld;
  }
  void Add(PlatformWindow* window) { mWindows.push_back(window); }
  void Remove(PlatformWindow* window) { std::erase(mWindows, window); }

#ifndef _WIN32
  Atom EmbedInfoAtom() const { return mEmbedInfoAtom; }
  // Takes the events Pugl knows nothing of (it would read and drop them) out of the queue and
  // hands them to their windows: XEmbed messages, and the news that the server destroyed a
  // window with the host's.
  void TakeOwnEvents() {
    if (!mWorld || mWindows.empty()) return;
    Display* display = static_cast<Display*>(puglGetNativeWorld(mWorld));
    XEventsQueued(display, QueuedAfterReading);
    XEvent event;
    while (XCheckIfEvent(display, &event, IsOwnEvent, reinterpret_cast<XPointer>(this))) {
      PlatformWindow* window = Owner(event.xany.window);
      if (event.type == DestroyNotify) window->mGone = true;
      else window->OnEmbedMessage(event.xclient.data.l[1]);
    }
  }
#endif

 private:
  SharedWorld() = default;
  ~SharedWorld() {
    while (!mWindows.empty()) {
      PlatformWindow* window = mWindows.back();
      if (window->onClosedByModule) window->onClosedByModule();
      window->Close();  // takes it off the list
    }
    if (mWorld) puglFreeWorld(mWorld);
  }

#ifndef _WIN32
  PlatformWindow* Owner(::Window window) const {
    for (PlatformWindow* w : mWindows)
      if (w->NativeView() == window) return w;
    return nullptr;
  }
  static Bool IsOwnEvent(Display*, XEvent* event, XPointer self) {
    const auto* shared = reinterpret_cast<const SharedWorld*>(self);
    const bool embed = event->type == ClientMessage && event->xclient.message_type == shared->mEmbedAtom;
    const bool destroyed = event->type == DestroyNotify && event->xdestroywindow.window == event->xany.window;
    return (embed || destroyed) && shared->Owner(event->xany.window);
  }
#endif

  PuglWorld* mWorld = nullptr;
  std::vector<PlatformWindow*> mWindows;
#ifndef _WIN32
  Atom mEmbedAtom = None;
  Atom mEmbedInfoAtom = None;
#endif
};

PlatformWindow::PlatformWindow(IGraphics& graphics) : mGraphics(graphics) {}

PlatformWindow::~PlatformWindow() { Close(); }

bool PlatformWindow::Open(uintptr_t parent, bool show) {
  if (mView) return true;
  SharedWorld& shared = SharedWorld::Get();
  PuglWorld* world = shared.Open();
  if (!world) return false;
  PuglView* view = puglNewView(world);
  mShared = &shared;
  mWorld = reinterpret_cast<PuglWorldImpl*>(world);
  mView = reinterpret_cast<PuglViewImpl*>(view);
  shared.Add(this);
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
  Display* display = DisplayOf(mWorld);
  mGone = false;
  bool failed = false;
  {
    XErrorTrap trap(display);
    failed = puglRealize(view) != PUGL_SUCCESS || trap.Failed();
  }
#else
  const bool failed = puglRealize(view) != PUGL_SUCCESS;
#endif
  if (failed || mContextFailed || !mGraphics.HasContext()) {
    Close();
    return false;
  }
  mGraphics.onPlatformResize = [this](int w, int h) { SetSize(w, h); };
  mGraphics.onRedrawRequest = nullptr;
  if (show) {
#ifndef _WIN32
    if (parent && SomeoneWatchesChildren(display, static_cast<Window>(parent))) {
      mAwaitingEmbedder = true;
      mAwaitingSince = puglGetTime(world);
    } else {
      MapByItself();
    }
#else
    puglShow(view);
#endif
  }
  puglStartTimer(view, kFrameTimer, 1.0 / std::max(1, mGraphics.FPS()));
  return true;
}

void PlatformWindow::Close() {
  if (mView) {
    PuglView* view = View(mView);
    puglStopTimer(view, kFrameTimer);
#ifndef _WIN32
    // The host may destroy its parent window as soon as the view is gone: the trap sees every
    // request of the teardown reach the server first, and keeps errors about windows the host
    // has already destroyed from its handler, which would end the host.
    Display* display = DisplayOf(mWorld);
    XErrorTrap trap(display);
    XWindowAttributes attributes;
    const bool windowExists = !mGone &&
                              XGetWindowAttributes(display, static_cast<Window>(NativeView()), &attributes) != 0 &&
                              !trap.Failed();
    if (!windowExists) {
      // Gone with the host's window. Pugl's teardown would make the context current on it, which
      // the GL driver does not survive; the context's contents are released on a stand-in.
      ReleaseContextWithoutWindow();
      puglSetEventFunc(view, nullptr);
    }
#endif
    // The destroy event releases the graphics' context resources with the context current.
    puglFreeView(view);
    mView = nullptr;
  }
  if (mShared) mShared->Remove(this);
  mShared = nullptr;
  mWorld = nullptr;
#ifndef _WIN32
  mAwaitingEmbedder = false;
#endif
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
  if (Gone()) return;
  if (mPartial.Available()) mFramePending = true;
  else puglPostRedisplay(View(mView));
}

void PlatformWindow::PresentChanges() {
  mFramePending = false;
#ifndef _WIN32
  // A host that has just destroyed its window may not have had the notice reach the queue yet:
  // one round trip brings it in before anything is drawn.
  if (Display* display = DisplayOf(mWorld)) XSync(display, False);
  mShared->TakeOwnEvents();
#endif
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
  // A window the server destroyed with the host's is drawn no more: the driver would report the
  // missing window to the host's error handler.
  mShared->TakeOwnEvents();
  // Pugl has no timers on X11 without the server's sync extension; the frame timer runs from
  // here, which the host's run loop calls at least every frame period.
  if (mView && !mGone && puglGetTime(World(mWorld)) - mLastTick >= 1.0 / std::max(1, mGraphics.FPS()) * 0.9) FrameTick();
#endif
  UpdateWorld(timeoutSeconds);
  if (mView && mFramePending && !Gone()) PresentChanges();
#ifndef _WIN32
  if (mAwaitingEmbedder && !mGone && puglGetTime(World(mWorld)) - mAwaitingSince >= kEmbedderWaitSeconds) MapByItself();
  // A frame drawn during the update goes to the server now, not with the next request.
  if (Display* display = DisplayOf(mWorld)) XFlush(display);
#endif
}

void PlatformWindow::UpdateWorld(double timeoutSeconds) {
#ifndef _WIN32
  // Pugl's own wait would read and drop the XEmbed messages that arrive during it, so the wait
  // is done here, between updates that do not wait.
  PuglWorld* world = World(mWorld);
  const double end = puglGetTime(world) + timeoutSeconds;
  for (;;) {
    mShared->TakeOwnEvents();
    {
      // A map or configure notice of a window the server has since destroyed with the host's
      // makes Pugl ask about that window; the error that answers must not reach the host's
      // handler, whose default ends the process.
      XErrorTrap trap(DisplayOf(mWorld));
      puglUpdate(world, 0.0);
    }
    const double left = end - puglGetTime(world);
    if (left <= 0.0 || !mWorld) return;
    pollfd connection{ConnectionFd(), POLLIN, 0};
    poll(&connection, 1, std::max(1, static_cast<int>(left * 1000.0)));
  }
#else
  puglUpdate(World(mWorld), timeoutSeconds);
#endif
}

int PlatformWindow::ConnectionFd() const {
#ifdef _WIN32
  return -1;
#else
  Display* display = DisplayOf(mWorld);
  return display ? ConnectionNumber(display) : -1;
#endif
}

uintptr_t PlatformWindow::NativeView() const { return mView ? puglGetNativeView(View(mView)) : 0; }

void PlatformWindow::SetSize(int width, int height) {
  if (!mView) return;
  puglSetSize(View(mView), static_cast<unsigned>(std::max(1, width)), static_cast<unsigned>(std::max(1, height)));
#ifndef _WIN32
  // The GL drawable takes its size from the server: the resize must reach it before the next frame.
  if (Display* display = DisplayOf(mWorld)) XFlush(display);
#endif
  puglPostRedisplay(View(mView));
}

bool PlatformWindow::Enter() { return mView && !Gone() && puglEnterContext(View(mView)) == PUGL_SUCCESS; }
void PlatformWindow::Leave() { puglLeaveContext(View(mView)); }

void PlatformWindow::RenderNow() {
  if (!mView || Gone()) return;
  if (mPartial.Available()) {
    PresentChanges();
  } else {
    // Posting a redisplay and running the loop lets Pugl draw and swap as for any expose.
    puglPostRedisplay(View(mView));
    UpdateWorld(0.0);
  }
#ifndef _WIN32
  if (Display* display = DisplayOf(mWorld)) XSync(display, False);
#endif
}

#ifndef _WIN32
void PlatformWindow::SetEmbedInfo(bool mapped) {
  const long info[2] = {kEmbedVersion, mapped ? kEmbedMappedFlag : 0};
  const Atom atom = mShared->EmbedInfoAtom();
  XChangeProperty(DisplayOf(mWorld), static_cast<Window>(NativeView()), atom, atom, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(info), 2);
  mInfoMapped = mapped;
}

void PlatformWindow::MapByItself() {
  mAwaitingEmbedder = false;
  SetEmbedInfo(true);
  puglShow(View(mView));
}

void PlatformWindow::OnEmbedMessage(long message) {
  // An embedder has taken the window in and maps it when the info asks for it. Activation,
  // focus and modality, the other messages it sends, change nothing: the editor takes no keys.
  if (message != kEmbedEmbeddedNotify) return;
  mAwaitingEmbedder = false;
  if (!mInfoMapped) SetEmbedInfo(true);
}

void PlatformWindow::ReleaseContextWithoutWindow() {
  Display* display = DisplayOf(mWorld);
  auto* visual = static_cast<Visual*>(mVisual);
  bool current = false;
  Window standIn = None;
  XSetWindowAttributes attributes{};
  if (visual && mGlContext) {
    const Window root = DefaultRootWindow(display);
    attributes.colormap = XCreateColormap(display, root, visual, AllocNone);
    standIn = XCreateWindow(display, root, 0, 0, 1, 1, 0, mDepth, InputOutput, visual, CWColormap | CWBorderPixel,
                            &attributes);
    current = glXMakeCurrent(display, standIn, static_cast<GLXContext>(mGlContext));
  }
  // Without a current context the release's GL calls go nowhere; the objects go with the
  // context, which Pugl destroys next.
  mPartial = PartialPresent();
  mFramePending = false;
  mGraphics.ReleaseContext();
  if (current) glXMakeCurrent(display, None, nullptr);
  if (standIn != None) {
    XDestroyWindow(display, standIn);
    XFreeColormap(display, attributes.colormap);
  }
}
#endif

int PlatformWindow::HandleEvent(const void* raw) {
  const auto* event = static_cast<const PuglEvent*>(raw);
  const float s = mGraphics.GetTotalScale();
  switch (event->type) {
    case PUGL_CREATE: {
#ifndef _WIN32
      // First of all: an embedder reads the info as soon as it learns of the window.
      SetEmbedInfo(false);
      XWindowAttributes attributes;
      if (XGetWindowAttributes(DisplayOf(mWorld), static_cast<Window>(NativeView()), &attributes)) {
        mVisual = attributes.visual;
        mDepth = attributes.depth;
      }
      mGlContext = glXGetCurrentContext();
#endif
      mContextFailed = !mGraphics.InitContext();
#ifndef _WIN32
      if (!mContextFailed) mPartial = PartialPresent(puglGetNativeWorld(World(mWorld)), puglGetNativeView(View(mView)));
#endif
      break;
    }
    case PUGL_DESTROY:
      mPartial = PartialPresent();
      mFramePending = false;
      mGraphics.ReleaseContext();
      break;
    case PUGL_MAP:
#ifndef _WIN32
      // Mapped, by the window itself or by an embedder: the info says so from now on.
      mAwaitingEmbedder = false;
      if (!mInfoMapped) SetEmbedInfo(true);
#endif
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
