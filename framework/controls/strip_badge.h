#pragma once
// The letter of the strip a row of controls belongs to: L or R, or M or S while the strips are
// mid and side. It asks the plug-in's view mode each time it draws.

#include <functional>

#include "platform/graphics/control.h"

struct NVGcontext;

namespace qm {

class StripBadge : public IControl {
 public:
  static constexpr int kMidSideBit = 4;

  StripBadge(const IRECT& bounds, int strip, std::function<int()> viewModeFunc);
  void Draw(IGraphics& g) override;
  // Draw's drawing, into a given NanoVG context.
  void Paint(NVGcontext* vg);
  const char* Letter() const;

  int mStrip;
  std::function<int()> mViewModeFunc;
};

}  // namespace qm
