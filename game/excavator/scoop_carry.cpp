#include "game/excavator/scoop_carry.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/physics/rigid_body.h"

namespace game::excavator {

ZEP_REGISTER(ScoopCarry, "ScoopCarry") {
  f.field("pile", &ScoopCarry::pile);
  f.field("halfSize", &ScoopCarry::halfSize);
  f.field("center", &ScoopCarry::center);
  f.field("mouth", &ScoopCarry::mouth);
  f.field("holdAbove", &ScoopCarry::holdAbove);
  f.field("carried", &ScoopCarry::carried);
}

void ScoopCarry::start() {
  lastPosition_ = transform().position();
  lastRotation_ = transform().rotation();
}

void ScoopCarry::fixedUpdate() {
  const glm::vec3 position = transform().position();
  const glm::quat rotation = transform().rotation();
  const glm::vec3 lastPosition = lastPosition_;
  const glm::quat lastRotation = lastRotation_;
  lastPosition_ = position;
  lastRotation_ = rotation;
  carried = 0;
  if (!pile) return;                                                 // a scene without loose pieces
  if (position == lastPosition && rotation == lastRotation) return;  // the cup stands still
  if (glm::dot(rotation * mouth, glm::vec3(0, 1, 0)) < holdAbove) return;  // it pours

  const glm::quat back = glm::inverse(lastRotation);
  for (const auto& piece : pile->children()) {
    if (!piece->activeSelf()) continue;
    zep::Transform& t = piece->transform();
    // Where the piece sat in the cup at the last step.
    const glm::vec3 local = back * (t.position() - lastPosition);
    const glm::vec3 off = local - center;
    if (std::abs(off.x) > halfSize.x || std::abs(off.y) > halfSize.y ||
        std::abs(off.z) > halfSize.z)
      continue;
    t.setPosition(position + rotation * local);
    if (auto* body = piece->getComponent<zep::RigidBody>()) {
      // A piece picked up asleep from a settled heap would hang where it is let go.
      body->wakeUp();
      body->setVelocity({0, 0, 0});
    }
    ++carried;
  }
}

}  // namespace game::excavator
