#pragma once
// A cached drawing: an off-screen frame buffer at device resolution that covers a rectangle of
// the panel snapped outwards to whole device pixels. It is valid while the scale it was drawn at
// is the current one.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/geometry.h"

struct NVGLUframebuffer;

namespace qm {

class IGraphics;

// One drawing call as it reached the GL back end: a fingerprint of everything that decides its
// pixels, and the box of pixels it can touch, in the viewport's pixels from its top left.
struct DrawnCall {
  uint64_t fingerprint;
  float l, t, r, b;
};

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
  // The calls its drawing was made of, for redrawing it only where the next drawing differs.
  std::vector<DrawnCall> mCalls;
  // Its drawing usually changes only from this call on (0: from the first); the calls before it
  // are drawn once into a buffer of their own, and a redraw starts from a copy of its pixels.
  static constexpr size_t kSplitUnknown = SIZE_MAX;
  size_t mSplitAt = kSplitUnknown;
  NVGLUframebuffer* mPrefixFramebuffer = nullptr;
  std::vector<DrawnCall> mPrefixCalls;  // what that buffer holds
  float mCompositedWeight = -1.f;  // the blend weight it was last composited with
};

using ILayerPtr = std::unique_ptr<ILayer>;

}  // namespace qm
