// PhysicsWorld: building and refreshing the Bullet objects of colliders and bodies from the
// scene (shapes, compounds, mass properties, materials, layers, poses).
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_bullet.h"
#include "engine/physics/rigid_body.h"

namespace zep {

using namespace physics;

namespace {

// Bodies below these speeds for two seconds go to sleep (Bullet's own default is coarse:
// a car creeping at half a metre per second would doze off).
constexpr float kSleepLinear = 0.12f;   // m/s
constexpr float kSleepAngular = 0.12f;  // rad/s

// One bit per layer, as Bullet's filter groups need. The mask keeps the shift in range (layer 33
// gives bit 1), and the unsigned 1 lets layer 31 use the top bit.
int groupOf(int layer) { return static_cast<int>(1u << (layer & 31)); }

bool sameMaterial(const Collider& c, const Collider& d) {
  return c.friction == d.friction && c.bounciness == d.bounciness;
}

// Inertia of a child shape about the body's centre of mass, as a full 3x3 matrix.
btMatrix3x3 childInertia(const btCollisionShape& shape, float m, const btQuaternion& rot,
                         const btVector3& offset) {
  btVector3 local(0, 0, 0);
  // Bullet's empty shape asserts when asked for its inertia, so it keeps zero here.
  if (m > 0 && shape.getShapeType() != EMPTY_SHAPE_PROXYTYPE) shape.calculateLocalInertia(m, local);
  const btMatrix3x3 r(rot);
  btMatrix3x3 diag(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
  btMatrix3x3 i = r * diag * r.transpose();
  // Parallel axes: m (|d|^2 E - d d^T).
  const btScalar d2 = offset.length2();
  // For m = 2 and an offset of (3, 0, 0), d2 is 9: xx gains 2 * (9 - 9) = 0 while yy and zz gain
  // 18 each.
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) i[a][b] += m * ((a == b ? d2 : 0) - offset[a] * offset[b]);
  return i;
}

}  // namespace

// --- colliders -------------------------------------------------------------------------------

void PhysicsWorld::syncCollider(Collider& c) {
  auto& s = c.physicsState();
  const Collider::ShapeKey key = c.shapeKey();
  const SceneObject* frame = s.body ? &s.body->object() : nullptr;
  const std::uint64_t stamp = chainStamp(&c.object(), frame);
  const bool moved = stamp != s.poseStamp;
  bool reshaped = !s.shape || key != s.builtKey || s.forceRebuild;
  if (moved && !reshaped && c.object().transform().lossyScale() != s.builtScale) reshaped = true;

  if (s.body && !c.isTrigger) {
    auto& bs = s.body->physicsState();
    const bool material = c.friction != s.builtFriction || c.bounciness != s.builtBounciness;
    if (reshaped || material) {
      bs.shapeDirty = true;
      return;
    }
    if (!moved || bs.shapeDirty) return;
    // A surface moving on its body (an animated tipper floor) no longer carries what rode
    // on it, and a load whose shape moves has to be solved again.
    dismountAll(*s.body);
    const glm::vec3 wasAt = s.relPosition;
    const glm::quat wasTurned = s.relRotation;
    relativePose(c.object(), c.center, frame, s.relPosition, s.relRotation);
    s.poseStamp = stamp;
    if (bs.compound && bs.body && bs.body->getCollisionShape() == bs.compound.get() &&
        s.childIndex >= 0) {
      bs.compound->updateChildTransform(s.childIndex,
                                        toBt(s.relPosition - bs.comOffset, s.relRotation), true);
      bt_->world.updateSingleAabb(bs.body.get());
      // A resting machine whose leg or bucket is moved must meet what the part now touches
      // (a leg pressed into the ground lifts it), so a real move wakes the body; a pose set
      // again each frame with rounding noise in it (a counter-turned plate) does not.
      const bool moved = glm::length(s.relPosition - wasAt) > 1e-5f ||
                         std::abs(glm::dot(s.relRotation, wasTurned)) < 1.0f - 1e-7f;
      if (moved) bs.body->activate(true);
    } else {
      bs.shapeDirty = true;  // a lone shape that moved off the centre needs a compound now
    }
    return;
  }

  if (!s.built || reshaped || c.object().layer() != s.builtLayer || !s.standaloneInWorld) {
    buildStandalone(c);
    return;
  }
  if (c.friction != s.builtFriction || c.bounciness != s.builtBounciness) {
    s.standalone->setFriction(c.friction);
    s.standalone->setRestitution(c.bounciness);
    s.builtFriction = c.friction;
    s.builtBounciness = c.bounciness;
  }
  if (moved) {
    relativePose(c.object(), c.center, frame, s.relPosition, s.relRotation);
    s.poseStamp = stamp;
    placeStandalone(c);
  }
}

void PhysicsWorld::buildStandalone(Collider& c) {
  auto& s = c.physicsState();
  // Taken out first, so that shape, flags and layer change while the world does not hold the
  // object. It goes back in at the end.
  removeStandalone(c);
  const glm::vec3 scale = c.object().transform().lossyScale();
  const Collider::ShapeKey key = c.shapeKey();
  if (!s.shape || key != s.builtKey || scale != s.builtScale || s.forceRebuild) {
    s.shape = c.buildShape(scale);
    s.builtKey = key;
    s.builtScale = scale;
    s.forceRebuild = false;
  }
  if (!s.standalone) s.standalone = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *s.standalone;
  o.setCollisionShape(s.shape.get());
  int flags = 0, role = 0;
  if (c.isTrigger) {
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    role |= kRoleTrigger;
  }
  if (s.body) {
    // Kinematic to Bullet even on a dynamic body, since our code places it and no solver moves it.
    // The role keeps the body's real kind.
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    role |= s.body->isKinematic ? kRoleKinematic : kRoleDynamic;
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    role |= kRoleStatic;
  }
  o.setCollisionFlags(flags);
  o.setUserPointer(&c);
  o.setUserIndex(kColliderObject);
  o.setUserIndex2(role);
  // Objects of one body share its id, which is how a wheel's ground probe skips its own vehicle.
  // Zero means no body and never counts as a match there.
  o.setUserIndex3(s.body ? static_cast<int>(s.body->physicsState().id) : 0);
  o.setFriction(c.friction);
  o.setRestitution(c.bounciness);
  s.builtFriction = c.friction;
  s.builtBounciness = c.bounciness;
  const SceneObject* frame = s.body ? &s.body->object() : nullptr;
  // Without a body the frame is null and this pose is used directly as the world pose, here and in
  // placeStandalone.
  relativePose(c.object(), c.center, frame, s.relPosition, s.relRotation);
  s.poseStamp = chainStamp(&c.object(), frame);
  s.builtTrigger = c.isTrigger;
  s.builtLayer = c.object().layer();
  s.built = true;
  if (s.body) {
    // Rides on its body; placed after every step. Until the body exists it sits where the
    // scene says.
    auto& bs = s.body->physicsState();
    if (bs.body && !bs.shapeDirty)
      o.setWorldTransform(objectTransformOf(*s.body) * toBt(s.relPosition, s.relRotation));
    else
      o.setWorldTransform(
          toBt(c.object().transform().transformPoint(c.center), c.object().transform().rotation()));
    o.setActivationState(ACTIVE_TAG);
  } else {
    o.setWorldTransform(toBt(s.relPosition, s.relRotation));
    // Bullet skips pairs in which both objects are inactive, so a sleeping static costs nothing
    // against sleeping bodies. A trigger on a body stays active above so that it is still tested
    // against them.
    o.setActivationState(ISLAND_SLEEPING);
  }
  bt_->world.addCollisionObject(&o, groupOf(s.builtLayer),
                                static_cast<int>(layerMasks_[s.builtLayer & 31]));
  s.standaloneInWorld = true;
}

// Harmless to call twice. The Bullet object itself is kept for buildStandalone to reuse.
void PhysicsWorld::removeStandalone(Collider& c) {
  auto& s = c.physicsState();
  if (!s.standalone || !s.standaloneInWorld) return;
  bt_->world.removeCollisionObject(s.standalone.get());
  s.standaloneInWorld = false;
}

void PhysicsWorld::placeStandalone(Collider& c) {
  auto& s = c.physicsState();
  if (!s.standalone) return;
  if (s.body) {
    auto& bs = s.body->physicsState();
    if (!bs.body) return;
    s.standalone->setWorldTransform(objectTransformOf(*s.body) *
                                    toBt(s.relPosition, s.relRotation));
  } else {
    s.standalone->setWorldTransform(toBt(s.relPosition, s.relRotation));
  }
  // Bullet can refresh the bounds only of an object that has a broadphase proxy, which it gets on
  // being added to the world.
  if (s.standaloneInWorld) bt_->world.updateSingleAabb(s.standalone.get());
}

// --- bodies ----------------------------------------------------------------------------------

void PhysicsWorld::syncBody(RigidBody& b) {
  // Works from dearest to cheapest: a change of mass, mode, layer or shape rebuilds the body, drag
  // is set in place, and a moved object only has its pose copied over.
  auto& s = b.physicsState();
  if (b.mass != s.builtMass || int(b.isKinematic) != s.builtKinematic ||
      int(b.useGravity) != s.builtGravity || int(b.freezeRotation) != s.builtFreeze ||
      b.object().layer() != s.builtLayer)
    s.shapeDirty = true;
  if (s.shapeDirty || !s.body) {
    rebuildBody(b);
    return;
  }
  btRigidBody& rb = *s.body;
  if (b.drag != s.builtDrag || b.angularDrag != s.builtAngularDrag) {
    // Bullet scales velocity by (1 - damping)^dt, so this mapping gives a decay of exp(-drag * t)
    // whatever the step length. A drag of 1 becomes a damping of about 0.632 and leaves 37% of the
    // speed after one second. Negative drag counts as zero.
    rb.setDamping(1.0f - std::exp(-std::max(0.0f, b.drag)),
                  1.0f - std::exp(-std::max(0.0f, b.angularDrag)));
    s.builtDrag = b.drag;
    s.builtAngularDrag = b.angularDrag;
  }
  const std::uint64_t stamp = chainStamp(&b.object(), nullptr);
  // rebuildBody stores the stamp too, so a fresh rebuild is not taken for a move.
  if (stamp == s.poseStamp) return;
  dismountAll(b);  // moved by the game: a load leaves its bed, a bed leaves its loads
  s.poseStamp = stamp;
  const Transform& t = b.object().transform();
  const glm::quat rot = t.rotation();
  // Bullet's body origin is the centre of mass, not the object's origin. comOffset already
  // includes the scale, so only rotation is applied: an upright object at height 2 with an offset
  // of -0.5 puts the body at 1.5.
  const btTransform target = toBt(t.position() + rot * s.comOffset, rot);
  rb.setWorldTransform(target);
  if (b.isKinematic) {
    // Bullet takes the kinematic body's speed from this move at the next step.
  } else {
    // A dynamic body is teleported, so its interpolation pose jumps along with it. Doing this for
    // a kinematic body would erase the difference from which Bullet derives its speed.
    rb.setInterpolationWorldTransform(target);
    rb.activate(true);
  }
  bt_->world.updateSingleAabb(&rb);
  for (Collider* c : s.triggers) placeStandalone(*c);
}

namespace {

// The body's colliders, their shapes (rebuilt where they changed; the old ones retired) and
// where they sit on the body; their summed volume and volume-weighted centre.
struct ShapeVolume {
  float total = 0;
  glm::vec3 centroid{0};
};
ShapeVolume placeShapes(RigidBody& b, std::vector<std::unique_ptr<btCollisionShape>>& retired) {
  auto& s = b.physicsState();
  float totalVolume = 0;
  glm::vec3 centroid(0);
  for (size_t i = 0; i < s.colliders.size(); ++i) {
    Collider& c = *s.colliders[i];
    auto& cs = c.physicsState();
    const glm::vec3 scale = c.object().transform().lossyScale();
    const Collider::ShapeKey key = c.shapeKey();
    if (!cs.shape || key != cs.builtKey || scale != cs.builtScale || cs.forceRebuild) {
      if (cs.shape) retired.push_back(std::move(cs.shape));
      cs.shape = c.buildShape(scale);
      cs.builtKey = key;
      cs.builtScale = scale;
      cs.forceRebuild = false;
    }
    relativePose(c.object(), c.center, &b.object(), cs.relPosition, cs.relRotation);
    cs.poseStamp = chainStamp(&c.object(), &b.object());
    cs.childIndex = static_cast<int>(i);
    cs.builtTrigger = false;
    cs.builtLayer = c.object().layer();
    cs.builtFriction = c.friction;
    cs.builtBounciness = c.bounciness;
    cs.built = true;
    const float v = std::max(0.0f, c.volume(scale));
    totalVolume += v;
    centroid += cs.relPosition * v;
  }
  return {totalVolume, centroid};
}

// The centre of mass: the one set on the body, else the colliders' volume-weighted centre.
void placeCentreOfMass(RigidBody::State& s, const ShapeVolume& volume, const glm::vec3& objScale) {
  if (s.comExplicit) {
    s.comOffset = s.comLocal * objScale;
  } else {
    s.comOffset = volume.total > 0      ? volume.centroid / volume.total
                  : s.colliders.empty() ? glm::vec3(0)
                                        : s.colliders[0]->physicsState().relPosition;
    s.comLocal = s.comOffset / glm::max(glm::abs(objScale), glm::vec3(1e-6f)) * glm::sign(objScale);
  }
}

// One shape sitting right on the centre of mass is used as is; anything else is a compound
// (made anew in s.compound), and no shape at all is the empty one.
btCollisionShape* bodyShape(RigidBody::State& s) {
  const size_t n = s.colliders.size();
  if (n == 0) {
    if (!s.emptyShape) s.emptyShape = std::make_unique<btEmptyShape>();
    return s.emptyShape.get();
  }
  const auto& c0 = s.colliders[0]->physicsState();
  const bool centred = glm::length(c0.relPosition - s.comOffset) < 1e-6f &&
                       std::abs(std::abs(c0.relRotation.w) - 1.0f) < 1e-6f;
  if (n == 1 && centred) return c0.shape.get();
  s.compound = std::make_unique<btCompoundShape>(n > 8, static_cast<int>(n));
  for (Collider* c : s.colliders) {
    auto& cs = c->physicsState();
    s.compound->addChildShape(toBt(cs.relPosition - s.comOffset, cs.relRotation), cs.shape.get());
  }
  return s.compound.get();
}

// The inertia about the centre of mass of a dynamic body of this mass, split over the
// colliders by volume.
btVector3 bodyInertia(const RigidBody::State& s, float mass, float totalVolume) {
  if (s.colliders.empty() || totalVolume <= 0) return btVector3(1, 1, 1) * (0.1f * mass);
  btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (Collider* c : s.colliders) {
    auto& cs = c->physicsState();
    const float share = mass * std::max(0.0f, c->volume(cs.builtScale)) / totalVolume;
    const btMatrix3x3 ci =
        childInertia(*cs.shape, share, toBt(cs.relRotation), toBt(cs.relPosition - s.comOffset));
    for (int r = 0; r < 3; ++r) sum[r] += ci[r];
  }
  btVector3 inertia(sum[0][0], sum[1][1], sum[2][2]);
  const btScalar floor = 1e-4f * mass;
  inertia.setMax(btVector3(floor, floor, floor));
  return inertia;
}

// The Bullet body, made on the first build, else given the new shape, mass and pose; true
// when it was made.
bool makeOrReshape(RigidBody::State& s, float mass, btCollisionShape* shape,
                   const btVector3& inertia, const btTransform& pose) {
  if (!s.body) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = pose;
    s.body = std::make_unique<btRigidBody>(info);
    return true;
  }
  s.body->setCollisionShape(shape);
  s.body->setMassProps(mass, inertia);
  s.body->updateInertiaTensor();
  s.body->setWorldTransform(pose);
  s.body->setInterpolationWorldTransform(pose);
  return false;
}

// Kinematic, static or dynamic; the custom material callback for mixed materials; gravity,
// drag, rotation, sleep thresholds, material and who the body is.
void setBodyProperties(RigidBody& b, bool dynamic, const glm::vec3& gravity) {
  auto& s = b.physicsState();
  btRigidBody& rb = *s.body;
  int flags = rb.getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  if (b.isKinematic)
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  else if (!dynamic)
    flags |= btCollisionObject::CF_STATIC_OBJECT;
  bool mixed = false;
  for (Collider* c : s.colliders) mixed = mixed || !sameMaterial(*c, *s.colliders[0]);
  if (mixed) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  rb.setCollisionFlags(flags);
  rb.setFlags(b.useGravity ? (rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY)
                           : (rb.getFlags() | BT_DISABLE_WORLD_GRAVITY));
  rb.setGravity(b.useGravity && dynamic ? toBt(gravity) : btVector3(0, 0, 0));
  rb.setDamping(1.0f - std::exp(-std::max(0.0f, b.drag)),
                1.0f - std::exp(-std::max(0.0f, b.angularDrag)));
  rb.setAngularFactor(b.freezeRotation ? 0.0f : 1.0f);
  rb.setSleepingThresholds(kSleepLinear, kSleepAngular);
  if (!s.colliders.empty()) {
    rb.setFriction(s.colliders[0]->friction);
    rb.setRestitution(s.colliders[0]->bounciness);
  }
  rb.setUserPointer(&b);
  rb.setUserIndex(kBodyObject);
  rb.setUserIndex2(b.isKinematic ? kRoleKinematic : dynamic ? kRoleDynamic : kRoleStatic);
  rb.setUserIndex3(static_cast<int>(s.id));
}

// A body made now takes the speeds and pushes it was given before it existed; its waking
// state follows what it is and what was asked.
void startMotion(RigidBody& b, bool first) {
  auto& s = b.physicsState();
  btRigidBody& rb = *s.body;
  if (first) {
    rb.setLinearVelocity(toBt(s.velocity));
    rb.setAngularVelocity(toBt(s.angularVelocity));
    if (s.pendingForce != glm::vec3(0)) rb.applyCentralForce(toBt(s.pendingForce));
    if (s.pendingTorque != glm::vec3(0)) rb.applyTorque(toBt(s.pendingTorque));
    s.pendingForce = s.pendingTorque = glm::vec3(0);
  }
  if (b.isKinematic) {
    rb.setActivationState(DISABLE_DEACTIVATION);
  } else if (first && s.pendingSleep) {
    rb.setActivationState(ISLAND_SLEEPING);
  } else {
    rb.forceActivationState(ACTIVE_TAG);
    rb.setDeactivationTime(0);
  }
  s.pendingSleep = false;
}

// What the body was built from, so that the next sync can tell what changed.
void recordBuilt(RigidBody& b) {
  auto& s = b.physicsState();
  s.builtMass = b.mass;
  s.builtKinematic = b.isKinematic;
  s.builtGravity = b.useGravity;
  s.builtFreeze = b.freezeRotation;
  s.builtDrag = b.drag;
  s.builtAngularDrag = b.angularDrag;
  s.builtLayer = b.object().layer();
  s.poseStamp = chainStamp(&b.object(), nullptr);
}

}  // namespace

void PhysicsWorld::rebuildBody(RigidBody& b) {
  auto& s = b.physicsState();
  dismountAll(b);
  s.shapeDirty = false;
  ++s.buildSerial;
  removeBodyFromBullet(b);

  const Transform& t = b.object().transform();
  const glm::vec3 objPos = t.position();
  const glm::quat objRot = t.rotation();
  const glm::vec3 objScale = t.lossyScale();

  const ShapeVolume volume = placeShapes(b, bt_->retired);
  placeCentreOfMass(s, volume, objScale);
  // The compound the body had stays until the body has its new shape.
  std::unique_ptr<btCompoundShape> oldCompound = std::move(s.compound);
  btCollisionShape* shape = bodyShape(s);

  const bool dynamic = !b.isKinematic && b.mass > 0;
  const float mass = dynamic ? b.mass : 0.0f;
  const btVector3 inertia = dynamic ? bodyInertia(s, mass, volume.total) : btVector3(0, 0, 0);
  const bool first =
      makeOrReshape(s, mass, shape, inertia, toBt(objPos + objRot * s.comOffset, objRot));
  s.ride.baseMass = mass;
  s.ride.baseInertia = toGlm(inertia);
  setBodyProperties(b, dynamic, gravity_);
  startMotion(b, first);
  recordBuilt(b);
  addBodyToBullet(b);
  oldCompound.reset();

  // Triggers riding on the body take their role from it.
  for (Collider* c : s.triggers) {
    auto& cs = c->physicsState();
    if (!cs.standalone) continue;
    cs.standalone->setUserIndex2(kRoleTrigger | (b.isKinematic ? kRoleKinematic : kRoleDynamic));
    cs.standalone->setUserIndex3(static_cast<int>(s.id));
    placeStandalone(*c);
  }
}

void PhysicsWorld::addBodyToBullet(RigidBody& b) {
  auto& s = b.physicsState();
  if (!s.body || s.inBtWorld) return;
  // The group and mask are fixed at this call, so builtLayer must be current; rebuildBody sets it
  // just before.
  bt_->world.addRigidBody(s.body.get(), groupOf(s.builtLayer),
                          static_cast<int>(layerMasks_[s.builtLayer & 31]));
  s.inBtWorld = true;
}

void PhysicsWorld::removeBodyFromBullet(RigidBody& b) {
  auto& s = b.physicsState();
  if (!s.body || !s.inBtWorld) return;
  bt_->world.removeRigidBody(s.body.get());
  s.inBtWorld = false;
}

// Removing and adding is how objects already in the world pick up the current layerMasks_. Nothing
// is rebuilt, and objects outside the world are skipped, since they read the masks when they are
// added.
void PhysicsWorld::reinsertAll() {
  for (RigidBody* b : bodies_) {
    auto& s = b->physicsState();
    if (!s.inBtWorld) continue;
    removeBodyFromBullet(*b);
    addBodyToBullet(*b);
  }
  for (Collider* c : colliders_) {
    auto& s = c->physicsState();
    if (!s.standaloneInWorld) continue;
    removeStandalone(*c);
    bt_->world.addCollisionObject(s.standalone.get(), groupOf(s.builtLayer),
                                  static_cast<int>(layerMasks_[s.builtLayer & 31]));
    s.standaloneInWorld = true;
  }
}

}  // namespace zep
