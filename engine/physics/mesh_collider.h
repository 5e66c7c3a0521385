// A static triangle mesh (terrain, road, buildings) from vertex and index arrays. Meant for
// static objects and kinematic bodies; a dynamic body should use boxes, spheres and
// capsules (a mesh under one collides, but its mass is spread as if it were its bounds).
//
// The mesh data is read when the collider enters the world; after changing the arrays call
// setMesh (or markShapeChanged) so the next step rebuilds it.
#pragma once

#include <vector>

#include "engine/physics/collider.h"

namespace zep {

class MeshCollider : public Collider {
  ZEP_COMPONENT(MeshCollider)
 public:
  std::vector<glm::vec3> vertices;  // object space
  std::vector<int> indices;         // three per triangle

  void setMesh(std::vector<glm::vec3> vertices, std::vector<int> indices);

  ShapeKey shapeKey() const override;
  std::unique_ptr<btCollisionShape> buildShape(glm::vec3 scale) const override;
  float volume(glm::vec3 scale) const override;

 private:
  int meshVersion_ = 0;
};

}  // namespace zep
