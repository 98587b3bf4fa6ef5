#pragma once
// The device's editor as the shared plug-in sees it: the window's size and draw scale, the
// aspect-keeping resize by the host, the view mode of two-strip devices and the fold that shrinks
// the editor to one strip while the strips are linked, the pre-rendering of the folded strip, and
// forgetting the controls when the editor closes.

#include <functional>
#include <memory>

#include "platform/graphics/graphics.h"

namespace qm {

class DrawHook;
class FoldButton;
class GestureBatch;
class JsuiControl;
class UiGroups;

struct EditorGeometry {
  int width = 0;          // base size, unscaled
  int height = 0;
  int stripHeight = 0;    // folded height of a two-strip editor
  bool twoStrip = false;
  float initialScale = 1.25f;
  int fps = 60;
};

class EditorWindow {
 public:
  static constexpr int kViewLinked = 2;
  static constexpr int kViewMidSide = 4;
  static constexpr float kMinScale = 0.5f;
  static constexpr float kMaxScale = 3.f;

  // `viewMode` is the device's GetViewMode (two-strip devices; null for one-strip ones).
  EditorWindow(const EditorGeometry& geometry, std::function<int()> viewMode, UiGroups& groups, GestureBatch& batch);

  // A new graphics of the base width and the current (folded or not) height.
  std::unique_ptr<IGraphics> MakeGraphics();
  // The window exists (after the layout) or is gone.
  void SetGraphics(IGraphics* graphics) { mGraphics = graphics; }
  IGraphics* GetGraphics() const { return mGraphics; }

  bool ConstrainEditorResize(int& width, int& height) const;
  void OnParentWindowResize(int width, int height);
  int GetViewMode() const { return mViewModeFunc ? mViewModeFunc() : 0; }
  void UpdateFold();
  void PrerenderHiddenStrip(IGraphics& g);
  // The idle pass's view-mode step: groups when the mode changed, the fold, the hook.
  void RefreshView();
  void OnUIClose();

  // Callbacks a two-strip layout hands to its controls.
  bool IsOpenFunc() const { return mSecondStripOpen; }
  void ToggleOpenFunc() { mSecondStripOpen = !mSecondStripOpen; }
  int ViewModeFunc() const { return GetViewMode(); }

  const EditorGeometry& Geometry() const { return mGeometry; }

  int mEditorHeight;
  bool mSecondStripOpen = false;
  FoldButton* mFoldButton = nullptr;
  DrawHook* mDrawHook = nullptr;
  int mViewMode = -1;

 private:
  // A control of the folded strip whose layer is missing or stale.
  bool AwaitsPrerender(const IGraphics& g, const JsuiControl& c) const;

  int FoldedHeight() const;

  EditorGeometry mGeometry;
  std::function<int()> mViewModeFunc;
  UiGroups& mGroups;
  GestureBatch& mBatch;
  IGraphics* mGraphics = nullptr;
};

}  // namespace qm
