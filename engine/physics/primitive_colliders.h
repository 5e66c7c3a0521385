// Box, sphere and capsule colliders. Sizes are in the object's local units and follow its
// world scale (a sphere or capsule takes the largest scale component for its radius).
#pragma once

#include "engine/physics/collider.h"

namespace zep {

class BoxCollider : public Collider {
  ZEP_COMPONENT(BoxCollider)
 public:
  glm::vec3 size{1, 1, 1};  // full edge lengths

  ShapeKey shapeKey() const override;
  std::unique_ptr<btCollisionShape> buildShape(glm::vec3 scale) const override;
  float volume(glm::vec3 scale) const override;
};

class SphereCollider : public Collider {
  ZEP_COMPONENT(SphereCollider)
 public:
  float radius = 0.5f;

  ShapeKey shapeKey() const override;
  std::unique_ptr<btCollisionShape> buildShape(glm::vec3 scale) const override;
  float volume(glm::vec3 scale) const override;
};

enum class CapsuleAxis { X, Y, Z };

class CapsuleCollider : public Collider {
  ZEP_COMPONENT(CapsuleCollider)
 public:
  float radius = 0.5f;
  float height = 2.0f;  // end to end, including both caps
  CapsuleAxis direction = CapsuleAxis::Y;

  ShapeKey shapeKey() const override;
  std::unique_ptr<btCollisionShape> buildShape(glm::vec3 scale) const override;
  float volume(glm::vec3 scale) const override;
};

}  // namespace zep

ZEP_ENUM(zep::CapsuleAxis, "X", "Y", "Z");
