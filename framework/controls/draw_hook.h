#pragma once
// An invisible one-pixel control whose drawing hands the plug-in a call inside every frame, for
// the pre-rendering of the folded strip.

#include <functional>

#include "platform/graphics/control.h"

namespace qm {

class DrawHook : public IControl {
 public:
  DrawHook(const IRECT& bounds, std::function<void(IGraphics&)> drawFunc);
  void Draw(IGraphics& g) override { mDrawFunc(g); }

  std::function<void(IGraphics&)> mDrawFunc;
};

}  // namespace qm
