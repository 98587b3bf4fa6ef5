#pragma once
// The editor as a VST 3 view: a child window of the host's (HWND on Windows, an X11 window on
// Linux) holding the device's graphics. Without a usable GL context it refuses to attach; the
// plug-in and its audio go on without an editor. On Linux the window's events and frames are run
// from the host's run loop, offered by the view's frame.
//
// Threads: the editor's work is done on the thread that attached the view, the UI thread. A host
// that calls the view or its run-loop handlers from another thread as well gets nothing done
// there: a removal is left to the UI thread's next turn, everything else is refused.

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "platform/graphics/graphics.h"
#include "platform/graphics/window.h"
#include "platform/vst3/interfaces.h"

namespace qm {

// The plug-in side of the view. UI thread only.
class EditorViewDelegate {
 public:
  virtual ~EditorViewDelegate() = default;
  // A new graphics for the window about to open.
  virtual std::unique_ptr<IGraphics> MakeGraphics() = 0;
  // The window exists: build the panel.
  virtual void LayoutGraphics(IGraphics& g) = 0;
  // The window is about to close; its controls go right after.
  virtual void OnUIClose() = 0;
  // The view's size before any graphics exists, in device pixels at the given screen scale.
  virtual void ClosedViewSize(float screenScale, int& width, int& height) const = 0;
  // Unscaled-by-screen sizes proposed by the host; see the editor's sizing rules.
  virtual bool ConstrainEditorResize(int& width, int& height) = 0;
  virtual void OnParentWindowResize(int width, int height) = 0;
  // Linux: the frame's run loop while the view is attached (null when it goes).
  virtual void OnRunLoop(vst3::IRunLoop* loop, bool available) = 0;
  // The host released the view.
  virtual void OnViewDestroyed(class EditorView* view) { (void)view; }
};

// For test hosts: the composed frame as the view last presented it, rows of RGBA from the top.
// Wine draws a GL child window off-screen, where neither the screen nor the window's device
// context shows it; a tool there reads the picture from the view itself.
class IEditorFrameReadback : public vst3::FUnknown {
 public:
  static constexpr vst3::Uid iid = vst3::Uid::FromWords(0x5B1C42E7, 0x9A3D4F60, 0x8E21C7B4, 0x3F06D95A);
  // Copies up to `capacity` bytes; kResultFalse when there is no frame or it does not fit.
  virtual vst3::tresult readFrame(uint8_t* rgba, vst3::int32 capacity, vst3::int32* width, vst3::int32* height) = 0;
};

class EditorView final : public vst3::IPlugView,
                         public vst3::IPlugViewContentScaleSupport,
                         public IEditorFrameReadback {
 public:
  // Frame period on the host's run loop.
  static constexpr int kTimerMs = 16;

  explicit EditorView(EditorViewDelegate* delegate);

  // The plug-in is going away before the host released the view: close and forget it.
  void DetachDelegate();
  IGraphics* Graphics() const { return mGraphics.get(); }
  PlatformWindow* Window() const { return mWindow.get(); }

  // ---- FUnknown
  vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::uint32 addRef() override;
  vst3::uint32 release() override;

  // ---- IPlugView
  vst3::tresult isPlatformTypeSupported(vst3::FIDString type) override;
  vst3::tresult attached(void* parent, vst3::FIDString type) override;
  vst3::tresult removed() override;
  vst3::tresult onWheel(float distance) override;
  vst3::tresult onKeyDown(vst3::char16 key, vst3::int16 keyCode, vst3::int16 modifiers) override;
  vst3::tresult onKeyUp(vst3::char16 key, vst3::int16 keyCode, vst3::int16 modifiers) override;
  vst3::tresult getSize(vst3::ViewRect* size) override;
  vst3::tresult onSize(vst3::ViewRect* newSize) override;
  vst3::tresult onFocus(vst3::TBool state) override;
  vst3::tresult setFrame(vst3::IPlugFrame* frame) override;
  vst3::tresult canResize() override;
  vst3::tresult checkSizeConstraint(vst3::ViewRect* rect) override;

  // ---- IPlugViewContentScaleSupport
  vst3::tresult setContentScaleFactor(float factor) override;

  // ---- IEditorFrameReadback
  vst3::tresult readFrame(uint8_t* rgba, vst3::int32 capacity, vst3::int32* width, vst3::int32* height) override;

 private:
  // Run-loop callbacks; they live inside the view and take no references of their own.
  struct FdHandler final : vst3::IEventHandler {
    EditorView* view;
    vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override;
    vst3::uint32 addRef() override { return 1; }
    vst3::uint32 release() override { return 1; }
    void onFDIsSet(vst3::FileDescriptor) override { view->Pump(); }
  };
  struct TimerHandler final : vst3::ITimerHandler {
    EditorView* view;
    vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override;
    vst3::uint32 addRef() override { return 1; }
    vst3::uint32 release() override { return 1; }
    void onTimer() override { view->Pump(); }
  };

  ~EditorView();
  // True on the thread that attached the view, and on any thread while none is attached.
  bool OnUiThread() const;
  void Pump();
  void Close();
  void RequestSize(int width, int height);

  std::atomic<vst3::uint32> mRefCount{1};
  EditorViewDelegate* mDelegate;
  vst3::IPlugFrame* mFrame = nullptr;
  vst3::IRunLoop* mRunLoop = nullptr;
  FdHandler mFdHandler;
  TimerHandler mTimerHandler;
  float mContentScale = 1.f;
  std::unique_ptr<IGraphics> mGraphics;
  std::unique_ptr<PlatformWindow> mWindow;
  bool mInResizeRequest = false;
  std::atomic<std::thread::id> mUiThread{};
  std::atomic<bool> mRemoveRequested{false};
};

}  // namespace qm
