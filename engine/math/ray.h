// A half-line in world space: where it starts and the unit direction it points in. Camera
// rays and physics ray casts speak it. Units: world units.
#pragma once

#include <glm/vec3.hpp>

namespace zep {

struct Ray {
  glm::vec3 origin{0, 0, 0};
  glm::vec3 direction{0, 0, 1};  // unit length
  glm::vec3 at(float distance) const { return origin + direction * distance; }
};

}  // namespace zep
