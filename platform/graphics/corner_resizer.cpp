/*
 * Turns a pointer drag into a new draw scale for the whole graphics. The press records the pointer
 * and the graphics' size in device pixels; each move adds the pointer's travel to that size, asks
 * which scale would put the corner there, and resizes if it differs from the current one. Hover
 * and capture only choose how dark the square is drawn.
 */
#include "platform/graphics/corner_resizer.h"

#include <algorithm>

#include "nanovg.h"
#include "platform/graphics/graphics.h"

namespace qm {

ICornerResizer::ICornerResizer(float minScale, float maxScale)
    : IControl(IRECT()), mMinScale(minScale), mMaxScale(maxScale) {}

void ICornerResizer::Place(IGraphics& g) {
  const float w = float(g.Width()), h = float(g.Height());
  mRECT = mTargetRECT = IRECT(w - kSize, h - kSize, w, h);
  SetDirty(false);
}

void ICornerResizer::Draw(IGraphics& g) {
  NVGcontext* vg = g.GetNVG();
  const bool active = GetMouseIsOver() || g.GetCapturedControl() == this;
  nvgBeginPath(vg);
  nvgRect(vg, mRECT.L, mRECT.T, mRECT.W(), mRECT.H());
  nvgFillColor(vg, nvgRGBA(0, 0, 0, active ? kActiveAlpha : kRestAlpha));
  nvgFill(vg);
}

float ICornerResizer::ScaleForCorner(const IGraphics& g, float deviceX, float deviceY) const {
  const float screen = g.GetScreenScale();
  // The larger ratio wins, then the limits apply. With a 1000 x 500 graphics at screen scale 2, a
  // corner at (3000, 1200) gives 1.5 by width and 1.2 by height, so 1.5.
  const float byWidth = deviceX / (float(g.Width()) * screen);
  const float byHeight = deviceY / (float(g.Height()) * screen);
  return std::clamp(std::max(byWidth, byHeight), mMinScale, mMaxScale);
}

void ICornerResizer::OnMouseDown(float x, float y, const IMouseMod&) {
  IGraphics* g = GetUI();
  const float s = g->GetTotalScale();
  mStartDeviceX = x * s;
  mStartDeviceY = y * s;
  mStartWidth = float(g->DeviceWidth());
  mStartHeight = float(g->DeviceHeight());
  SetDirty(false);
}

void ICornerResizer::OnMouseDrag(float x, float y, float, float, const IMouseMod&) {
  IGraphics* g = GetUI();
  // x * scale is the pointer's device position whatever the scale is now, so the corner follows
  // the pointer from where the drag began.
  const float s = g->GetTotalScale();
  const float scale = ScaleForCorner(*g, mStartWidth + (x * s - mStartDeviceX), mStartHeight + (y * s - mStartDeviceY));
  // Once the pointer is past a limit the clamp keeps giving the same scale, and further moves then
  // resize nothing.
  if (scale != g->GetDrawScale()) g->Resize(g->Width(), g->Height(), scale, true);
}

void ICornerResizer::OnMouseUp(float, float, const IMouseMod&) { SetDirty(false); }

void ICornerResizer::OnMouseOver(float x, float y, const IMouseMod& mod) {
  const bool was = GetMouseIsOver();
  IControl::OnMouseOver(x, y, mod);
  // Only the pointer's arrival changes the look, so repeated moves inside the square ask for no
  // redraw.
  if (!was) SetDirty(false);
}

void ICornerResizer::OnMouseOut() {
  IControl::OnMouseOut();
  SetDirty(false);
}

}  // namespace qm
