/*
 * Paints the strip's letter on the badge background, and defines that background for other
 * controls too. The letter is worked out again at each paint, so a change of view mode shows at
 * the next one.
 */
#include "framework/controls/strip_badge.h"

#include "framework/controls/badge.h"
#include "nanovg.h"
#include "platform/graphics/graphics.h"

namespace qm {

// Leaves its fill and stroke settings in the context, so callers wrap it in nvgSave and
// nvgRestore.
void DrawBadge(NVGcontext* vg, const IRECT& r, float outlineAlpha) {
  nvgBeginPath(vg);
  nvgRoundedRect(vg, r.L, r.T, r.W(), r.H(), 3.f);
  nvgFillPaint(vg, nvgLinearGradient(vg, 0.f, r.T, 0.f, r.B, nvgRGBAf(0.13f, 0.12f, 0.11f, 1.f),
                                     nvgRGBAf(0.04f, 0.04f, 0.04f, 1.f)));
  nvgFill(vg);
  nvgStrokeWidth(vg, 1.f);
  nvgStrokeColor(vg, nvgRGBAf(0.79f, 0.64f, 0.41f, outlineAlpha));
  nvgStroke(vg);
}

StripBadge::StripBadge(const IRECT& bounds, int strip, std::function<int()> viewModeFunc)
    : IControl(bounds), mStrip(strip), mViewModeFunc(std::move(viewModeFunc)) {
  SetIgnoreMouse(true);
}

// Only the mid-side bit counts: view mode 5 (4 + 1) gives M or S, view mode 3 gives L or R. Any
// strip other than 0 counts as the second.
const char* StripBadge::Letter() const {
  // An empty function is the layout's mistake and throws std::bad_function_call.
  const bool midSide = (mViewModeFunc() & kMidSideBit) != 0;
  if (mStrip != 0) return midSide ? "S" : "R";
  return midSide ? "M" : "L";
}

void StripBadge::Draw(IGraphics& g) { Paint(g.GetNVG()); }

void StripBadge::Paint(NVGcontext* vg) {
  const IRECT& r = mRECT;
  // Fetched before nvgSave, so an exception from the callback leaves no unmatched save behind.
  const char* letter = Letter();
  nvgSave(vg);
  DrawBadge(vg, r, 0.7f);
  nvgFontFace(vg, "Arial Bold");
  nvgFontSize(vg, 0.72f * r.H());
  nvgTextAlign(vg, NVG_ALIGN_CENTER | NVG_ALIGN_MIDDLE);
  nvgFillColor(vg, nvgRGBAf(kBadgeInk[0], kBadgeInk[1], kBadgeInk[2], 1.f));
  nvgText(vg, r.L + 0.5f * r.W(), r.T + 0.54f * r.H(), letter, nullptr);
  nvgRestore(vg);
}

}  // namespace qm
