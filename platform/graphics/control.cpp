/*
 * Gives controls their default mouse reactions, which do little beyond tracking hover, and the
 * state changes that call for a redraw. Those changes set the dirty flag and also tell the
 * graphics when one is set; without one, the flag alone keeps the request.
 */
#include "platform/graphics/control.h"

#include "platform/graphics/graphics.h"

namespace qm {

IControl::IControl(const IRECT& bounds, int paramIdx) : mRECT(bounds), mTargetRECT(bounds), mParamIdx(paramIdx) {}

void IControl::OnMouseDown(float, float, const IMouseMod&) {}
void IControl::OnMouseUp(float, float, const IMouseMod&) {}
void IControl::OnMouseDrag(float, float, float, float, const IMouseMod&) {}
void IControl::OnMouseDblClick(float x, float y, const IMouseMod& mod) { OnMouseDown(x, y, mod); }
void IControl::OnMouseOver(float, float, const IMouseMod&) { mMouseIsOver = true; }
void IControl::OnMouseOut() { mMouseIsOver = false; }

void IControl::SetDisabled(bool disabled) {
  if (disabled == mDisabled) return;
  mDisabled = disabled;
  SetDirty(false);
}

void IControl::Hide(bool hide) {
  if (hide == mHide) return;
  mHide = hide;
  // Whatever was drawn below or in place of the control must be drawn again.
  if (mGraphics) mGraphics->InvalidateRect(mRECT);
  mDirtyFlag = true;
  if (hide && mGraphics) mGraphics->ForgetControlState(this);
}

void IControl::SetDirty(bool /*triggerAction*/, int /*valIdx*/) {
  mDirtyFlag = true;
  if (mGraphics) mGraphics->ControlDirtied();
}

void IControl::SetTargetAndDrawRECTs(const IRECT& r) {
  // Invalidated while mRECT still holds the area being left; once it is overwritten, nothing here
  // knows where the old picture has to be cleared.
  if (mGraphics) mGraphics->InvalidateRect(mRECT);
  mRECT = r;
  mTargetRECT = r;
  mMouseIsOver = false;
  OnResize();
  SetDirty(false);
}

}  // namespace qm
