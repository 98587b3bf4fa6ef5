// NanoVG's OpenGL 2 back end and its frame-buffer helpers, compiled once for the graphics layer.
#include "platform/graphics/gl_api.h"

#include <cstdlib>
#include <cstring>

#include "nanovg.h"

// The back end turns the scissor test off each time it starts drawing. The graphics layer owns
// that state (on while a frame region is drawn, off otherwise), so the back end leaves it alone.
static void BackEndDisable(GLenum capability) {
  if (capability != GL_SCISSOR_TEST) glDisable(capability);
}
#define glDisable BackEndDisable
#define NANOVG_GL2_IMPLEMENTATION
#include "nanovg_gl.h"
#include "nanovg_gl_utils.h"
#undef glDisable
