/*
 * Ties rigid bodies together with Bullet constraints that are built on demand and replaced when
 * the bodies behind them change. Enabling a joint hands it to the physics world; syncJoint makes
 * the constraint once the bodies it needs are ready, and records in the joint's state which
 * bodies, build serials and kind it used. Later calls compare against that record and return early
 * while it matches. destroyJoint is the shared teardown, used before a rebuild, when a body is not
 * ready and when a body's joints are dropped.
 */
#include "engine/physics/joint.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <glm/trigonometric.hpp>

#include "engine/core/world.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_bullet.h"
#include "engine/physics/rigid_body.h"

namespace zep {

using namespace physics;

ZEP_REGISTER(Joint, "Joint") {
  f.field("connectedBody", &Joint::connectedBody);
  f.field("kind", &Joint::kind);
  f.field("anchor", &Joint::anchor);
  f.field("axis", &Joint::axis);
  f.field("useLimits", &Joint::useLimits);
  f.field("minAngle", &Joint::minAngle);
  f.field("maxAngle", &Joint::maxAngle);
  f.field("swingAngle", &Joint::swingAngle);
  f.field("enableCollision", &Joint::enableCollision);
}

// Defined here because the header only forward-declares btTypedConstraint, and the unique_ptr
// needs the complete type to delete it.
Joint::State::State() = default;
Joint::State::~State() = default;

Joint::~Joint() {
  if (state_.live && state_.world) state_.world->remove(*this);
}

void Joint::onEnable() { world().system<PhysicsWorld>().add(*this); }

void Joint::onDisable() {
  if (state_.live && state_.world) state_.world->remove(*this);
}

namespace {

// A body with a dirty shape does not count: a joint's frames are relative to the centre of mass,
// which must be settled first.
bool ready(const RigidBody* b) {
  return b && b->inWorld() && b->physicsState().body && b->physicsState().inBtWorld &&
         !b->physicsState().shapeDirty;
}

}  // namespace

void PhysicsWorld::syncJoint(Joint& j) {
  auto& s = j.physicsState();
  RigidBody* a = j.object().getComponent<RigidBody>();
  RigidBody* other = j.connectedBody.tryGet();
  if (!ready(a) || (other && !ready(other)) || a == other) {
    destroyJoint(j);
    return;
  }
  // -1 stands for the world side, which has no build serial.
  const int serialB = other ? other->physicsState().buildSerial : -1;
  // A changed serial means the Bullet body was built anew, so the old constraint no longer fits
  // even though the RigidBody pointer is the same. Changes to anchor, axis or limits are not
  // compared here.
  if (s.constraint && s.builtA == a && s.builtB == other &&
      s.serialA == a->physicsState().buildSerial && s.serialB == serialB && s.builtKind == j.kind)
    return;
  destroyJoint(j);
  // A riding load held massless by Bullet would make a fixed anchor of the joint.
  if (a->physicsState().ridingOn) dismountAll(*a);
  if (other && other->physicsState().ridingOn) dismountAll(*other);

  btRigidBody& ra = *a->physicsState().body;
  // Frames are built in each body's own frame, which sits at its centre of mass.
  const Transform& ta = j.object().transform();
  const glm::vec3 anchorWorld = ta.transformPoint(j.anchor);
  // A zero axis falls back to x, since normalizing it would give NaN.
  const glm::vec3 axisWorld =
      glm::normalize(ta.transformDirection(glm::length(j.axis) > 0 ? j.axis : glm::vec3(1, 0, 0)));
  const btTransform wa = ra.getWorldTransform();
  // With no other body the identity makes pivotB and axisB plain world values.
  const btTransform wb =
      other ? other->physicsState().body->getWorldTransform() : btTransform::getIdentity();
  const btVector3 pivotA = wa.inverse() * toBt(anchorWorld);
  const btVector3 pivotB = wb.inverse() * toBt(anchorWorld);
  const btVector3 axisA = wa.getBasis().transpose() * toBt(axisWorld);
  const btVector3 axisB = wb.getBasis().transpose() * toBt(axisWorld);
  btRigidBody& rb = other ? *other->physicsState().body : btTypedConstraint::getFixedBody();

  switch (j.kind) {
    case JointKind::Ball:
      s.constraint = std::make_unique<btPoint2PointConstraint>(ra, rb, pivotA, pivotB);
      break;
    case JointKind::Hinge: {
      auto h = std::make_unique<btHingeConstraint>(ra, rb, pivotA, pivotB, axisA, axisB);
      if (j.useLimits) h->setLimit(glm::radians(j.minAngle), glm::radians(j.maxAngle));
      s.constraint = std::move(h);
      break;
    }
    case JointKind::Fixed: {
      btTransform frameA(btQuaternion::getIdentity(), pivotA);
      // Both frames coincide in the world at this moment, so the present relative pose is the one
      // held.
      btTransform frameB = wb.inverse() * wa * frameA;
      s.constraint = std::make_unique<btFixedConstraint>(ra, rb, frameA, frameB);
      break;
    }
    case JointKind::Cone: {
      // Bullet twists about a frame's x axis: build frames whose x is `axis`, turned so
      // that the turn about it is measured from how the bodies stand now.
      btVector3 x = axisA.normalized(), y = x.cross(btVector3(0, 0, 1));
      // An axis along z makes the first cross product vanish; x then serves as the helper
      // direction.
      if (y.length2() < 1e-6f) y = x.cross(btVector3(1, 0, 0));
      y.normalize();
      const btVector3 z = x.cross(y);
      const btMatrix3x3 basisA(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
      const btTransform frameA(basisA, pivotA);
      const btTransform frameB = wb.inverse() * wa * frameA;
      auto c = std::make_unique<btConeTwistConstraint>(ra, rb, frameA, frameB);
      const float swing = glm::radians(std::max(j.swingAngle, 0.0f));
      // Bullet's twist limit is symmetric: centre the frames in minAngle..maxAngle.
      float twist = glm::radians(180.0f);
      if (j.useLimits) {
        // For -20..60 the half-width is 40 and the middle 20, so A's frame turns 20 degrees about
        // x. A maximum below the minimum gives zero width.
        twist = glm::radians(std::max(0.0f, (j.maxAngle - j.minAngle) * 0.5f));
        const btQuaternion offset(x, glm::radians((j.maxAngle + j.minAngle) * 0.5f));
        btTransform shifted = frameA;
        shifted.setBasis(btMatrix3x3(offset) * basisA);
        c->setFrames(shifted, frameB);
      }
      c->setLimit(swing, swing, twist);
      s.constraint = std::move(c);
      break;
    }
  }
  // Bullet's flag disables collisions between the linked bodies, hence the negation.
  bt_->world.addConstraint(s.constraint.get(), !j.enableCollision);
  // Sleeping bodies would not respond to the new constraint until something else woke them.
  ra.activate(true);
  if (other) rb.activate(true);
  s.builtA = a;
  s.builtB = other;
  s.serialA = a->physicsState().buildSerial;
  s.serialB = serialB;
  s.builtKind = j.kind;
}

void PhysicsWorld::destroyJoint(Joint& j) {
  auto& s = j.physicsState();
  if (!s.constraint) return;
  // Bullet's world keeps a raw pointer, so the constraint must leave it before being freed.
  bt_->world.removeConstraint(s.constraint.get());
  s.constraint.reset();
  s.builtA = s.builtB = nullptr;
}

void PhysicsWorld::destroyJointsOf(RigidBody& b) {
  for (Joint* j : joints_) {
    auto& s = j->physicsState();
    // The joint stays in joints_, so a later syncJoint can connect it again.
    if (s.constraint && (s.builtA == &b || s.builtB == &b)) destroyJoint(*j);
  }
}

}  // namespace zep
