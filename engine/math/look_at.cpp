#include "engine/math/look_at.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace zep {
namespace {

// Shortest rotation taking +z onto unit vector `to`.
glm::quat fromForward(glm::vec3 to) {
  const glm::vec3 from{0, 0, 1};
  const float c = glm::dot(from, to);
  if (c < -0.999999f) return glm::quat(0, 0, 1, 0);  // half turn about y: +y stays up
  const glm::vec3 axis = glm::cross(from, to);
  // Half-angle form: (1 + cos, sin * axis) normalised.
  return glm::normalize(glm::quat(1.0f + c, axis.x, axis.y, axis.z));
}

}  // namespace

glm::quat lookRotation(glm::vec3 forward, glm::vec3 up) {
  const float forwardLength2 = glm::dot(forward, forward);
  if (!(forwardLength2 > 1e-12f)) return glm::quat(1, 0, 0, 0);
  const glm::vec3 z = forward / std::sqrt(forwardLength2);

  const glm::vec3 side = glm::cross(up, z);
  const float sideLength2 = glm::dot(side, side);
  const float upLength2 = glm::dot(up, up);
  // Parallel when the sine of the angle between up and forward is below about 1e-4.
  if (!(sideLength2 > 1e-8f * upLength2) || !(upLength2 > 1e-12f)) return fromForward(z);

  const glm::vec3 x = side / std::sqrt(sideLength2);
  const glm::vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

}  // namespace zep
