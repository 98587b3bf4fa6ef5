#include "devices/pellan/ui/image_box.h"

#include "nanovg.h"
#include "platform/graphics/graphics.h"

namespace qm::pellan {

ImageBox::ImageBox(const IRECT& bounds, const IRECT& imageRect, const unsigned char* png, int size)
    : IControl(bounds, -1),
      mImageRect{imageRect.L, imageRect.T, imageRect.R, imageRect.B},
      mPngData(png),
      mPngSize(size) {
  SetIgnoreMouse(true);
}

void ImageBox::Draw(IGraphics& g) {
  NVGcontext* vg = g.GetNVG();
  if (!vg) return;
  // A context made anew may reuse the old one's address, so its epoch is compared too: the old
  // handle means nothing in it.
  if (vg != mImageVG || g.ContextEpoch() != mImageEpoch) {
    mImageVG = vg;
    mImageEpoch = g.ContextEpoch();
    mImage = nvgCreateImageMem(vg, NVG_IMAGE_GENERATE_MIPMAPS, mPngData, mPngSize);
  }
  if (mImage <= 0) return;
  const float left = mImageRect[0], top = mImageRect[1];
  const NVGpaint paint =
      nvgImagePattern(vg, left, top, mImageRect[2] - left, mImageRect[3] - top, 0.f, mImage, 1.f);
  nvgBeginPath(vg);
  nvgRect(vg, mRECT.L, mRECT.T, mRECT.W(), mRECT.H());
  nvgFillPaint(vg, paint);
  nvgFill(vg);
}

}  // namespace qm::pellan
