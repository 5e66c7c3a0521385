// The directional light's shadow: the opaque meshes drawn once a frame into a depth map
// seen from the light, fitted round what the view sees of them within kReach, which the lit
// pass then samples (a filtered comparison, so edges are soft). The map's texels stay put
// in the world as the view moves (its box snapped to them), so shadow edges do not crawl.
// Units are metres. Needs a current GL context.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/mesh_cache.h"

namespace zep {
class MeshRenderer;
}

namespace zep::gl {

class PassClock;
class Program;

class ShadowMap {
 public:
  static constexpr int kSize = 1024;    // texels each way
  static constexpr float kReach = 50;   // metres from the eye that get shadows
  static constexpr float kStep = 8;     // metres: the map's sides are whole steps
  static constexpr float kDepth = 140;  // metres of depth along the light

  ShadowMap(MeshCache& meshes, PassClock& clock);
  ~ShadowMap();

  // Draws the casters' depth as seen from `towardsLight` over what the view (`viewProj`,
  // from `eye`) sees within kReach; leaves the default framebuffer bound. Returns world to
  // shadow-map clip space.
  glm::mat4 render(const std::vector<MeshRenderer*>& casters, const glm::mat4& viewProj,
                   glm::vec3 eye, glm::vec3 towardsLight);
  GLuint texture() const { return depth_; }

 private:
  struct Box {
    const MeshRenderer* renderer;
    const GpuMesh* mesh;
    glm::mat4 model;
    glm::vec3 low, high;  // in the world
    bool sidesOnly;       // drawn as its upright faces alone
    Primitive kind;
  };
  // The light's box: round what the view sees of the receivers, texel-aligned.
  glm::mat4 fit(const glm::mat4& viewProj, glm::vec3 eye, glm::vec3 towardsLight);

  MeshCache& meshes_;
  PassClock& clock_;
  std::unique_ptr<Program> program_;
  GpuMesh sides_;  // a unit cube's upright faces
  GLuint fbo_ = 0, depth_ = 0;
  GLint uModel_ = -1, uLightViewProj_ = -1;
  std::vector<Box> boxes_;  // kept with its capacity
  glm::vec3 receiversLow_{0}, receiversHigh_{0};
};

// The GPU mesh a renderer draws, or nullptr when it draws nothing.
const GpuMesh* meshOf(const MeshRenderer& r, MeshCache& meshes);

}  // namespace zep::gl
