// ScoopCarry: makes a bucket carry what it has scooped. The bucket's walls are colliders
// that the arm components turn and slide directly, step by step, so to the physics world
// they jump rather than move: they push loose pieces but never drag them along, and a
// swinging bucket would leave its load behind in the air. Each physics step this takes
// the pieces lying inside the cup's box (`halfSize` around `center`, in the object's
// axes) and moves them with the cup by the cup's own motion since the last step — only
// while the mouth (`mouth`, a direction in the object's axes) faces upwards enough to
// hold a load (`holdAbove`, the least cosine to world up). Tipped past that, the pieces
// are left to gravity and pour out.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace game::excavator {

class ScoopCarry : public zep::Behaviour {
  ZEP_COMPONENT(ScoopCarry)
 public:
  zep::Ref<zep::SceneObject> pile;  // the loose pieces are its shown children
  glm::vec3 halfSize{0.3f, 0.2f, 0.2f};
  // The box's centre in the object's axes: a box reaching past the rim towards the mouth
  // carries the heap a full bucket holds above its rim.
  glm::vec3 center{0, 0, 0};
  glm::vec3 mouth{0, 1, 0};
  float holdAbove = 0.5f;

  int carried = 0;  // pieces moved with the cup at the last step (state)

  void start() override;
  void fixedUpdate() override;

 private:
  glm::vec3 lastPosition_{0, 0, 0};
  glm::quat lastRotation_{1, 0, 0, 0};
};

}  // namespace game::excavator
