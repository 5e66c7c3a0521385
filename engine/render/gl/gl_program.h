// A linked GLSL program (OpenGL 3.3 core) and the two the renderer uses: the lit program
// for meshes in the world and the flat program for screen-space quads. Needs a current GL
// context; compile or link errors throw std::runtime_error with GL's own log.
#pragma once

#include <string>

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
// Uniforms: uModel, uViewProj, uColor, uTex and uUvOffset, uUvScale (textured kind only),
// uLightDir (towards the light), uLightColor, uAmbient, uGroundShade (the share of the
// ambient light a face turned straight down gets), uFogColor, uFogScale (the fog's density
// per metre times -log2(e)), uEye, uShadowProj (world to the light's depth map's texture
// coordinates and depth, 0..1), uShadowMap and uUseShadow (the light's depth map,
// shadow_map.h).
struct LitSources {
  std::string vertex, fragment;
};
// The lit program's kind: sampling uTex or colour only, and flat-faced (every triangle's
// vertices carry that face's own normal, so its light is worked out per vertex) or curved
// (normals blended and lit per pixel). Both kinds of a mesh draw the same picture.
LitSources litSources(bool textured, bool flatFaces);
// Attributes 0 position (clip space xy), 1 texture coordinates. Uniforms: uColor, uTex,
// uUseTex, uAlphaTex (the picture is a coverage mask: text).
extern const char* const kFlatVertex;
extern const char* const kFlatFragment;

}  // namespace zep::gl
