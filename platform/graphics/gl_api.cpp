/*
 * Checks the current context's version and, on Windows, defines the qm_ pointers and fills them by
 * name.
 */
#define QM_GL_NO_REDIRECT
#include "platform/graphics/gl_api.h"

#include <cstdlib>

#ifdef _WIN32
extern "C" {
#include <pugl/gl.h>
}

#define QM_GL_DEFINE(type, name) type qm_##name = nullptr;
QM_GL_FUNCTIONS(QM_GL_DEFINE)
#undef QM_GL_DEFINE
#endif

namespace qm {

bool LoadGlFunctions() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // atoi stops at the dot: "2.1" gives 2 and passes, "1.4" gives 1 and fails before a pointer is
  // touched.
  if (!version || std::atoi(version) < 2) return false;
#ifdef _WIN32
  bool complete = true;
#define QM_GL_LOAD(type, name)                                                   \
  qm_##name = reinterpret_cast<type>(reinterpret_cast<void*>(puglGetProcAddress(#name))); \
  complete = complete && qm_##name != nullptr;
  QM_GL_FUNCTIONS(QM_GL_LOAD)
#undef QM_GL_LOAD
  return complete;
#else
  return true;
#endif
}

}  // namespace qm
