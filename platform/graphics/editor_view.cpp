/*
 * Ties the host's view calls to a graphics and a child window that exist only between attaching
 * and closing. Attaching asks the delegate for the graphics, opens the window on it, has the panel
 * laid out and, off Windows, registers with the host's run loop; from there each event or timer
 * turn goes through Pump into the window. Closing undoes this in reverse and may be reached from
 * the host's removal, a detaching delegate or the destructor, so it does nothing when no window is
 * open. Sizes travel both ways, and a flag keeps a request to the host from echoing back.
 */
#include "platform/graphics/editor_view.h"

#include <cmath>
#include <cstring>
#include <vector>
#include <algorithm>

namespace qm {

using namespace vst3;

namespace {

#ifdef _WIN32
constexpr FIDString kOurPlatform = kPlatformTypeHWND;
#else
constexpr FIDString kOurPlatform = kPlatformTypeX11EmbedWindowID;
#endif

}  // namespace

EditorView::EditorView(EditorViewDelegate* delegate) : mDelegate(delegate) {
  mFdHandler.view = this;
  mTimerHandler.view = this;
}

EditorView::~EditorView() {
  Close();
  if (mDelegate) mDelegate->OnViewDestroyed(this);
}

void EditorView::DetachDelegate() {
  // Closing comes first because it still has to tell the delegate. With the pointer null
  // afterwards, attaching is refused and the destructor stays silent.
  Close();
  mDelegate = nullptr;
}

tresult EditorView::queryInterface(const TUID iid, void** obj) {
  void* found = nullptr;
  if (FUnknown::iid.Matches(iid) || IPlugView::iid.Matches(iid)) found = static_cast<IPlugView*>(this);
  else if (IPlugViewContentScaleSupport::iid.Matches(iid)) found = static_cast<IPlugViewContentScaleSupport*>(this);
  else if (IEditorFrameReadback::iid.Matches(iid)) found = static_cast<IEditorFrameReadback*>(this);
  *obj = found;
  if (!found) return kNoInterface;
  addRef();
  return kResultOk;
}

uint32 EditorView::addRef() { return ++mRefCount; }

uint32 EditorView::release() {
  // The count starts at 1 for the creator. It is copied to a local because the member is gone
  // after the delete.
  const uint32 count = --mRefCount;
  if (count == 0) delete this;
  return count;
}

tresult EditorView::FdHandler::queryInterface(const TUID iid, void** obj) {
  if (FUnknown::iid.Matches(iid) || IEventHandler::iid.Matches(iid)) {
    *obj = static_cast<IEventHandler*>(this);
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

tresult EditorView::TimerHandler::queryInterface(const TUID iid, void** obj) {
  if (FUnknown::iid.Matches(iid) || ITimerHandler::iid.Matches(iid)) {
    *obj = static_cast<ITimerHandler*>(this);
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

tresult EditorView::isPlatformTypeSupported(FIDString type) {
  return type && std::strcmp(type, kOurPlatform) == 0 ? kResultTrue : kResultFalse;
}

bool EditorView::OnUiThread() const {
  const std::thread::id ui = mUiThread.load();
  return ui == std::thread::id() || ui == std::this_thread::get_id();
}

tresult EditorView::attached(void* parent, FIDString type) {
  if (!mDelegate || mWindow || isPlatformTypeSupported(type) != kResultTrue) return kResultFalse;
  // Stored before anything is built, so calls made while opening are already checked against this
  // thread. A failed opening clears it again, or other threads would stay refused with nothing
  // attached.
  mUiThread.store(std::this_thread::get_id());
  mGraphics = mDelegate->MakeGraphics();
  mGraphics->SetScreenScale(mContentScale);
  mWindow = std::make_unique<PlatformWindow>(*mGraphics);
  if (!mWindow->Open(reinterpret_cast<uintptr_t>(parent))) {
    // No usable GL context: no editor, and nothing else changes.
    mWindow.reset();
    mGraphics.reset();
    mUiThread.store(std::thread::id());
    return kResultFalse;
  }
  // The module's display connection is going with the window open: the controls go with it.
  mWindow->onClosedByModule = [this] {
    if (mDelegate) mDelegate->OnUIClose();
  };
  mDelegate->LayoutGraphics(*mGraphics);
  // The graphics' own resizes (the corner handle, the fold) go through the host.
  mGraphics->onPlatformResize = [this](int w, int h) { RequestSize(w, h); };
#ifndef _WIN32
  if (mFrame) mRunLoop = Query<IRunLoop>(mFrame);
  if (mRunLoop) {
    // The descriptor wakes Pump when window events arrive, the timer every 16 ms; both handlers
    // lead to the same Process call.
    mRunLoop->registerEventHandler(&mFdHandler, mWindow->ConnectionFd());
    mRunLoop->registerTimer(&mTimerHandler, kTimerMs);
    mDelegate->OnRunLoop(mRunLoop, true);
  }
#endif
  return kResultOk;
}

void EditorView::Close() {
  if (!mWindow) return;
  if (mRunLoop) {
    // Unregistered before anything is torn down, so the run loop has no handler left that leads
    // into a half-closed view. The release gives back the reference obtained when attaching.
    mRunLoop->unregisterTimer(&mTimerHandler);
    mRunLoop->unregisterEventHandler(&mFdHandler);
    if (mDelegate) mDelegate->OnRunLoop(mRunLoop, false);
    mRunLoop->release();
    mRunLoop = nullptr;
  }
  if (mDelegate) mDelegate->OnUIClose();
  // The callback captures this view; it is cut so that a late resize during teardown asks the host
  // for nothing.
  mGraphics->onPlatformResize = nullptr;
  mWindow.reset();  // releases the context, and with it the controls
  // The window was built on a reference to the graphics, so the graphics has to go last.
  mGraphics.reset();
  mRemoveRequested.store(false);
  mUiThread.store(std::thread::id());
}

tresult EditorView::removed() {
  if (!OnUiThread()) {
    mRemoveRequested.store(true);
    return kResultOk;
  }
  Close();
  return kResultOk;
}

void EditorView::Pump() {
  if (!OnUiThread()) return;
  if (mRemoveRequested.load()) Close();
  else if (mWindow) mWindow->Process(0.0);
}

void EditorView::RequestSize(int width, int height) {
  if (mWindow) mWindow->SetSize(width, height);
  if (!mFrame || mInResizeRequest) return;
  ViewRect r{0, 0, width, height};
  // A host may answer resizeView by calling onSize before it returns. The flag stops a nested
  // request and tells onSize that the window already has its size.
  mInResizeRequest = true;
  mFrame->resizeView(this, &r);
  mInResizeRequest = false;
}

tresult EditorView::onWheel(float) { return kResultFalse; }
tresult EditorView::onKeyDown(char16, int16, int16) { return kResultFalse; }
tresult EditorView::onKeyUp(char16, int16, int16) { return kResultFalse; }
tresult EditorView::onFocus(TBool) { return kResultOk; }
tresult EditorView::canResize() { return kResultTrue; }

tresult EditorView::getSize(ViewRect* size) {
  if (!size) return kInvalidArgument;
  int w = 0, h = 0;
  if (mGraphics) {
    w = mGraphics->DeviceWidth();
    h = mGraphics->DeviceHeight();
  } else if (mDelegate) {
    // Lets a host ask for the size before attaching. With neither graphics nor delegate the answer
    // is 0 x 0.
    mDelegate->ClosedViewSize(mContentScale, w, h);
  }
  size->left = 0;
  size->top = 0;
  size->right = w;
  size->bottom = h;
  return kResultOk;
}

tresult EditorView::onSize(ViewRect* newSize) {
  if (!newSize) return kInvalidArgument;
  if (!OnUiThread()) return kResultFalse;
  const int w = newSize->right - newSize->left, h = newSize->bottom - newSize->top;
  if (mDelegate && mGraphics) mDelegate->OnParentWindowResize(w, h);
  // The delegate hears of every size while a graphics exists, but the window is set only for sizes
  // that do not stem from our own request.
  if (mWindow && !mInResizeRequest) mWindow->SetSize(w, h);
  return kResultOk;
}

tresult EditorView::setFrame(IPlugFrame* frame) {
  mFrame = frame;
  return kResultOk;
}

tresult EditorView::checkSizeConstraint(ViewRect* rect) {
  if (!rect || !mDelegate) return kInvalidArgument;
  // The sizing rules are in screen-independent pixels.
  int w = static_cast<int>(std::lround((rect->right - rect->left) / mContentScale));
  int h = static_cast<int>(std::lround((rect->bottom - rect->top) / mContentScale));
  mDelegate->ConstrainEditorResize(w, h);
  rect->right = rect->left + static_cast<int32>(std::lround(w * mContentScale));
  rect->bottom = rect->top + static_cast<int32>(std::lround(h * mContentScale));
  return kResultTrue;
}

tresult EditorView::setContentScaleFactor(float factor) {
  // Written this way round so that NaN is refused along with zero and negatives;
  // checkSizeConstraint divides by the stored value. A factor set before attaching is kept and
  // applied to the new graphics.
  if (!(factor > 0.f)) return kInvalidArgument;
  if (!OnUiThread()) return kResultFalse;
  mContentScale = factor;
  if (mGraphics) mGraphics->SetScreenScale(factor);
  return kResultOk;
}

tresult EditorView::readFrame(uint8_t* rgba, int32 capacity, int32* width, int32* height) {
  if (!OnUiThread()) return kResultFalse;
  if (!rgba || !width || !height || !mWindow || !mGraphics) return kInvalidArgument;
  std::vector<uint8_t> pixels;
  int w = 0, h = 0;
  mWindow->WithContext([&] { pixels = mGraphics->ReadFrame(w, h); });
  *width = w;
  *height = h;
  // The size has been reported by now, so a caller whose buffer is too small still learns the
  // frame's dimensions. A negative capacity counts as 0.
  if (pixels.empty() || pixels.size() > static_cast<size_t>(std::max(0, capacity))) return kResultFalse;
  std::memcpy(rgba, pixels.data(), pixels.size());
  return kResultOk;
}

}  // namespace qm
