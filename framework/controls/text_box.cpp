/*
 * Paints a fixed string in its own copy, in regular or bold Arial, ignoring the mouse.
 */
#include "framework/controls/text_box.h"

#include "nanovg.h"
#include "platform/graphics/graphics.h"

namespace qm {

// A null text becomes an empty string, since std::string must not be built from a null pointer.
TextBox::TextBox(const IRECT& bounds, const char* text, float size, const IColor& color, bool bold, int align)
    : IControl(bounds), mText(text ? text : ""), mSize(size), mColor(color), mBold(bold), mAlign(align) {
  SetIgnoreMouse(true);
}

void TextBox::Draw(IGraphics& g) { Paint(g.GetNVG()); }

void TextBox::Paint(NVGcontext* vg) {
  const IRECT& r = mRECT;
  nvgSave(vg);
  nvgFontFace(vg, mBold ? "Arial Bold" : "Arial");
  nvgFontSize(vg, mSize);
  nvgFillColor(vg, nvgRGBAf(mColor.r, mColor.g, mColor.b, mColor.a));
  const int horizontal = mAlign == 1 ? NVG_ALIGN_CENTER : mAlign == 2 ? NVG_ALIGN_RIGHT : NVG_ALIGN_LEFT;
  nvgTextAlign(vg, NVG_ALIGN_TOP | horizontal);
  // The inset applies on both sides, so a box 100 wide leaves 96 for text; longer text wraps onto
  // further lines.
  nvgTextBox(vg, r.L + 2.f, r.T + 2.f, r.W() - 4.f, mText.c_str(), nullptr);
  nvgRestore(vg);
}

}  // namespace qm
