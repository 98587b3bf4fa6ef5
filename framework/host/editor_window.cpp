#include "framework/host/editor_window.h"

#include <algorithm>
#include <cmath>

#include "framework/controls/draw_hook.h"
#include "framework/controls/fold_button.h"
#include "framework/host/gesture_batch.h"
#include "framework/host/ui_groups.h"
#include "framework/jsui/jsui_control.h"

namespace qm {
namespace {

constexpr int kPrerenderBudget = 2;
constexpr float kResizeThresholdPixels = 1.5f;

int RoundAway(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

EditorWindow::EditorWindow(const EditorGeometry& geometry, std::function<int()> viewMode, UiGroups& groups,
                           GestureBatch& batch)
    : mEditorHeight(geometry.height), mGeometry(geometry), mViewModeFunc(std::move(viewMode)), mGroups(groups),
      mBatch(batch) {}

int EditorWindow::FoldedHeight() const {
  if (!mGeometry.twoStrip) return mGeometry.height;
  const bool linked = (GetViewMode() & kViewLinked) != 0;
  return linked && !mSecondStripOpen ? mGeometry.stripHeight : mGeometry.height;
}

std::unique_ptr<IGraphics> EditorWindow::MakeGraphics() {
  mEditorHeight = FoldedHeight();
  return std::make_unique<IGraphics>(mGeometry.width, mEditorHeight, mGeometry.fps, mGeometry.initialScale);
}

bool EditorWindow::ConstrainEditorResize(int& width, int& height) const {
  const double scale = std::max(double(kMinScale), std::min(double(kMaxScale), double(width) / mGeometry.width));
  const int newWidth = RoundAway(mGeometry.width * scale);
  const int newHeight = RoundAway(mEditorHeight * scale);
  const bool same = newWidth == width && newHeight == height;
  width = newWidth;
  height = newHeight;
  return same;
}

void EditorWindow::OnParentWindowResize(int width, int /*height*/) {
  if (!mGraphics) return;
  const float scale = (float(width) / mGraphics->GetScreenScale()) / float(mGeometry.width);
  if (std::fabs(scale - mGraphics->GetDrawScale()) * float(mGeometry.width) >= kResizeThresholdPixels)
    mGraphics->Resize(mGeometry.width, mEditorHeight, std::max(kMinScale, std::min(kMaxScale, scale)), false);
}

void EditorWindow::UpdateFold() {
  const bool linked = (GetViewMode() & kViewLinked) != 0;
  if (mGeometry.twoStrip && mFoldButton && mFoldButton->IsHidden() == linked) mFoldButton->Hide(!linked);
  const int height = FoldedHeight();
  if (height == mEditorHeight) return;
  mEditorHeight = height;
  if (mGraphics) mGraphics->Resize(mGeometry.width, height, mGraphics->GetDrawScale(), true);
}

bool EditorWindow::AwaitsPrerender(const IGraphics& g, const JsuiControl& c) const {
  const IRECT& r = c.GetRECT();
  if (!(0.5f * (r.T + r.B) > float(mGeometry.stripHeight)) || c.IsHidden() || c.mDrawDirect) return false;
  return !g.CheckLayer(c.mLayer) || c.mDirty;
}

void EditorWindow::PrerenderHiddenStrip(IGraphics& g) {
  if (mEditorHeight >= mGeometry.height) return;
  // The first picture comes first: the folded strip waits for the frames after it.
  if (g.FramesDrawn() == 0) return;
  int budget = kPrerenderBudget;
  for (const auto& list : mGroups.mJsuiByUi) {
    for (JsuiControl* c : list) {
      if (!AwaitsPrerender(g, *c)) continue;
      c->RefreshLayer(g);
      if (--budget == 0) return;
    }
  }
}

void EditorWindow::RefreshView() {
  if (!mGeometry.twoStrip || !mGraphics) return;
  const int mode = GetViewMode();
  if (mode != mViewMode) {
    mViewMode = mode;
    mGroups.ApplyGroupVisibility();
  }
  UpdateFold();
  // The hook is marked only while the folded strip has layers to pre-render: every frame it
  // causes is presented whole, which an idle editor should not pay for.
  if (mDrawHook && mEditorHeight < mGeometry.height) {
    bool pending = false;
    for (const auto& list : mGroups.mJsuiByUi)
      for (const JsuiControl* c : list) pending = pending || AwaitsPrerender(*mGraphics, *c);
    if (pending) mDrawHook->SetDirty(false);
  }
}

void EditorWindow::OnUIClose() {
  // Edits still open from a gesture are ended before the controls go.
  mBatch.OnUIClose();
  mGroups.OnUIClose();
  mViewMode = -1;
  mFoldButton = nullptr;
  mDrawHook = nullptr;
  mGraphics = nullptr;
}

}  // namespace qm
