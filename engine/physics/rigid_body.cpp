/*
 * Gives game code one way to read and drive a body whether or not its Bullet body exists yet.
 * Calls go straight to the Bullet body when there is one; before that, velocities, plain forces
 * and torques and a sleep request collect in the state shared with PhysicsWorld. Calls that change
 * motion first let go of any riding link, because a riding load is massless in Bullet and would
 * ignore them.
 */
#include "engine/physics/rigid_body.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/world.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"

namespace zep {

using physics::toBt;
using physics::toGlm;

ZEP_REGISTER(RigidBody, "RigidBody") {
  f.field("mass", &RigidBody::mass).atLeast(0);  // 0: a body that does not move
  f.field("drag", &RigidBody::drag);
  f.field("angularDrag", &RigidBody::angularDrag);
  f.field("useGravity", &RigidBody::useGravity);
  f.field("isKinematic", &RigidBody::isKinematic);
  f.field("freezeRotation", &RigidBody::freezeRotation);
}

// Defined here because the header only forward declares the Bullet types, and the owning pointers
// need them complete to delete them.
RigidBody::State::State() = default;
RigidBody::State::~State() = default;

RigidBody::~RigidBody() {
  // Covers a body destroyed while still live, so that the world keeps no pointer to it.
  if (state_.live && state_.world) state_.world->remove(*this);
}

void RigidBody::onEnable() { world().system<PhysicsWorld>().add(*this); }

void RigidBody::onDisable() {
  if (state_.live && state_.world) state_.world->remove(*this);
}

glm::vec3 RigidBody::velocity() const {
  return state_.body ? toGlm(state_.body->getLinearVelocity()) : state_.velocity;
}

// A load riding on a bed takes its own motion back before the game acts on it; a sudden
// change of a bed's own motion (a velocity set, an impulse) drops its loads first, as they
// would not have followed it at once.
void RigidBody::leaveBed(bool sudden) {
  if (!state_.world) return;
  // Dismounting acts on both roles, the load on its bed and the loads on it. A steady force on a
  // bed leaves its loads on; they get off later if its motion grows too strong to hold them.
  if (state_.ridingOn || (sudden && state_.riders > 0)) state_.world->dismountAll(*this);
}

namespace {
bool sudden(ForceMode mode) {
  return mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
}
}  // namespace

void RigidBody::setVelocity(glm::vec3 v) {
  // Has to come before the write: dismounting puts the carried velocity back into the Bullet body
  // and would overwrite v.
  leaveBed(true);
  state_.velocity = v;
  if (!state_.body) return;
  state_.body->setLinearVelocity(toBt(v));
  // A zero velocity does not wake a sleeping body.
  if (v != glm::vec3(0)) state_.body->activate();
}

glm::vec3 RigidBody::angularVelocity() const {
  return state_.body ? toGlm(state_.body->getAngularVelocity()) : state_.angularVelocity;
}

void RigidBody::setAngularVelocity(glm::vec3 w) {
  leaveBed(true);
  state_.angularVelocity = w;
  if (!state_.body) return;
  state_.body->setAngularVelocity(toBt(w));
  if (w != glm::vec3(0)) state_.body->activate();
}

float RigidBody::speed() const { return glm::length(velocity()); }

glm::vec3 RigidBody::pointVelocity(glm::vec3 p) const {
  if (state_.body)
    return toGlm(
        state_.body->getVelocityInLocalPoint(toBt(p) - state_.body->getCenterOfMassPosition()));
  // The same sum Bullet makes: spin (0, 2, 0) at an offset of (0, 0, 1) from the centre of mass
  // adds (2, 0, 0).
  return state_.velocity + glm::cross(state_.angularVelocity, p - worldCenterOfMass());
}

glm::vec3 RigidBody::centerOfMass() const { return state_.comLocal; }

void RigidBody::setCenterOfMass(glm::vec3 local) {
  state_.comExplicit = true;
  state_.comLocal = local;
  state_.shapeDirty = true;
}

void RigidBody::resetCenterOfMass() {
  state_.comExplicit = false;
  // comLocal keeps its last value here, so centerOfMass() still returns that until the centre is
  // worked out again.
  state_.shapeDirty = true;
}

glm::vec3 RigidBody::worldCenterOfMass() const {
  // While the shape is dirty the Bullet body may still have its old centre, so the object's
  // transform is used instead.
  if (state_.body && !state_.shapeDirty) return toGlm(state_.body->getCenterOfMassPosition());
  return transform().transformPoint(state_.comLocal);
}

void RigidBody::addForce(glm::vec3 force, ForceMode mode) {
  if (isKinematic) return;
  leaveBed(sudden(mode));
  btRigidBody* b = state_.body.get();
  // Turns mass-independent modes into what Bullet takes: at mass 4, a velocity change of 2 becomes
  // an impulse of 8. A mass of 0 counts as 1, which also keeps the division below valid.
  const float m = mass > 0 ? mass : 1.0f;
  switch (mode) {
    case ForceMode::Force:
      if (b)
        b->applyCentralForce(toBt(force));
      else
        state_.pendingForce += force;
      break;
    case ForceMode::Acceleration:
      if (b)
        b->applyCentralForce(toBt(force * m));
      else
        state_.pendingForce += force * m;
      break;
    case ForceMode::Impulse:
      if (b)
        b->applyCentralImpulse(toBt(force));
      else
        state_.velocity += force / m;
      break;
    case ForceMode::VelocityChange:
      if (b)
        b->applyCentralImpulse(toBt(force * m));
      else
        state_.velocity += force;
      break;
  }
  if (b) b->activate();
}

void RigidBody::addRelativeForce(glm::vec3 localForce, ForceMode mode) {
  addForce(transform().transformDirection(localForce), mode);
}

void RigidBody::addTorque(glm::vec3 torque, ForceMode mode) {
  if (isKinematic) return;
  leaveBed(sudden(mode));
  btRigidBody* b = state_.body.get();
  if (!b) {
    // Before the body exists only plain torques are kept; the rest need its inertia.
    if (mode == ForceMode::Force) state_.pendingTorque += torque;
    return;
  }
  btVector3 t = toBt(torque);
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
    const btMatrix3x3& inv = b->getInvInertiaTensorWorld();
    // Multiplying by the inertia turns angular acceleration into torque: 3 rad/s² at an inertia of
    // 2 needs 6. A body that cannot turn about some axis has no invertible tensor, so the value is
    // passed on unchanged.
    if (inv.determinant() != 0) t = inv.inverse() * t;
  }
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
    b->applyTorque(t);
  else
    b->applyTorqueImpulse(t);
  b->activate();
}

void RigidBody::addForceAtPosition(glm::vec3 force, glm::vec3 point, ForceMode mode) {
  if (isKinematic) return;
  leaveBed(sudden(mode));
  btRigidBody* b = state_.body.get();
  if (!b) {
    // The linear part is stored by addForce; the turning part is kept for plain forces only. A
    // force of (0, 10, 0) applied 1 m along x from the centre adds a torque of (0, 0, 10).
    addForce(force, mode);
    if (mode == ForceMode::Force)
      state_.pendingTorque += glm::cross(point - worldCenterOfMass(), force);
    return;
  }
  const btVector3 rel = toBt(point) - b->getCenterOfMassPosition();
  const float m = mass > 0 ? mass : 1.0f;
  switch (mode) {
    case ForceMode::Force: b->applyForce(toBt(force), rel); break;
    case ForceMode::Acceleration: b->applyForce(toBt(force * m), rel); break;
    case ForceMode::Impulse: b->applyImpulse(toBt(force), rel); break;
    case ForceMode::VelocityChange: b->applyImpulse(toBt(force * m), rel); break;
  }
  b->activate();
}

bool RigidBody::isSleeping() const {
  if (!state_.body) return state_.pendingSleep;
  return state_.body->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::wakeUp() {
  leaveBed(false);
  state_.pendingSleep = false;
  // Forced, so it also reaches static and kinematic bodies, which a plain activate() skips.
  if (state_.body) state_.body->activate(true);
}

void RigidBody::sleep() {
  if (isKinematic) return;
  // Dismounting makes a load active again, so it must happen before the body is put to sleep. It
  // also lifts the ban on deactivation set while riding, under which Bullet would ignore the
  // sleeping state.
  leaveBed(true);
  state_.pendingSleep = true;
  if (!state_.body) return;
  state_.body->setLinearVelocity(btVector3(0, 0, 0));
  state_.body->setAngularVelocity(btVector3(0, 0, 0));
  state_.body->setActivationState(ISLAND_SLEEPING);
}

}  // namespace zep
