// Conversions between the engine's GLM values and Bullet's. Internal to engine/physics:
// nothing outside the physics layer sees a Bullet type.
//
// Both libraries use the same column-vector maths; our world is read as left-handed
// (x right, y up, z forward), which changes how angles are named, not the numbers.
#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace zep::physics {

inline btVector3 toBt(glm::vec3 v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 toGlm(const btVector3& v) {
  return glm::vec3(float(v.x()), float(v.y()), float(v.z()));
}
inline btQuaternion toBt(glm::quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat toGlm(const btQuaternion& q) {
  return glm::quat(float(q.w()), float(q.x()), float(q.y()), float(q.z()));
}
inline btTransform toBt(glm::vec3 p, glm::quat q) { return btTransform(toBt(q), toBt(p)); }

}  // namespace zep::physics
