#pragma once
// One line of fixed text (the maker's name), top-aligned and inset by 2 pixels.

#include <string>

#include "platform/graphics/control.h"

struct NVGcontext;

namespace qm {

class TextBox : public IControl {
 public:
  TextBox(const IRECT& bounds, const char* text, float size, const IColor& color, bool bold, int align);
  void Draw(IGraphics& g) override;
  // Draw's drawing, into a given NanoVG context.
  void Paint(NVGcontext* vg);

  std::string mText;
  float mSize;
  IColor mColor;
  bool mBold;
  int mAlign;  // 0 left, 1 centre, 2 right; anything else counts as left
};

}  // namespace qm
