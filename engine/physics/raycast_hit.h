// Result of a ray cast: the nearest surface the ray met. Units: metres.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

namespace zep {

class Collider;
class RigidBody;

// Whether a query reports trigger volumes. Ray casts ignore them unless asked.
enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
  glm::vec3 point{0};
  glm::vec3 normal{0};  // unit surface normal at the point, facing the ray's origin side
  float distance = 0;   // from the ray's origin along its (unit) direction
  Collider* collider = nullptr;
  RigidBody* rigidbody = nullptr;  // the collider's body, null when static
};

}  // namespace zep
