// The OpenGL functions the renderer draws with, and the GLSL version its shaders are
// compiled as. A desktop build loads OpenGL 3.3 core through libepoxy; a browser build
// draws on WebGL 2, which is OpenGL ES 3.0 with its own headers and GLSL ES 3.00. The
// shaders are written once, without a version line, and get this header in front.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace zep::gl {

#ifdef __EMSCRIPTEN__
// OpenGL ES has no multi-draw; the same strips drawn one call each.
inline void glMultiDrawArrays(GLenum mode, const GLint* firsts, const GLsizei* counts,
                              GLsizei drawCount) {
  for (GLsizei i = 0; i < drawCount; ++i) glDrawArrays(mode, firsts[i], counts[i]);
}
inline constexpr const char* kShaderHeader =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2DShadow;\n";
#else
inline constexpr const char* kShaderHeader = "#version 330 core\n";
#endif

}  // namespace zep::gl
