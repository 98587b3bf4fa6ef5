/*
 * Draws the fold badge and passes clicks on to a callback. The open state is not kept here: each
 * paint asks mIsOpenFunc, so the chevron follows whatever the owner reports.
 */
#include "framework/controls/fold_button.h"

#include <algorithm>

#include "framework/controls/badge.h"
#include "nanovg.h"
#include "platform/graphics/graphics.h"

namespace qm {

FoldButton::FoldButton(const IRECT& bounds, std::function<bool()> isOpenFunc, std::function<void()> clickFunc)
    : IControl(bounds), mIsOpenFunc(std::move(isOpenFunc)), mClickFunc(std::move(clickFunc)) {
  SetTooltip(kTooltip);
}

// Sizes scale with the shorter side and y grows downwards. For a 20 by 20 box at the origin f is
// 4.8 and the centre 10, so the open chevron has its ends at y = 12.88 and its tip at 6.64.
void FoldButton::Chevron(bool open, float out[6]) const {
  const IRECT& r = mRECT;
  const float f = 0.24f * std::min(r.W(), r.H());
  const float cx = r.L + 0.5f * r.W(), cy = r.T + 0.5f * r.H();
  // Open: the chevron points up (fold away); folded: it points down.
  const float yEnds = open ? cy + 0.6f * f : cy - 0.6f * f;
  const float yTip = open ? cy - 0.7f * f : cy + 0.7f * f;
  const float pts[6] = {cx - 1.3f * f, yEnds, cx, yTip, cx + 1.3f * f, yEnds};
  std::copy(pts, pts + 6, out);
}

void FoldButton::Draw(IGraphics& g) { Paint(g.GetNVG()); }

void FoldButton::Paint(NVGcontext* vg) {
  nvgSave(vg);
  // The outline is brighter under the mouse, which is why the hover handlers below mark the
  // control dirty.
  DrawBadge(vg, mRECT, GetMouseIsOver() ? 1.f : 0.7f);
  const bool open = mIsOpenFunc();
  float p[6];
  Chevron(open, p);
  nvgBeginPath(vg);
  nvgMoveTo(vg, p[0], p[1]);
  nvgLineTo(vg, p[2], p[3]);
  nvgLineTo(vg, p[4], p[5]);
  nvgStrokeWidth(vg, 1.8f);
  nvgLineCap(vg, NVG_ROUND);
  nvgLineJoin(vg, NVG_ROUND);
  nvgStrokeColor(vg, nvgRGBAf(kBadgeInk[0], kBadgeInk[1], kBadgeInk[2], 1.f));
  nvgStroke(vg);
  nvgRestore(vg);
}

void FoldButton::OnMouseDown(float, float, const IMouseMod&) {
  // The callback runs before the control is marked dirty.
  mClickFunc();
  SetDirty(false);
}

void FoldButton::OnMouseOver(float x, float y, const IMouseMod& mod) {
  IControl::OnMouseOver(x, y, mod);
  SetDirty(false);
}

void FoldButton::OnMouseOut() {
  IControl::OnMouseOut();
  SetDirty(false);
}

}  // namespace qm
