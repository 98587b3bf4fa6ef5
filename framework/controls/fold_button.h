#pragma once
// The badge with a chevron that shows or hides the second strip of a two-strip panel. It only
// reports the click; the plug-in folds the editor.

#include <functional>

#include "platform/graphics/control.h"

struct NVGcontext;

namespace qm {

class FoldButton : public IControl {
 public:
  static constexpr const char* kTooltip = "Show / hide the second strip";

  FoldButton(const IRECT& bounds, std::function<bool()> isOpenFunc, std::function<void()> clickFunc);
  void Draw(IGraphics& g) override;
  // Draw's drawing, into a given NanoVG context.
  void Paint(NVGcontext* vg);
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseOver(float x, float y, const IMouseMod& mod) override;
  void OnMouseOut() override;

  // The chevron's three points: ends, tip, end (x0, y0, x1, y1, x2, y2).
  void Chevron(bool open, float out[6]) const;

  std::function<bool()> mIsOpenFunc;
  std::function<void()> mClickFunc;
};

}  // namespace qm
