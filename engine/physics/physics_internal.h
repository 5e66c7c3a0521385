// Bookkeeping shared by the physics layer's source files: what a Bullet collision object
// stands for, and pose helpers. Internal to engine/physics.
//
// Every Bullet object we create carries
//   user pointer  - the Collider (standalone objects) or the RigidBody (bodies),
//   user index    - which of the two it is,
//   user index 2  - its role bits (below),
//   user index 3  - the id of the body it belongs to (0 for none), so a body's own
//                   triggers and its compound never pair up.
#pragma once

#include <LinearMath/btTransform.h>

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

class btCollisionObject;

namespace zep {
class Collider;
class RigidBody;
class SceneObject;
}  // namespace zep

namespace zep::physics {

enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

enum Role : int {
  kRoleDynamic = 1,
  kRoleKinematic = 2,
  kRoleStatic = 4,
  kRoleTrigger = 8,
  kRoleRiding = 16,  // a load carried on its bed, off the solver (riders.cpp)
};

// The collider an object (and, for compound bodies, a child index) stands for.
Collider* colliderOf(const btCollisionObject* o, int childIndex);
RigidBody* bodyOf(const btCollisionObject* o);
inline bool isTriggerObject(const btCollisionObject* o);
// Whether one of the two rides on the other, or both ride on the same bed: such pairs move
// as one and are never tested against each other.
bool rideTogether(const btCollisionObject* a, const btCollisionObject* b);

// Changes whenever a local transform changes on the way from `o` up to (not including)
// `stop`, or to the root when stop is null. Versions only grow, so their sum does too.
std::uint64_t chainStamp(const SceneObject* o, const SceneObject* stop);

// Pose of a point of `o` (local `point`) relative to `frame`'s object pose (or the world).
void relativePose(const SceneObject& o, glm::vec3 point, const SceneObject* frame,
                  glm::vec3& position, glm::quat& rotation);

// The pose of a body's object, from the Bullet body (whose frame sits at the centre of mass).
btTransform objectTransformOf(const RigidBody& b);

}  // namespace zep::physics

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

inline bool zep::physics::isTriggerObject(const btCollisionObject* o) {
  return (o->getUserIndex2() & kRoleTrigger) != 0;
}
