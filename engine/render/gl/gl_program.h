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
// coordinates and depth, 0..1) and uShadowMap (the light's depth map, shadow_map.h; shadowed
// kind only).
struct LitSources {
  std::string vertex, fragment;
};
// The lit program's kind: sampling uTex or colour only; flat-faced (every triangle's
// vertices carry that face's own normal, so its light is worked out per vertex) or curved
// (normals blended and lit per pixel); shadowed (looking up the light's depth map) or not,
// for a mesh no shadow can reach. Each kind draws the mesh it is for as the others would.
LitSources litSources(bool textured, bool flatFaces, bool shadowed);
// How far a point's depth from the light is brought nearer it before the comparison with
// the map, in the map's 0..1 depth: so that lit faces do not shadow themselves. uShadowProj
// includes it, so the map's far end, beyond which nothing casts, lies at kShadowFar.
inline constexpr float kShadowBias = 0.002f;
inline constexpr float kShadowFar = 1.0f - kShadowBias;
// Attributes 0 position (clip space xy), 1 texture coordinates. Uniforms: uColor, uTex,
// uUseTex, uAlphaTex (the picture is a coverage mask: text).
extern const char* const kFlatVertex;
extern const char* const kFlatFragment;

}  // namespace zep::gl
