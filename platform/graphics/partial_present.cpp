#include "platform/graphics/partial_present.h"

#ifndef _WIN32
#include <GL/glx.h>

#include <cstring>
#endif

namespace qm {

#ifndef _WIN32

namespace {

// Whether a space-separated extension list holds the name as a whole word.
bool Listed(const char* list, const char* name) {
  const size_t length = std::strlen(name);
  for (const char* at = list; at && (at = std::strstr(at, name)) != nullptr; at += length) {
    const bool starts = at == list || at[-1] == ' ';
    const bool ends = at[length] == ' ' || at[length] == '\0';
    if (starts && ends) return true;
  }
  return false;
}

}  // namespace

PartialPresent::PartialPresent(void* display, uintptr_t window) : mDisplay(display), mWindow(window) {
  auto* x = static_cast<Display*>(display);
  if (!x || !window) return;
  // The list of what both the client library and the server support for this screen.
  if (!Listed(glXQueryExtensionsString(x, DefaultScreen(x)), "GLX_MESA_copy_sub_buffer")) return;
  mCopy = glXGetProcAddress(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA"));
}

void PartialPresent::Copy(const std::vector<FrameRect>& rects) const {
  if (!mCopy) return;
  const auto copy = reinterpret_cast<PFNGLXCOPYSUBBUFFERMESAPROC>(mCopy);
  for (const FrameRect& r : rects) copy(static_cast<Display*>(mDisplay), mWindow, r.x, r.y, r.w, r.h);
}

void PartialPresent::Swap() const {
  if (mDisplay && mWindow) glXSwapBuffers(static_cast<Display*>(mDisplay), mWindow);
}

#else

PartialPresent::PartialPresent(void*, uintptr_t) {}
void PartialPresent::Copy(const std::vector<FrameRect>&) const {}
void PartialPresent::Swap() const {}

#endif

}  // namespace qm
