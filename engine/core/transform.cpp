/*
 * Derives world position, rotation and scale from the stored local values by recursing through the
 * parents on each call, with no cache to refresh. World setters go the other way: they bring the
 * value into the parent's space, then store it through the local setters, which normalize
 * rotations and advance the version. A root has no parent, so its local and world values are the
 * same. Points go through the full matrix, scale included, while directions use the rotation
 * alone.
 */
#include "engine/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/scene_object.h"
#include "engine/math/euler.h"
#include "engine/math/look_at.h"

namespace zep {

Transform* Transform::parent() const {
  SceneObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

glm::vec3 Transform::localEulerAngles() const { return quatToEuler(localRotation_); }
void Transform::setLocalEulerAngles(glm::vec3 degrees) { setLocalRotation(eulerToQuat(degrees)); }

glm::mat4 Transform::localToWorld() const {
  // The rightmost factor acts first: scale, then rotation, then translation. With scale 2, a yaw
  // of 90 degrees and position (5, 0, 0), the local point (0, 0, 1) becomes (0, 0, 2), then (2, 0,
  // 0), then (7, 0, 0).
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::toMat4(localRotation_) *
                    glm::scale(glm::mat4(1.0f), localScale_);
  const Transform* p = parent();
  return p ? p->localToWorld() * local : local;
}

// Needs a nonzero scale on every axis, here and in all ancestors; a zero makes the matrix
// singular.
glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

glm::vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->transformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::rotation() const {
  const Transform* p = parent();
  // Normalizing at each level keeps rounding errors from building up along a deep chain.
  return p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
}

glm::vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  // Multiplies axis by axis and ignores rotation, so it is approximate under a rotated child: a
  // parent scale of (2, 1, 1) still reports x as 2 for a child yawed 90 degrees, whose x axis lies
  // along the parent's unscaled z.
  return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(glm::vec3 world) {
  const Transform* p = parent();
  // The inverse includes the parent's scale: under a parent at x = 10 with scale 2, world x = 14
  // is stored as local x = 2.
  setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

void Transform::setRotation(glm::quat world) {
  const Transform* p = parent();
  // World rotation is parent * local, so the parent's inverse must multiply from the left.
  setLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

void Transform::setPositionAndRotation(glm::vec3 world, glm::quat rot) {
  setPosition(world);
  setRotation(rot);
}

glm::vec3 Transform::eulerAngles() const { return quatToEuler(rotation()); }
void Transform::setEulerAngles(glm::vec3 degrees) { setRotation(eulerToQuat(degrees)); }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Transform::transformPoint(glm::vec3 local) const {
  return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::inverseTransformPoint(glm::vec3 world) const {
  return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}
glm::vec3 Transform::transformDirection(glm::vec3 local) const { return rotation() * local; }
glm::vec3 Transform::inverseTransformDirection(glm::vec3 world) const {
  return glm::inverse(rotation()) * world;
}

void Transform::translate(glm::vec3 delta, Space space) {
  // In both spaces delta is a world length; Self only turns it to this object's axes, without
  // scaling it.
  if (space == Space::World)
    setPosition(position() + delta);
  else
    setPosition(position() + transformDirection(delta));
}

void Transform::rotate(glm::vec3 eulerDegrees, Space space) {
  glm::quat q = eulerToQuat(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    setLocalRotation(localRotation_ * q);
  else
    setRotation(q * rotation());
}

void Transform::rotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
  // A zero axis has no direction and normalizing it would divide by zero, so the call changes
  // nothing.
  if (glm::length(axis) <= 0.0f) return;
  glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  // Swings the offset from point: about the origin and the y axis, 90 degrees takes (0, 0, 2) to
  // (2, 0, 0).
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void Transform::lookAt(glm::vec3 worldTarget, glm::vec3 worldUp) {
  glm::vec3 dir = worldTarget - position();
  // A target at this very position gives no direction, so the rotation stays as it was.
  if (glm::length(dir) <= 0.0f) return;
  setRotation(lookRotation(dir, worldUp));
}

}  // namespace zep
