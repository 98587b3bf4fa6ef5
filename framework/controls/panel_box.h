#pragma once
// A filled rectangle: the background of a strip or of the whole panel. Square corners can be
// snapped to whole device pixels so that neighbouring boxes meet without a seam.

#include "platform/graphics/control.h"

struct NVGcontext;

namespace qm {

class PanelBox : public IControl {
 public:
  PanelBox(const IRECT& bounds, const IColor& fill, float cornerRadius, float outlineWidth, const IColor& outline,
           bool pixelSnap);
  void Draw(IGraphics& g) override;
  // Draw's drawing, into a given NanoVG context.
  void Paint(NVGcontext* vg);

  IColor mFill;
  IColor mOutline;
  float mCornerRadius;
  float mOutlineWidth;
  bool mPixelSnap;
};

// (round(scale x edge + offset) - offset) / scale, the edge moved onto a device pixel; an edge
// under a scale that is not positive stays.
float SnapToDevicePixel(float edge, float scale, float offset);

}  // namespace qm
