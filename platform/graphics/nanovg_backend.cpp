// NanoVG's OpenGL 2 back end and its frame-buffer helpers, compiled once for the graphics layer.
#include "platform/graphics/gl_api.h"

#include <cstdlib>
#include <cstring>

#include "nanovg.h"
#define NANOVG_GL2_IMPLEMENTATION
#include "nanovg_gl.h"
#include "nanovg_gl_utils.h"
