// A linked GLSL program (OpenGL 3.3 core) and the two the renderer uses: the lit program
// for meshes in the world and the flat program for screen-space quads. Needs a current GL
// context; compile or link errors throw std::runtime_error with GL's own log.
#pragma once

#include "engine/render/gl/gl_api.h"

namespace zep::gl {

class Program {
 public:
  Program(const char* vertexSource, const char* fragmentSource);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  GLuint id() const { return id_; }
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  void use() const { glUseProgram(id_); }

 private:
  GLuint id_ = 0;
};

// Vertex attributes shared by every mesh: 0 position, 1 normal, 2 texture coordinates.
// Uniforms: uModel, uViewProj, uColor, uTex (sampled when the fragment program is compiled
// with TEXTURED defined), uUvOffset, uUvScale, uLightDir (towards
// the light), uLightColor, uAmbient, uGroundShade (the share of the ambient light a face turned
// straight down gets), uFogColor, uFogDensity, uEye, uLightViewProj,
// uShadowMap and uUseShadow (the light's depth map, shadow_map.h).
extern const char* const kLitVertex;
extern const char* const kLitFragment;
// Attributes 0 position (clip space xy), 1 texture coordinates. Uniforms: uColor, uTex,
// uUseTex, uAlphaTex (the picture is a coverage mask: text).
extern const char* const kFlatVertex;
extern const char* const kFlatFragment;

}  // namespace zep::gl
