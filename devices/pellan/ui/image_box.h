#pragma once
// A region of an embedded PNG image as a panel control: the whole image is laid at a rectangle
// of the editor, and the control's bounds decide which part of it shows. The image is made in the
// drawing context at the first draw and again whenever the context changes; an image that cannot
// be decoded leaves the control blank. Ignores the mouse.

#include "platform/graphics/control.h"

struct NVGcontext;

namespace qm::pellan {

class ImageBox : public IControl {
 public:
  // `png` is static device data of `size` bytes; it is not copied.
  ImageBox(const IRECT& bounds, const IRECT& imageRect, const unsigned char* png, int size);

  void Draw(IGraphics& g) override;

 private:
  float mImageRect[4];  // left, top, right, bottom
  const unsigned char* mPngData;
  int mPngSize;
  NVGcontext* mImageVG = nullptr;
  unsigned mImageEpoch = 0;
  int mImage = 0;
};

}  // namespace qm::pellan
