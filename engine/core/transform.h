// Position, rotation and scale of a scene object, local to its parent and in the world.
// World frame: left-handed, x right, y up, z forward. Euler angles are degrees
// (pitch about x, yaw about y, roll about z) applied roll, then pitch, then yaw; local
// Euler angles read back in [0, 360). World values are computed from the parents on
// demand, so they are always current.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace zep {

class SceneObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}

  SceneObject& object() const { return *owner_; }
  Transform* parent() const;

  glm::vec3 localPosition() const { return localPosition_; }
  glm::quat localRotation() const { return localRotation_; }
  glm::vec3 localScale() const { return localScale_; }
  void setLocalPosition(glm::vec3 p) {
    localPosition_ = p;
    ++version_;
  }
  void setLocalRotation(glm::quat q) {
    localRotation_ = glm::normalize(q);
    ++version_;
  }
  void setLocalScale(glm::vec3 s) {
    localScale_ = s;
    ++version_;
  }
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(glm::vec3 degrees);

  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  void setPosition(glm::vec3 world);
  void setRotation(glm::quat world);
  glm::vec3 eulerAngles() const;
  void setEulerAngles(glm::vec3 degrees);
  // Position and rotation together (physics writes poses back this way).
  void setPositionAndRotation(glm::vec3 world, glm::quat rotation);

  glm::vec3 forward() const;  // +z of this transform in the world
  glm::vec3 right() const;    // +x
  glm::vec3 up() const;       // +y

  glm::mat4 localToWorld() const;
  glm::mat4 worldToLocal() const;
  glm::vec3 transformPoint(glm::vec3 local) const;
  glm::vec3 inverseTransformPoint(glm::vec3 world) const;
  glm::vec3 transformDirection(glm::vec3 local) const;
  glm::vec3 inverseTransformDirection(glm::vec3 world) const;

  void translate(glm::vec3 delta, Space space = Space::Self);
  void rotate(glm::vec3 eulerDegrees, Space space = Space::Self);
  void rotateAround(glm::vec3 point, glm::vec3 axis, float degrees);
  void lookAt(glm::vec3 worldTarget, glm::vec3 worldUp = {0, 1, 0});

  // Changes whenever this transform's local values are written (not its parents').
  std::uint64_t version() const { return version_; }

 private:
  SceneObject* owner_;
  glm::vec3 localPosition_{0, 0, 0};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1, 1, 1};
  std::uint64_t version_ = 0;
};

}  // namespace zep
