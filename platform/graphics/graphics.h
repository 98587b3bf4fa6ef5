#pragma once
// One editor's drawing surface: owns the controls, the NanoVG context of its window's GL context,
// the composed frame and the cached layers. It draws only where something is dirty: each frame
// redraws the dirty rectangles of the composed frame, drawing there only the controls that
// intersect them, and keeps those rectangles, so that the window can put only them on the screen
// where its driver allows, or the whole frame where it does not. Mouse events arrive in unscaled
// panel pixels and go to the topmost control under the pointer, or to the control that captured
// the button.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/control.h"
#include "platform/graphics/layer.h"

struct NVGcontext;
struct NVGLUframebuffer;

namespace qm {

class ICornerResizer;
class FillBatch;
class CallSplitter;

// A rectangle of whole device pixels of the composed frame, as GL counts them: x from the left,
// y from the bottom.
struct FrameRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const FrameRect&) const = default;
};

class IGraphics {
 public:
  IGraphics(int width, int height, int fps = 60, float drawScale = 1.f);
  ~IGraphics();
  IGraphics(const IGraphics&) = delete;
  IGraphics& operator=(const IGraphics&) = delete;

  // --- context (called by the window with its GL context current)
  // Loads GL, creates the NanoVG context and the fonts; false when the context is not usable.
  bool InitContext();
  // Releases everything that lives in the GL context: controls' layers, frame, NanoVG.
  void ReleaseContext();
  bool HasContext() const { return mVG != nullptr; }
  NVGcontext* GetNVG() const { return mVG; }
  // Changes whenever a context is created or released; layers of another epoch are stale.
  unsigned ContextEpoch() const { return mEpoch; }

  // --- size and scale
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  int FPS() const { return mFPS; }
  float GetDrawScale() const { return mDrawScale; }
  float GetScreenScale() const { return mScreenScale; }
  float GetTotalScale() const { return mDrawScale * mScreenScale; }
  int DeviceWidth() const;
  int DeviceHeight() const;
  // New unscaled size and draw scale. With resizePlatformWindow the window (and the host around
  // it) is asked to follow; without, the caller is answering a resize the window already had.
  void Resize(int width, int height, float drawScale, bool resizePlatformWindow);
  void SetScreenScale(float scale);

  // --- controls (owned; drawn in order, hit from the last)
  IControl* AttachControl(IControl* control);
  template <typename T>
  T* Attach(std::unique_ptr<T> control) {
    return static_cast<T*>(AttachControl(control.release()));
  }
  int NControls() const { return static_cast<int>(mControls.size()); }
  IControl* GetControl(int i) const { return mControls[static_cast<size_t>(i)].get(); }
  void RemoveAllControls();
  // A drag handle in the bottom-right corner that resizes the editor, keeping its aspect ratio,
  // between the two scales.
  void AttachCornerResizer(float minScale, float maxScale);
  ICornerResizer* GetCornerResizer() const { return mCornerResizer.get(); }

  // --- drawing
  bool NeedsRedraw() const;
  // Brings the composed frame up to date and presents it into the window's frame buffer.
  void DrawFrame() {
    UpdateFrame();
    PresentFrame();
  }
  // Redraws the dirty regions of the composed frame, adding them to the frame's changes.
  void UpdateFrame();
  // Copies the whole composed frame into the window's frame buffer; the changes are then shown.
  void PresentFrame();
  // Copies only the frame's changes since the last present into the window's frame buffer and
  // hands them over, for the window to put those rectangles on the screen.
  std::vector<FrameRect> PresentChanges();
  // Whether the changes since the last present are the whole frame, as after a new size or scale.
  bool ChangesCoverFrame() const;
  bool HasChanges() const { return !mChanges.empty(); }
  // Marks an area of the panel to be redrawn (for example where a control was hidden).
  void InvalidateRect(const IRECT& r);
  void InvalidateAll();
  void ControlDirtied() { mAnyDirty = true; }
  void ForgetControlState(IControl* control);

  // Cached layers. A layer starts at the beginning of a control's Draw (or of a pre-render pass)
  // and is drawn with the control's own painting, then composited with DrawLayer.
  void StartLayer(IControl* control, const IRECT& r, bool cacheable = false);
  // As StartLayer, for drawing a control's layer anew: while `previous` is valid for the same
  // rectangle, the drawing goes into it, and the GL redraws only the pixels that the calls
  // differing from its last drawing's can reach (none when nothing differs); the frame then
  // redraws only those, for a control made dirty by this drawing alone.
  void StartLayer(IControl* control, const IRECT& r, ILayerPtr previous);
  ILayerPtr EndLayer();
  bool CheckLayer(const ILayerPtr& layer) const;
  void DrawLayer(const ILayerPtr& layer, const IBlend* blend);

  // Layers give their buffers back here when they go; StartLayer takes one of the same size.
  void RecycleFramebuffer(NVGLUframebuffer* fb, int width, int height);

  // Fonts by name; registered at once when a context exists, else when it is created.
  void LoadFont(const std::string& name, const unsigned char* data, size_t size);

  // --- events
  void OnMouseDown(float x, float y, const IMouseMod& mod, double timeSeconds);
  void OnMouseUp(float x, float y, const IMouseMod& mod);
  void OnMouseMove(float x, float y, const IMouseMod& mod, double timeSeconds);
  void OnMouseLeave();
  // The frame timer: shows a pending tooltip once the pointer has rested long enough.
  void OnTimer(double timeSeconds);
  IControl* GetCapturedControl() const { return mCapture; }
  IControl* GetMouseOverControl() const { return mMouseOver; }
  const std::string& ShownTooltip() const { return mTooltipText; }

  // The topmost control that takes the mouse at (x, y), or null.
  IControl* HitTest(float x, float y) const;

  // --- hooks to the window and the host
  // Asked to resize the platform window to a device-pixel size.
  std::function<void(int deviceWidth, int deviceHeight)> onPlatformResize;
  // Called when something became dirty, so the window can schedule a frame.
  std::function<void()> onRedrawRequest;

  // --- inspection, for tests and screenshots
  // The composed frame as rows of RGBA bytes from the top, device pixels.
  std::vector<uint8_t> ReadFrame(int& width, int& height);
  uint64_t FramesDrawn() const { return mFramesDrawn; }
  uint64_t ControlDraws() const { return mControlDraws; }
  // Fills drawn together in runs, rather than one draw each.
  size_t FillsDrawnInRuns() const;

  static constexpr double kDoubleClickSeconds = 0.4;
  static constexpr float kDoubleClickDistance = 4.f;
  static constexpr double kTooltipDelaySeconds = 0.6;

 private:
  void RegisterPendingFonts();
  NVGLUframebuffer* TakeFramebuffer(int width, int height);
  void EnsureFrameBuffer();
  void BeginFramePass();
  void ApplyFrameBase();
  FrameRect RegionPixels() const;
  // The frame's area in panel pixels: the panel out to whole device pixels, within the frame.
  IRECT FrameBounds() const;
  void AddChange(const FrameRect& r);
  void CopyToWindow(const FrameRect& r);
  void DrawRegion(const IRECT& region);
  void DrawTooltip();
  void ReleaseCapture(float x, float y, const IMouseMod& mod);
  IRECT TooltipRect() const;

  struct Font {
    std::string name;
    const unsigned char* data;
    size_t size;
    bool registered;
  };
  struct LayerDraw {
    IControl* control;
    ILayer* layer;
    IRECT savedRegion;
    bool redraw;  // drawn into its previous pixels, only where its calls differ
    bool split;   // the calls held are those after the layer's split; `prefix` came before
    std::vector<DrawnCall> prefix;
  };
  // Where a dirty control's layer changed when the frame's first pass brought it up to date.
  struct LayerChange {
    IControl* control;
    ILayer* layer;
    IRECT area;  // panel pixels; empty when nothing changed
  };
  void BeginLayer(IControl* control, const IRECT& r, ILayer* layer, bool redraw);
  // At a redrawn layer's split: its prefix's buffer brought up to date, the rest held apart.
  void SplitLayer();
  // Pixels of a layer's buffer from its top left.
  void RestorePrefix(ILayer& layer, int x, int top, int w, int h);
  bool ChangedArea(const IControl& control, IRECT& area) const;

  int mWidth, mHeight, mFPS;
  float mDrawScale, mScreenScale = 1.f;
  std::vector<std::unique_ptr<IControl>> mControls;
  std::unique_ptr<ICornerResizer> mCornerResizer;
  std::vector<Font> mFonts;

  NVGcontext* mVG = nullptr;
  std::unique_ptr<FillBatch> mFillBatch;
  std::unique_ptr<CallSplitter> mSplitter;
  NVGLUframebuffer* mFrame = nullptr;
  int mFrameW = 0, mFrameH = 0;
  int mWindowFramebuffer = 0;
  unsigned mEpoch = 1;
  std::vector<IRECT> mInvalid;
  std::vector<FrameRect> mChanges;  // redrawn since the last present, disjoint
  bool mAnyDirty = true;
  IRECT mCurrentRegion;
  bool mInFrame = false;
  std::vector<LayerDraw> mLayerStack;
  std::vector<LayerChange> mLayerChanges;
  bool mNotingLayerChanges = false;
  struct SpareFramebuffer {
    NVGLUframebuffer* fb;
    int width, height;
  };
  static constexpr size_t kSpareFramebuffers = 8;
  std::vector<SpareFramebuffer> mSpareFramebuffers;

  IControl* mCapture = nullptr;
  IControl* mMouseOver = nullptr;
  IControl* mLastDownControl = nullptr;
  double mLastDownTime = -1.0;
  float mLastDownX = 0.f, mLastDownY = 0.f;
  float mLastMoveX = 0.f, mLastMoveY = 0.f;
  double mHoverSince = 0.0;
  std::string mTooltipText;
  float mTooltipX = 0.f, mTooltipY = 0.f;

  uint64_t mFramesDrawn = 0;
  uint64_t mControlDraws = 0;
};

}  // namespace qm
