#pragma once
// A cached drawing: an off-screen frame buffer at device resolution that covers a rectangle of
// the panel snapped outwards to whole device pixels. It is valid while the scale it was drawn at
// is the current one.

#include <memory>

#include "platform/graphics/geometry.h"

struct NVGLUframebuffer;

namespace qm {

class IGraphics;

class ILayer {
 public:
  ~ILayer();
  ILayer(const ILayer&) = delete;
  ILayer& operator=(const ILayer&) = delete;

  const IRECT& Bounds() const { return mBounds; }

 private:
  friend class IGraphics;
  ILayer() = default;

  IGraphics* mOwner = nullptr;
  NVGLUframebuffer* mFramebuffer = nullptr;
  IRECT mBounds;             // the rectangle asked for, unscaled
  float mScale = 0.f;        // device pixels per panel pixel when drawn
  unsigned mEpoch = 0;       // the graphics' context epoch when drawn
  int mDevL = 0, mDevT = 0;  // device-pixel origin
  int mDevW = 0, mDevH = 0;  // device-pixel size
};

using ILayerPtr = std::unique_ptr<ILayer>;

}  // namespace qm
