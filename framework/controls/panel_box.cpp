/*
 * Paints a filled box with an optional outline, either rounded, snapped to device pixels or plain.
 * It takes no mouse input.
 */
#include "framework/controls/panel_box.h"

#include <cmath>

#include "nanovg.h"
#include "platform/graphics/graphics.h"

namespace qm {

float SnapToDevicePixel(float edge, float scale, float offset) {
  // With scale 1.5 and offset 0, edge 169 lies at 253.5 device pixels, rounds to 254 and comes
  // back as about 169.33.
  return scale > 0.f ? (std::round(scale * edge + offset) - offset) / scale : edge;
}

PanelBox::PanelBox(const IRECT& bounds, const IColor& fill, float cornerRadius, float outlineWidth,
                   const IColor& outline, bool pixelSnap)
    : IControl(bounds), mFill(fill), mOutline(outline), mCornerRadius(cornerRadius), mOutlineWidth(outlineWidth),
      mPixelSnap(pixelSnap) {
  SetIgnoreMouse(true);
}

void PanelBox::Draw(IGraphics& g) { Paint(g.GetNVG()); }

void PanelBox::Paint(NVGcontext* vg) {
  const IRECT& r = mRECT;
  nvgSave(vg);
  nvgBeginPath(vg);
  // Rounded corners take precedence: such a box is never snapped, even with mPixelSnap set.
  if (mCornerRadius > 0.f) {
    nvgRoundedRect(vg, r.L, r.T, r.W(), r.H(), mCornerRadius);
  } else if (mPixelSnap) {
    float xf[6];
    nvgCurrentTransform(vg, xf);
    // Each edge is snapped by itself, not the width, so boxes sharing an edge get the same result.
    // Only the transform's scale and translation are used, not rotation or skew.
    const float l = SnapToDevicePixel(r.L, xf[0], xf[4]), rr = SnapToDevicePixel(r.R, xf[0], xf[4]);
    const float t = SnapToDevicePixel(r.T, xf[3], xf[5]), b = SnapToDevicePixel(r.B, xf[3], xf[5]);
    nvgRect(vg, l, t, rr - l, b - t);
  } else {
    nvgRect(vg, r.L, r.T, r.W(), r.H());
  }
  nvgFillColor(vg, nvgRGBAf(mFill.r, mFill.g, mFill.b, mFill.a));
  nvgFill(vg);
  if (mOutlineWidth > 0.f) {
    nvgStrokeWidth(vg, mOutlineWidth);
    nvgStrokeColor(vg, nvgRGBAf(mOutline.r, mOutline.g, mOutline.b, mOutline.a));
    nvgStroke(vg);
  }
  nvgRestore(vg);
}

}  // namespace qm
