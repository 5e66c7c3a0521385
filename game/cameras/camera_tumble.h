// CameraTumble: a horizontal drag turns the camera around a pivot point about the vertical
// axis. At start it puts the camera under a new object "camParent" standing at the pivot
// (the camera keeps its world pose; camParent takes the camera's former place in the
// hierarchy). Every frame the finger with id 0, right of the left quarter of the screen,
// and the left mouse button between a quarter and 1/1.4 of the width turn camParent by
// tumbleSensitivity degrees per pixel. Units: degrees, pixels.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace game::cameras {

class CameraTumble : public zep::Behaviour {
  ZEP_COMPONENT(CameraTumble)
 public:
  float tumbleSensitivity = 0.3f;         // degrees per pixel
  zep::Ref<zep::SceneObject> pivotPoint;  // the point turned about
  bool naturalMotion = true;              // drag right turns positive
  zep::Ref<zep::SceneObject> camParent;   // the pivot holding the camera, made at start
  glm::vec2 oldInputPosition{0, 0};       // last pointer position, pixels

  void start() override;
  void update() override;

 private:
  void turnTo(float pointerX);
};

}  // namespace game::cameras
