// What a collision callback receives: the other collider, its rigid body, the contact points
// and how fast the two met. Units: metres, metres per second, newton-seconds.
//
// A Collision is valid only during the callback that receives it (its contact list points
// into the world's scratch buffer); copy what you need to keep.
#pragma once

#include <glm/vec3.hpp>
#include <span>

namespace zep {

class Collider;
class RigidBody;
class SceneObject;

struct ContactPoint {
  glm::vec3 point{0};    // world position, halfway between the two surfaces
  glm::vec3 normal{0};   // unit, from the other collider towards this one
  float separation = 0;  // negative while the surfaces overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  Collider* collider = nullptr;    // the other collider (never null)
  RigidBody* rigidbody = nullptr;  // the other collider's body; null when it is static
  // Velocity of the other body minus this body's, both taken before the step that made
  // the contact, so an impact reads its approach speed (static sides count as at rest).
  glm::vec3 relativeVelocity{0};
  glm::vec3 impulse{0};  // total impulse the solver applied to this side in the last step
  std::span<const ContactPoint> contacts;

  Collider& otherCollider() const { return *collider; }
  SceneObject& otherObject() const;  // the other collider's object
};

}  // namespace zep
