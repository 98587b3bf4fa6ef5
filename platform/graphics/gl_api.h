/*
 * Lets drawing code call OpenGL by its plain names on both platforms. On Windows one macro list
 * drives the work: it is expanded here to declare the pointers, and in gl_api.cpp first to define
 * them as null and then to load them. The defines after the list turn a call such as glUseProgram
 * into a call through qm_glUseProgram. LoadGlFunctions must therefore succeed, with a context
 * current, before a listed function is called; until then the call would go through a null
 * pointer. Elsewhere the header's prototypes serve directly, and loading comes down to the version
 * check.
 */
#pragma once
// The OpenGL entry points the drawing back end needs. Linux links them from libGL; Windows exports
// only OpenGL 1.1 from opengl32, so every later function is a pointer loaded once a context is
// current.

#ifdef _WIN32
#include <windows.h>
#include <GL/gl.h>
#include <GL/glext.h>

// X(type of the pointer, name)
#define QM_GL_FUNCTIONS(X)                                            \
  X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                          \
  X(PFNGLATTACHSHADERPROC, glAttachShader)                            \
  X(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation)                \
  X(PFNGLBINDBUFFERPROC, glBindBuffer)                                \
  X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                      \
  X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                    \
  X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)                      \
  X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)                  \
  X(PFNGLBUFFERDATAPROC, glBufferData)                                \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)        \
  X(PFNGLCOMPILESHADERPROC, glCompileShader)                          \
  X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                          \
  X(PFNGLCREATESHADERPROC, glCreateShader)                            \
  X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                          \
  X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                \
  X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                          \
  X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)              \
  X(PFNGLDELETESHADERPROC, glDeleteShader)                            \
  X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, glDisableVertexAttribArray)    \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)      \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)      \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)            \
  X(PFNGLGENBUFFERSPROC, glGenBuffers)                                \
  X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                      \
  X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                    \
  X(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap)                        \
  X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                  \
  X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                            \
  X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                    \
  X(PFNGLGETSHADERIVPROC, glGetShaderiv)                              \
  X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                \
  X(PFNGLLINKPROGRAMPROC, glLinkProgram)                              \
  X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)              \
  X(PFNGLSHADERSOURCEPROC, glShaderSource)                            \
  X(PFNGLSTENCILOPSEPARATEPROC, glStencilOpSeparate)                  \
  X(PFNGLUNIFORM1IPROC, glUniform1i)                                  \
  X(PFNGLUNIFORM2FVPROC, glUniform2fv)                                \
  X(PFNGLUNIFORM4FVPROC, glUniform4fv)                                \
  X(PFNGLUSEPROGRAMPROC, glUseProgram)                                \
  X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)

// For PFNGLUSEPROGRAMPROC and glUseProgram this yields an extern pointer of that type called
// qm_glUseProgram. The prefix keeps the variable apart from a function declared under the plain
// name. Being extern, it reserves no storage: gl_api.cpp holds the single definition, so all files
// that include this header share one set of pointers. The list is expanded outside namespace qm
// both here and there, and the two must stay in the same scope to name the same variables.
#define QM_GL_DECLARE(type, name) extern type qm_##name;
// A function added to the list is declared, defined and loaded by the three expansions, but its
// redirecting define below must be written by hand, since a macro cannot produce a #define. It
// also becomes a requirement: one entry that fails to load makes LoadGlFunctions return false.
// Loading again overwrites the whole shared set with what the context then current supplies. A
// file that defines QM_GL_NO_REDIRECT before the include, as gl_api.cpp does, sees the pointers
// under their qm_ names only.
QM_GL_FUNCTIONS(QM_GL_DECLARE)
#undef QM_GL_DECLARE

#ifndef QM_GL_NO_REDIRECT
#define glActiveTexture qm_glActiveTexture
#define glAttachShader qm_glAttachShader
#define glBindAttribLocation qm_glBindAttribLocation
#define glBindBuffer qm_glBindBuffer
#define glBindFramebuffer qm_glBindFramebuffer
#define glBindRenderbuffer qm_glBindRenderbuffer
#define glBlitFramebuffer qm_glBlitFramebuffer
#define glBlendFuncSeparate qm_glBlendFuncSeparate
#define glBufferData qm_glBufferData
#define glCheckFramebufferStatus qm_glCheckFramebufferStatus
#define glCompileShader qm_glCompileShader
#define glCreateProgram qm_glCreateProgram
#define glCreateShader qm_glCreateShader
#define glDeleteBuffers qm_glDeleteBuffers
#define glDeleteFramebuffers qm_glDeleteFramebuffers
#define glDeleteProgram qm_glDeleteProgram
#define glDeleteRenderbuffers qm_glDeleteRenderbuffers
#define glDeleteShader qm_glDeleteShader
#define glDisableVertexAttribArray qm_glDisableVertexAttribArray
#define glEnableVertexAttribArray qm_glEnableVertexAttribArray
#define glFramebufferRenderbuffer qm_glFramebufferRenderbuffer
#define glFramebufferTexture2D qm_glFramebufferTexture2D
#define glGenBuffers qm_glGenBuffers
#define glGenFramebuffers qm_glGenFramebuffers
#define glGenRenderbuffers qm_glGenRenderbuffers
#define glGenerateMipmap qm_glGenerateMipmap
#define glGetProgramInfoLog qm_glGetProgramInfoLog
#define glGetProgramiv qm_glGetProgramiv
#define glGetShaderInfoLog qm_glGetShaderInfoLog
#define glGetShaderiv qm_glGetShaderiv
#define glGetUniformLocation qm_glGetUniformLocation
#define glLinkProgram qm_glLinkProgram
#define glRenderbufferStorage qm_glRenderbufferStorage
#define glShaderSource qm_glShaderSource
#define glStencilOpSeparate qm_glStencilOpSeparate
#define glUniform1i qm_glUniform1i
#define glUniform2fv qm_glUniform2fv
#define glUniform4fv qm_glUniform4fv
#define glUseProgram qm_glUseProgram
#define glVertexAttribPointer qm_glVertexAttribPointer
#endif

#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif

namespace qm {
// Loads the entry points for the current context; false when any is missing or the context is
// older than OpenGL 2. Call with a context current.
bool LoadGlFunctions();
}  // namespace qm
