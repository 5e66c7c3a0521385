/*
 * Enters a collider into the physics world on enable and takes it out on disable, with state_.live
 * guarding against a second removal.
 */
#include "engine/physics/collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/world.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"

namespace zep {

// Defined here because the unique_ptr members need the complete Bullet types to delete them.
Collider::State::State() = default;
Collider::State::~State() = default;

Collider::~Collider() {
  // Normally the collider has left in onDisable; this only guards odd teardown orders.
  if (state_.live && state_.world) state_.world->remove(*this);
}

RigidBody* Collider::attachedRigidbody() const {
  if (!state_.live) return nullptr;
  state_.world->resolveTopology();
  return state_.body;
}

void Collider::onEnable() { world().system<PhysicsWorld>().add(*this); }

void Collider::onDisable() {
  if (state_.live && state_.world) state_.world->remove(*this);
}

SceneObject& Collision::otherObject() const { return collider->object(); }

}  // namespace zep
