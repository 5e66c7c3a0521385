// Camera: a perspective view into the scene from its object's world pose, looking along
// the object's +z with +y up (left-handed world frame: x right, y up, z forward).
//
// It is plain data plus the conversions gameplay needs; it draws nothing. A window backend
// reads the live cameras and draws each into its viewport, lowest depth first, cleared to
// its clear colour; the headless backend ignores them. What it promises:
//  - fieldOfView is the vertical angle in degrees; the horizontal one follows from the
//    viewport's aspect in pixels.
//  - viewport is a rectangle in fractions of the screen from the bottom-left (0,0,1,1 is
//    the whole screen). Pixel results are measured from the screen's bottom-left corner,
//    y up, not from the viewport's.
//  - The main camera is the enabled camera on an active object with the highest depth;
//    on equal depths the one enabled first. Camera::main() finds it without walking the
//    scene.
//  - Conversions without an explicit screen size use the size of this frame's input.
//  - The object's scale plays no part in the view.
//  - Enabled is the component's own flag: a disabled camera, or one on an inactive object,
//    is not drawn and is never the main camera.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/system.h"
#include "engine/math/color.h"
#include "engine/math/ray.h"
#include "engine/math/rect.h"

namespace zep {

class Camera : public Component {
  ZEP_COMPONENT(Camera)
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearPlane = 0.3f;  // world units in front of the camera
  float farPlane = 1000;
  Color clearColor{0.32f, 0.52f, 0.75f, 1};
  // An outdoor view: instead of the flat clear colour, a sky from the clear colour overhead
  // to the haze at the horizon with the sun where the light comes from, and distant things
  // fading into that haze.
  bool sky = false;
  float depth = 0;            // drawing order; the highest live one is the main camera
  Rect viewport{0, 0, 1, 1};  // fractions of the screen, origin bottom-left

  // The camera with the highest depth among the enabled ones on active objects; nullptr
  // when there is none.
  static Camera* main(World& world);

  // The viewport in screen pixels (clipped to the screen).
  Rect pixelRect(int screenWidth, int screenHeight) const;
  Rect pixelRect() const;
  // Width over height of the viewport in pixels (1 for an empty viewport).
  float aspect(int screenWidth, int screenHeight) const;

  // A world point as (x, y) screen pixels and z, its distance in world units in front of
  // the camera along its forward axis. A point behind the camera has a negative z (its
  // x and y are then mirrored, as the projection has it).
  glm::vec3 worldToScreenPoint(glm::vec3 world, int screenWidth, int screenHeight) const;
  glm::vec3 worldToScreenPoint(glm::vec3 world) const;
  // The inverse: the world point at screen pixel (x, y) and z world units in front.
  glm::vec3 screenToWorldPoint(glm::vec3 screen, int screenWidth, int screenHeight) const;
  glm::vec3 screenToWorldPoint(glm::vec3 screen) const;
  // The ray from the near plane through a screen pixel, away from the camera.
  Ray screenPointToRay(glm::vec2 screen, int screenWidth, int screenHeight) const;
  Ray screenPointToRay(glm::vec2 screen) const;

  // For a renderer: world to camera space (left-handed, +z forward), and camera space to
  // OpenGL clip space (depth -1 at the near plane, +1 at the far plane).
  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix(float aspect) const;

  void onEnable() override;
  void onDisable() override;
};

// The live cameras of one world, in enabling order. Reached through World::system<Cameras>();
// renderers read it, Camera::main asks it.
class Cameras : public System {
 public:
  explicit Cameras(World&) { live_.reserve(8); }
  void add(Camera& camera);
  void remove(Camera& camera);
  std::span<Camera* const> live() const { return live_; }
  Camera* main() const;

 private:
  std::vector<Camera*> live_;
};

}  // namespace zep
