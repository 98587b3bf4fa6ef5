#pragma once
// Puts chosen rectangles of a window's back buffer on the screen and leaves the rest of the
// window as it is, where the GL driver offers that: GLX_MESA_copy_sub_buffer, which Mesa's GLX
// gives its drivers, the software renderer among them. Where it is missing (other Linux drivers,
// and Windows, whose common drivers offer no such call), Available() is false and the window
// presents whole frames with a swap. UI thread only, with the window's context current.

#include <cstdint>
#include <vector>

#include "platform/graphics/graphics.h"

namespace qm {

class PartialPresent {
 public:
  PartialPresent() = default;
  // Looks for the driver's entry point for an X11 display and window (both null on Windows).
  PartialPresent(void* display, uintptr_t window);

  bool Available() const { return mCopy != nullptr; }
  // Copies the rectangles from the back buffer to the window; an implicit flush of the context.
  void Copy(const std::vector<FrameRect>& rects) const;
  // The whole back buffer to the window.
  void Swap() const;

 private:
  void* mDisplay = nullptr;
  uintptr_t mWindow = 0;
  void (*mCopy)() = nullptr;  // the driver's entry point, of its own type in the source
};

}  // namespace qm
