#pragma once
// The drag handle in the editor's bottom-right corner: a 20 pixel square, a faint black at rest
// and black while the pointer is over it or drags it. Dragging it scales the whole editor,
// keeping its aspect ratio and its layout, between a smallest and a largest draw scale.

#include "platform/graphics/control.h"

namespace qm {

class ICornerResizer : public IControl {
 public:
  static constexpr float kSize = 20.f;
  static constexpr unsigned char kRestAlpha = 10, kActiveAlpha = 255;  // of black, out of 255

  ICornerResizer(float minScale, float maxScale);

  // Puts the handle in the corner of the graphics' current size.
  void Place(IGraphics& g);
  void Draw(IGraphics& g) override;
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  void OnMouseOver(float x, float y, const IMouseMod& mod) override;
  void OnMouseOut() override;

  // The draw scale a drag to the device-pixel corner (x, y) asks for, within the limits.
  float ScaleForCorner(const IGraphics& g, float deviceX, float deviceY) const;

 private:
  float mMinScale, mMaxScale;
  float mStartDeviceX = 0.f, mStartDeviceY = 0.f;
  float mStartWidth = 0.f, mStartHeight = 0.f;
};

}  // namespace qm
