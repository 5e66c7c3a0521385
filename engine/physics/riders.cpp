// PhysicsWorld: loads riding on a moving bed. A body that has rested still on one other
// dynamic body for a second (a crate on a trailer's bed) is carried along with it instead
// of being solved against it every step: Bullet holds it as a massless kinematic object
// placed on the bed after each step, its mass and inertia join the bed's (its weight and
// the bed's acceleration still turn the bed through a torque about the bed's centre of
// mass), and its contact with the bed keeps going to the contact callbacks as it was when
// it settled. In the step where the bed moves so that the load would come near sliding or
// lift (braking, a crash, tipping, a bump) it takes its own motion back, leaving the step
// as a contact would have let it (see carryRiders); when anything else touches it, or the
// game moves, pushes or changes it or its bed, it takes it back at the bed's speed under it.
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_bullet.h"
#include "engine/physics/rigid_body.h"

namespace zep {

using namespace physics;

namespace {

constexpr int kRestSteps = 50;       // a second resting still on the bed before riding
constexpr float kHoldShare = 0.8f;   // of the contact's friction the bed's motion may need
constexpr float kLeastPress = 0.5f;  // of gravity the bed must press into the load with
constexpr float kUpright = 0.7f;     // cosine of the steepest bed surface a load rides on
constexpr float kTouching = 0.01f;   // m: contact points nearer than this touch
constexpr int kLeastPoints = 3;      // a load resting on an edge or a corner does not ride

// Whether a load on a bed surface of normal `n` (towards the load) and friction `mu`
// stays put when the bed's material under it accelerates by `accel`: the bed must push
// it by accel - gravity, pressing into it and well within what friction holds.
bool holds(const btVector3& accel, const btVector3& gravity, const btVector3& n, float mu) {
  const btVector3 push = accel - gravity;
  const btScalar press = push.dot(n);
  if (press < kLeastPress * gravity.length()) return false;
  return (push - n * press).length() <= kHoldShare * mu * press;
}

btVector3 inverted(const btVector3& v) {
  return {v.x() != 0 ? 1 / v.x() : 0, v.y() != 0 ? 1 / v.y() : 0, v.z() != 0 ? 1 / v.z() : 0};
}

}  // namespace

namespace {
const RigidBody* bedOf(const btCollisionObject* o) {
  if (!(o->getUserIndex2() & kRoleRiding) || o->getUserIndex() != kBodyObject) return nullptr;
  return static_cast<const RigidBody*>(o->getUserPointer())->physicsState().ridingOn;
}
}  // namespace

bool physics::rideTogether(const btCollisionObject* a, const btCollisionObject* b) {
  const RigidBody* bedA = bedOf(a);
  const RigidBody* bedB = bedOf(b);
  if (bedA && (bedA == bedB || bedA->physicsState().body.get() == b)) return true;
  return bedB && bedB->physicsState().body.get() == a;
}

// --- measuring, after each step ----------------------------------------------------------------

void PhysicsWorld::measureMotion(float dt) {
  for (RigidBody* b : bodies_) {
    auto& s = b->physicsState();
    if (!s.body) continue;
    const glm::vec3 v = toGlm(s.body->getLinearVelocity());
    s.ride.acceleration = (v - s.ride.endVelocity) / dt;
    s.ride.endVelocity = v;
  }
  // Who touches whom: one pass over the contacts, noting on each body the one thing it
  // touches (or that it touches more than one).
  btDispatcher& d = bt_->dispatcher;
  for (int i = 0, n = d.getNumManifolds(); i < n; ++i) {
    const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (isTriggerObject(o0) || isTriggerObject(o1)) continue;
    int close = 0;
    for (int k = 0; k < m->getNumContacts(); ++k)
      close += m->getContactPoint(k).getDistance() < kTouching;
    if (close == 0) continue;
    for (int side = 0; side < 2; ++side) {
      const btCollisionObject* self = side ? o1 : o0;
      if (self->getUserIndex() != kBodyObject) continue;
      auto& r = static_cast<RigidBody*>(self->getUserPointer())->physicsState().ride;
      const btCollisionObject* other = side ? o0 : o1;
      if (r.scanStep != steps_) {
        r.scanStep = steps_;
        r.touching = other;
        r.touchesMore = false;
        r.touchPoints = close;
        r.manifold = m;
        r.isBody0 = side == 0;
      } else {
        r.touchesMore = true;
      }
    }
  }
}

// --- settling onto a bed -------------------------------------------------------------------------

void PhysicsWorld::setRidingLoads(bool on) {
  if (!on)
    while (!riders_.empty()) dismount(*riders_.back());
  ridingLoads_ = on;
}

void PhysicsWorld::settleOnBeds() {
  if (!ridingLoads_) return;
  const btVector3 g = toBt(gravity_);
  const btVector3 up = g.length2() > 0 ? -g.normalized() : btVector3(0, 1, 0);
  for (RigidBody* b : bodies_) {
    auto& s = b->physicsState();
    auto& r = s.ride;
    btRigidBody* rb = s.body.get();
    if (!rb || !s.inBtWorld) continue;
    if (s.ridingOn) {
      if (r.scanStep == steps_) wakeNextStep(*b);  // something else touches it
      continue;
    }
    const bool candidate = !b->isKinematic && b->useGravity && rb->getInvMass() > 0 &&
                           rb->isActive() && s.wheels.empty() && s.riders == 0 &&
                           rb->getNumConstraintRefs() == 0 && r.scanStep == steps_ &&
                           !r.touchesMore && r.touchPoints >= kLeastPoints &&
                           r.touching->getUserIndex() == kBodyObject;
    RigidBody* bed = candidate ? static_cast<RigidBody*>(r.touching->getUserPointer()) : nullptr;
    const btRigidBody* bb = bed ? bed->physicsState().body.get() : nullptr;
    if (!bb || bed->isKinematic || bb->getInvMass() <= 0 || bed->physicsState().ridingOn) {
      r.stillSteps = 0;
      continue;
    }
    const btManifoldPoint& p = r.manifold->getContactPoint(0);
    // Bullet's normal points from its second object towards its first.
    const btVector3 n = r.isBody0 ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
    const btVector3 at = rb->getCenterOfMassPosition();
    const btVector3 slip =
        rb->getLinearVelocity() - bb->getVelocityInLocalPoint(at - bb->getCenterOfMassPosition());
    const btVector3 spin = rb->getAngularVelocity() - bb->getAngularVelocity();
    const bool still = n.dot(up) >= kUpright && slip.length() < rb->getLinearSleepingThreshold() &&
                       spin.length() < rb->getAngularSleepingThreshold() &&
                       holds(toBt(r.acceleration), g, n, p.m_combinedFriction);
    r.stillSteps = still ? r.stillSteps + 1 : 0;
    if (r.stillSteps >= kRestSteps) mount(*b, *bed);
  }
}

void PhysicsWorld::mount(RigidBody& load, RigidBody& bed) {
  auto& ls = load.physicsState();
  auto& r = ls.ride;
  btRigidBody& lb = *ls.body;
  btRigidBody& bb = *bed.physicsState().body;
  const btPersistentManifold& m = *r.manifold;
  const btManifoldPoint& p0 = m.getContactPoint(0);
  Collider* own = colliderOf(&lb, r.isBody0 ? p0.m_index0 : p0.m_index1);
  Collider* under = colliderOf(&bb, r.isBody0 ? p0.m_index1 : p0.m_index0);
  if (!own || !under) return;
  const btTransform bedPose = bb.getWorldTransform();
  const btTransform toBed = bedPose.inverse();
  const btTransform rel = toBed * lb.getWorldTransform();
  r.position = toGlm(rel.getOrigin());
  r.rotation = toGlm(rel.getRotation());
  const btVector3 n = r.isBody0 ? p0.m_normalWorldOnB : -p0.m_normalWorldOnB;
  r.normal = toGlm(bedPose.getBasis().transpose() * n);
  r.friction = p0.m_combinedFriction;
  r.points = std::min(m.getNumContacts(), 4);
  for (int k = 0; k < r.points; ++k) {
    const btManifoldPoint& p = m.getContactPoint(k);
    r.point[k] = toGlm(toBed * ((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f));
    r.separation[k] = p.getDistance();
  }
  r.own = own;
  r.under = under;
  r.mass = 1 / lb.getInvMass();
  r.inertia = toGlm(inverted(lb.getInvInertiaDiagLocal()));
  r.velocity = toGlm(lb.getLinearVelocity());
  r.stillSteps = 0;

  // Off the solver: the pair with the bed goes (and stays away while it rides).
  ls.ridingOn = &bed;
  lb.setUserIndex2(lb.getUserIndex2() | kRoleRiding);
  btOverlappingPairCache& pairs = *bt_->broadphase.getOverlappingPairCache();
  pairs.removeOverlappingPair(lb.getBroadphaseHandle(), bb.getBroadphaseHandle(), &bt_->dispatcher);
  for (RigidBody* other : riders_)
    if (other->physicsState().ridingOn == &bed)
      pairs.removeOverlappingPair(lb.getBroadphaseHandle(),
                                  other->physicsState().body->getBroadphaseHandle(),
                                  &bt_->dispatcher);
  lb.setCollisionFlags(lb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  lb.setMassProps(0, btVector3(0, 0, 0));
  lb.updateInertiaTensor();
  lb.forceActivationState(DISABLE_DEACTIVATION);
  lb.setInterpolationWorldTransform(lb.getWorldTransform());
  riders_.push_back(&load);
  ++bed.physicsState().riders;
  weighBed(bed);
}

// The bed's mass and inertia with its riders on: each rider's own inertia turned into the
// bed's frame, and its mass at its place (parallel axes), kept to the diagonal Bullet takes.
void PhysicsWorld::weighBed(RigidBody& bed) {
  auto& bs = bed.physicsState();
  if (!bs.body) return;
  float mass = bs.ride.baseMass;
  btVector3 inertia = toBt(bs.ride.baseInertia);
  for (RigidBody* l : riders_) {
    const auto& r = l->physicsState().ride;
    if (l->physicsState().ridingOn != &bed) continue;
    const btMatrix3x3 turn(toBt(r.rotation));
    const btVector3 p = toBt(r.position);
    for (int i = 0; i < 3; ++i) {
      btScalar own = 0;
      for (int j = 0; j < 3; ++j) own += turn[i][j] * turn[i][j] * r.inertia[j];
      inertia[i] += own + r.mass * (p.length2() - p[i] * p[i]);
    }
    mass += r.mass;
  }
  bs.body->setMassProps(mass, inertia);
  bs.body->updateInertiaTensor();
}

// --- every step ------------------------------------------------------------------------------

void PhysicsWorld::loadBeds() {
  for (RigidBody* l : pendingWake_)
    if (l->physicsState().ridingOn) dismount(*l);
  pendingWake_.clear();
  const btVector3 g = toBt(gravity_);
  for (RigidBody* l : riders_) {
    const auto& r = l->physicsState().ride;
    RigidBody* bed = l->physicsState().ridingOn;
    btRigidBody& bb = *bed->physicsState().body;
    // Bullet pulls the joined mass down at the bed's centre with the bed's gravity (none
    // for a bed that takes none); the rest of the rider's weight, and of its resistance to
    // the bed's acceleration, turns the bed.
    const btVector3 lever = bb.getWorldTransform().getBasis() * toBt(r.position);
    const btVector3 a = toBt(bed->physicsState().ride.acceleration);
    bb.applyCentralForce((g - bb.getGravity()) * r.mass);
    bb.applyTorque(lever.cross((g - a) * r.mass));
  }
}

void PhysicsWorld::carryRiders(float dt) {
  const btVector3 g = toBt(gravity_);
  for (size_t i = 0; i < riders_.size();) {
    RigidBody* l = riders_[i];
    auto& ls = l->physicsState();
    auto& r = ls.ride;
    btRigidBody& lb = *ls.body;
    const btRigidBody& bb = *ls.ridingOn->physicsState().body;
    const btTransform pose = bb.getWorldTransform() * toBt(r.position, r.rotation);
    const btVector3 v = bb.getVelocityInLocalPoint(pose.getOrigin() - bb.getCenterOfMassPosition());
    const btVector3 accel = (v - toBt(r.velocity)) / dt;
    const btVector3 n = bb.getWorldTransform().getBasis() * toBt(r.normal);
    if (!holds(accel, g, n, r.friction)) {
      // The bed moved under it more sharply than it may carry a resting load (a crash, a
      // hard stop, a jolt). The load was never bound to the bed: over this step the bed
      // pushed it only as a contact does, along the normal while pressing and along the
      // surface no more than friction allows. It leaves the step sliding at that velocity,
      // placed by the slip, and the solver takes it from there.
      const btVector3 own = toBt(r.velocity);
      const btVector3 need = accel - g;
      const btScalar press = std::max(need.dot(n), btScalar(0));
      btVector3 along = need - n * need.dot(n);
      const btScalar most = r.friction * press;
      if (press == 0)
        along.setZero();
      else if (along.length() > most)
        along *= most / along.length();
      const btVector3 slid = own + (g + n * press + along) * dt;
      btTransform moved = pose;
      moved.setOrigin(pose.getOrigin() + (slid - v) * dt);
      lb.setWorldTransform(moved);
      dismount(*l);
      lb.setLinearVelocity(slid);
      lb.setAngularVelocity(bb.getAngularVelocity());
      continue;
    }
    lb.setInterpolationWorldTransform(lb.getWorldTransform());
    lb.setWorldTransform(pose);
    lb.setLinearVelocity(v);
    lb.setAngularVelocity(bb.getAngularVelocity());
    bt_->world.updateSingleAabb(&lb);
    r.velocity = toGlm(v);
    ++i;
  }
}

void PhysicsWorld::wakeNextStep(RigidBody& load) {
  if (std::find(pendingWake_.begin(), pendingWake_.end(), &load) == pendingWake_.end())
    pendingWake_.push_back(&load);
}

void PhysicsWorld::holdRiderContacts() {
  held_.clear();
  const float weight = glm::length(gravity_) * kStep;
  for (RigidBody* l : riders_) {
    const auto& r = l->physicsState().ride;
    const btTransform& bedPose =
        l->physicsState().ridingOn->physicsState().body->getWorldTransform();
    ContactEvents::HeldContact h;
    h.a = r.own;
    h.b = r.under;
    h.count = r.points;
    h.normalOnA = toGlm(bedPose.getBasis() * toBt(r.normal));
    for (int k = 0; k < r.points; ++k) {
      h.points[k] = toGlm(bedPose * toBt(r.point[k]));
      h.separation[k] = r.separation[k];
    }
    h.impulseOnA = h.normalOnA * (r.mass * weight);
    held_.push_back(h);
  }
}

// --- leaving the bed ---------------------------------------------------------------------------

void PhysicsWorld::dismount(RigidBody& load) {
  auto& ls = load.physicsState();
  RigidBody* bed = ls.ridingOn;
  if (!bed) return;
  auto& r = ls.ride;
  ls.ridingOn = nullptr;
  r.stillSteps = 0;
  auto queued = std::find(pendingWake_.begin(), pendingWake_.end(), &load);
  if (queued != pendingWake_.end()) pendingWake_.erase(queued);
  auto it = std::find(riders_.begin(), riders_.end(), &load);
  if (it != riders_.end()) riders_.erase(it);
  --bed->physicsState().riders;
  weighBed(*bed);
  btRigidBody& lb = *ls.body;
  const btRigidBody* bb = bed->physicsState().body.get();
  lb.setUserIndex2(lb.getUserIndex2() & ~kRoleRiding);
  lb.setCollisionFlags(lb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
  lb.setMassProps(r.mass, toBt(r.inertia));
  lb.updateInertiaTensor();
  lb.setLinearVelocity(toBt(r.velocity));
  lb.setAngularVelocity(bb ? bb->getAngularVelocity() : btVector3(0, 0, 0));
  lb.setInterpolationWorldTransform(lb.getWorldTransform());
  lb.forceActivationState(ACTIVE_TAG);
  lb.setDeactivationTime(0);
  // Back through the broadphase, so that its pair with the bed is there at the next step.
  if (ls.inBtWorld) {
    removeBodyFromBullet(load);
    addBodyToBullet(load);
  }
}

void PhysicsWorld::dismountRiders(RigidBody& bed) {
  for (size_t i = riders_.size(); i-- > 0;)
    if (i < riders_.size() && riders_[i]->physicsState().ridingOn == &bed) dismount(*riders_[i]);
}

void PhysicsWorld::dismountAll(RigidBody& b) {
  if (b.physicsState().ridingOn) dismount(b);
  if (b.physicsState().riders > 0) dismountRiders(b);
}

}  // namespace zep
