// The directional light's shadow: the opaque meshes drawn once a frame into a depth map
// seen from the light, over a square of the world around where the view looks, which the
// lit pass then samples (four taps, so edges are soft). Units are metres. Needs a current
// GL context.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/render/gl/gl_api.h"

namespace zep {
class MeshRenderer;
}

namespace zep::gl {

class MeshCache;
class PassClock;
class Program;
struct GpuMesh;

class ShadowMap {
 public:
  static constexpr int kSize = 1024;       // texels each way
  static constexpr float kHalfWidth = 30;  // metres of world each side of the focus

  ShadowMap(MeshCache& meshes, PassClock& clock);
  ~ShadowMap();

  // Draws the casters' depth as seen from `towardsLight` over the square about `focus`;
  // leaves the default framebuffer bound. Returns world to shadow-map clip space.
  glm::mat4 render(const std::vector<MeshRenderer*>& casters, glm::vec3 focus,
                   glm::vec3 towardsLight);
  GLuint texture() const { return depth_; }

 private:
  MeshCache& meshes_;
  PassClock& clock_;
  std::unique_ptr<Program> program_;
  GLuint fbo_ = 0, depth_ = 0;
  GLint uModel_ = -1, uLightViewProj_ = -1;
};

// The GPU mesh a renderer draws, or nullptr when it draws nothing.
const GpuMesh* meshOf(const MeshRenderer& r, MeshCache& meshes);

}  // namespace zep::gl
