/*
 * Keeps lists of live colliders, bodies, wheels and joints and turns them into Bullet objects,
 * steps those, and carries the results back to the scene. Registering a component just lists it
 * and marks state dirty; the work happens in sync, which runs before a step and before the first
 * raycast of a frame. Sync settles which body owns which collider, then updates colliders, bodies
 * and joints in that order, since the later ones build on the earlier. Dirty flags and transform
 * stamps let it tell what changed. Bullet objects point back to their components, so callbacks and
 * ray hits can be traced to a collider.
 */
#include "engine/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/world.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/exact_ray.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_bullet.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_contact.h"
#include "engine/physics/wheel_solver.h"

namespace zep {

using namespace physics;

namespace {

// Searched from the back: a teardown removes an object's components last first, so taking
// down an object with thousands of colliders costs each one a step, not a walk of the list.
template <class T>
bool eraseOne(std::vector<T*>& v, T* x) {
  // A reverse iterator's base() is one place past its element, hence the std::next. With five
  // entries and x at index 3, it is rbegin + 1, and the base of rbegin + 2 is begin + 3, the entry
  // to erase. Of duplicates, the last one goes.
  auto it = std::find(v.rbegin(), v.rend(), x);
  if (it == v.rend()) return false;
  v.erase(std::next(it).base());
  return true;
}

// Colliders of one compound body may carry different materials; Bullet keeps one per
// object, so such bodies ask for each new contact point to be given the touching
// collider's values.
bool combineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
  // If either side has no collider, the point keeps the values Bullet gave it. Friction multiplies
  // and is capped: 4 and 4 give 10, not 16.
  const Collider* c0 = colliderOf(w0->getCollisionObject(), index0);
  const Collider* c1 = colliderOf(w1->getCollisionObject(), index1);
  if (!c0 || !c1) return false;
  cp.m_combinedFriction = std::min(10.0f, c0->friction * c1->friction);
  cp.m_combinedRestitution = c0->bounciness * c1->bounciness;
  return true;
}

}  // namespace

// --- shared helpers ----------------------------------------------------------------------

Collider* physics::colliderOf(const btCollisionObject* o, int childIndex) {
  if (o->getUserIndex() == kColliderObject) return static_cast<Collider*>(o->getUserPointer());
  if (o->getUserIndex() != kBodyObject) return nullptr;
  auto* b = static_cast<RigidBody*>(o->getUserPointer());
  const auto& s = b->physicsState();
  if (s.colliders.empty()) return nullptr;
  // A body may use its single collider's shape directly, with no compound around it. The child
  // index means nothing then, so the first collider is the answer whatever index was passed.
  const bool compound = s.compound && o->getCollisionShape() == s.compound.get();
  if (!compound) return s.colliders[0];
  // Child order in the compound must match the order of s.colliders, or contacts and ray hits
  // would name the wrong collider. An index of -1 finds nothing here.
  if (childIndex < 0 || childIndex >= static_cast<int>(s.colliders.size())) return nullptr;
  return s.colliders[childIndex];
}

// A standalone object, such as a body's trigger, answers with the body its collider is assigned
// to, which is null for plain static colliders.
RigidBody* physics::bodyOf(const btCollisionObject* o) {
  if (o->getUserIndex() == kBodyObject) return static_cast<RigidBody*>(o->getUserPointer());
  if (o->getUserIndex() == kColliderObject)
    return static_cast<Collider*>(o->getUserPointer())->physicsState().body;
  return nullptr;
}

// The + 1 makes the length of the chain count too: versions 3 and 0 give 5, while 3 alone gives 4,
// so gaining a parent that never moved still changes the stamp.
std::uint64_t physics::chainStamp(const SceneObject* o, const SceneObject* stop) {
  std::uint64_t sum = 0;
  for (; o && o != stop; o = o->parent()) sum += o->transform().version() + 1;
  return sum;
}

void physics::relativePose(const SceneObject& o, glm::vec3 point, const SceneObject* frame,
                           glm::vec3& position, glm::quat& rotation) {
  const glm::vec3 wp = o.transform().transformPoint(point);
  const glm::quat wr = o.transform().rotation();
  if (!frame) {
    position = wp;
    rotation = wr;
    return;
  }
  // Only the frame's position and rotation are undone, not its scale, so the result is in world
  // lengths along the frame's axes. Normalizing keeps rounding errors out of the rotation.
  const glm::quat inv = glm::inverse(frame->transform().rotation());
  position = inv * (wp - frame->transform().position());
  rotation = glm::normalize(inv * wr);
}

// Needs a built Bullet body. The offset is turned into world axes before it is taken off: with no
// rotation, a centre of mass at y = 2 and an offset of -0.5 put the object at y = 2.5.
btTransform physics::objectTransformOf(const RigidBody& b) {
  const auto& s = b.physicsState();
  const btTransform& t = s.body->getWorldTransform();
  return btTransform(t.getBasis(), t.getOrigin() - t.getBasis() * toBt(s.comOffset));
}

// --- life of the world -------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& app) : app_(&app), events_(app) {
  layerMasks_.fill(kAllLayers);
  // Room for a loaded level, so that loads settling mid-level do not allocate.
  riders_.reserve(256);
  pendingWake_.reserve(256);
  held_.reserve(256);
  // This hook is one global for the whole process, and Bullet calls it just for contacts where an
  // object carries the custom material flag.
  gContactAddedCallback = &combineMaterials;
  createBullet();
}

// Joints and wheels go first because they refer to bodies. The loops rely on remove shortening its
// list, which holds as the lists contain live components only. Clearing the world pointer keeps
// colliders and bodies that outlive this object from reaching back into it.
PhysicsWorld::~PhysicsWorld() {
  while (!joints_.empty()) remove(*joints_.back());
  while (!wheels_.empty()) remove(*wheels_.back());
  while (!colliders_.empty()) {
    Collider& c = *colliders_.back();
    remove(c);
    c.physicsState().world = nullptr;
  }
  while (!bodies_.empty()) {
    RigidBody& b = *bodies_.back();
    remove(b);
    b.physicsState().world = nullptr;
  }
  events_.clear();
  destroyBullet();
}

void PhysicsWorld::createBullet() {
  bt_ = std::make_unique<Bullet>();
  btDiscreteDynamicsWorld& w = bt_->world;
  w.setGravity(toBt(gravity_));
  // A custom filter replaces Bullet's own group and mask test, which is why PairFilter repeats
  // that test itself.
  bt_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&bt_->filter);
  // Static objects only move when we move them, and then we update their bounds ourselves.
  w.setForceUpdateAllAabbs(false);
  btContactSolverInfo& info = w.getSolverInfo();
  // Friction in two directions on every contact: with Bullet's default of one (along the
  // sliding, or any direction at rest) a load on a moving trailer creeps off sideways. The
  // two directions span the contact plane, so they are worked out once when a contact point
  // appears and kept for its life instead of again every step.
  info.m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS | SOLVER_ENABLE_FRICTION_DIRECTION_CACHING |
                       SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION;
}

// Members are destroyed in reverse order of declaration, so the Bullet world goes before the
// solver, broadphase and dispatcher it uses.
void PhysicsWorld::destroyBullet() { bt_.reset(); }

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() { return bt_->world; }

void PhysicsWorld::sceneUnloading() {
  while (!joints_.empty()) remove(*joints_.back());
  while (!wheels_.empty()) remove(*wheels_.back());
  while (!colliders_.empty()) remove(*colliders_.back());
  while (!bodies_.empty()) remove(*bodies_.back());
  riders_.clear();
  pendingWake_.clear();
  events_.clear();
  // A fresh Bullet world leaves no cached pairs or contacts for the next scene. createBullet
  // applies gravity_ again, and nextId_ runs on, so ids are not handed out twice.
  destroyBullet();
  createBullet();
  steps_ = 0;
  // No frame has this number, so the next raycast syncs even if one already did so in this frame.
  lastQuerySyncFrame_ = -1;
}

void PhysicsWorld::setGravity(glm::vec3 g) {
  while (!riders_.empty()) dismount(*riders_.back());
  gravity_ = g;
  bt_->world.setGravity(toBt(g));
  // Bullet's own setGravity passes over sleeping bodies, so each body that uses gravity is set
  // here and woken; otherwise a resting body would ignore the change.
  for (RigidBody* b : bodies_) {
    auto& s = b->physicsState();
    if (s.body && b->useGravity && !b->isKinematic) {
      s.body->setGravity(toBt(g));
      s.body->activate();
    }
  }
}

// Both rows change together: switching off 3 and 5 clears bit 5 of row 3 and bit 3 of row 5.
// Bullet holds each object's mask from when it was inserted, so the next sync puts the objects in
// again.
void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
  if (collide) {
    layerMasks_[a] |= 1u << b;
    layerMasks_[b] |= 1u << a;
  } else {
    layerMasks_[a] &= ~(1u << b);
    layerMasks_[b] &= ~(1u << a);
  }
  filterDirty_ = true;
}

bool PhysicsWorld::layersCollide(int a, int b) const {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  return (layerMasks_[a] >> b) & 1u;
}

int PhysicsWorld::solverIterations() const { return bt_->world.getSolverInfo().m_numIterations; }
void PhysicsWorld::setSolverIterations(int n) {
  bt_->world.getSolverInfo().m_numIterations = std::max(1, n);
}

// --- registration ------------------------------------------------------------------------

void PhysicsWorld::add(Collider& c) {
  // No Bullet object is made yet; the next sync does that. The id survives removal and re-adding,
  // and the all-ones stamps stand for "never placed", so the first comparison finds a change.
  auto& s = c.physicsState();
  if (s.live) return;
  s.world = this;
  if (!s.id) s.id = nextId_++;
  s.live = true;
  s.built = false;
  s.body = nullptr;
  s.poseStamp = ~0ull;
  s.listenerStamp = ~std::size_t(0);
  colliders_.push_back(&c);
  topologyDirty_ = true;
}

void PhysicsWorld::remove(Collider& c) {
  auto& s = c.physicsState();
  if (!s.live) return;
  // Done while the collider still belongs to its body, since a load must not go on riding with a
  // shape that is about to change.
  if (s.body) dismountAll(*s.body);
  s.live = false;
  events_.colliderRemoved(c);
  eraseOne(colliders_, &c);
  removeStandalone(c);
  s.standalone.reset();
  if (s.body) {
    auto& bs = s.body->physicsState();
    if (eraseOne(bs.colliders, &c)) {
      bs.shapeDirty = true;
      // The body's compound still points at this shape until it is rebuilt.
      if (s.shape) bt_->retired.push_back(std::move(s.shape));
    }
    // Both lists are tried because isTrigger may have been switched since the lists were last
    // built, so it cannot tell which one holds the collider.
    eraseOne(bs.triggers, &c);
  }
  s.body = nullptr;
  s.built = false;
  s.childIndex = -1;
  topologyDirty_ = true;
}

void PhysicsWorld::add(RigidBody& b) {
  auto& s = b.physicsState();
  if (s.live) return;
  s.world = this;
  if (!s.id) s.id = nextId_++;
  s.live = true;
  s.shapeDirty = true;
  s.poseStamp = ~0ull;
  bodies_.push_back(&b);
  topologyDirty_ = true;
}

// The body's colliders stay registered. Marked unbuilt and without a body, they are given to the
// next live body above them, or made standalone, at the next topology rebuild.
void PhysicsWorld::remove(RigidBody& b) {
  auto& s = b.physicsState();
  if (!s.live) return;
  dismountAll(b);
  s.live = false;
  if (s.body) {
    // Read while the Bullet body still exists, so the state keeps the last motion after it is
    // gone.
    s.velocity = toGlm(s.body->getLinearVelocity());
    s.angularVelocity = toGlm(s.body->getAngularVelocity());
  }
  // Bullet constraints hold references to their bodies, so they must go before the body does.
  destroyJointsOf(b);
  removeBodyFromBullet(b);
  for (Collider* c : s.triggers) removeStandalone(*c);
  for (Collider* c : s.colliders) c->physicsState().body = nullptr;
  for (Collider* c : s.triggers) c->physicsState().body = nullptr;
  for (Collider* c : s.colliders) c->physicsState().built = false;
  for (Collider* c : s.triggers) c->physicsState().built = false;
  for (WheelContact* w : s.wheels) w->physicsState().body = nullptr;
  s.colliders.clear();
  s.triggers.clear();
  s.wheels.clear();
  // The Bullet body points at the compound, so it is freed first.
  s.body.reset();
  s.compound.reset();
  s.shapeDirty = true;
  eraseOne(bodies_, &b);
  topologyDirty_ = true;
}

void PhysicsWorld::add(WheelContact& w) {
  auto& s = w.physicsState();
  if (s.live) return;
  s.world = this;
  s.live = true;
  s.body = nullptr;
  s.poseStamp = ~0ull;
  // The suspension starts fully extended; a negative distance counts as 0.
  s.travel = std::max(0.0f, w.suspensionDistance);
  wheels_.push_back(&w);
  topologyDirty_ = true;
}

void PhysicsWorld::remove(WheelContact& w) {
  auto& s = w.physicsState();
  if (!s.live) return;
  s.live = false;
  // The wheel is taken off its body's list directly, so no topology rebuild is needed.
  if (s.body) eraseOne(s.body->physicsState().wheels, &w);
  s.body = nullptr;
  s.grounded = false;
  eraseOne(wheels_, &w);
}

void PhysicsWorld::add(Joint& j) {
  auto& s = j.physicsState();
  if (s.live) return;
  s.world = this;
  s.live = true;
  joints_.push_back(&j);
}

void PhysicsWorld::remove(Joint& j) {
  auto& s = j.physicsState();
  if (!s.live) return;
  s.live = false;
  destroyJoint(j);
  eraseOne(joints_, &j);
}

// --- which collider belongs to which body ---------------------------------------------------

namespace {

// The nearest live body wins, starting with the object itself. A body that has been removed or
// belongs to another world is passed over and the search goes on upward.
RigidBody* liveBodyAbove(const SceneObject& o, const PhysicsWorld* world) {
  for (const SceneObject* p = &o; p; p = p->parent())
    if (RigidBody* b = p->getComponent<RigidBody>())
      if (b->physicsState().live && b->physicsState().world == world) return b;
  return nullptr;
}

}  // namespace

void PhysicsWorld::resolveTopology() {
  if (topologyDirty_) rebuildTopology();
}

// Lists are refilled from scratch in registration order. The old solid lists are kept aside so
// that a body is rebuilt just when its own list changed.
void PhysicsWorld::rebuildTopology() {
  topologyDirty_ = false;
  std::vector<std::vector<Collider*>> before;
  before.reserve(bodies_.size());
  for (RigidBody* b : bodies_) {
    auto& s = b->physicsState();
    before.push_back(std::move(s.colliders));
    s.colliders.clear();
    s.triggers.clear();
    s.wheels.clear();
  }
  // Colliders of one object share its answer: an object carrying thousands of colliders
  // would otherwise search its thousands of components once per collider.
  std::unordered_map<const SceneObject*, RigidBody*> bodyAbove;
  bodyAbove.reserve(bodies_.size() * 2 + 16);
  for (Collider* c : colliders_) {
    auto& s = c->physicsState();
    auto [known, fresh] = bodyAbove.try_emplace(&c->object(), nullptr);
    if (fresh) known->second = liveBodyAbove(c->object(), this);
    RigidBody* nb = known->second;
    // Uses the old body and the trigger state it was built with. A solid collider that leaves must
    // mark that old body for rebuilding before s.body is overwritten below.
    const bool wasMember = s.body && s.built && !s.builtTrigger;
    if (nb != s.body || c->isTrigger != s.builtTrigger || !s.built) {
      if (wasMember) s.body->physicsState().shapeDirty = true;
      removeStandalone(*c);
      s.body = nb;
      s.built = false;
      s.poseStamp = ~0ull;
      s.listenerStamp = ~std::size_t(0);
    }
    if (nb)
      (c->isTrigger ? nb->physicsState().triggers : nb->physicsState().colliders).push_back(c);
  }
  for (size_t i = 0; i < bodies_.size(); ++i) {
    auto& s = bodies_[i]->physicsState();
    // The comparison covers order as well as membership, because a collider's place in the list is
    // its child index.
    if (s.colliders != before[i]) s.shapeDirty = true;
  }
  for (WheelContact* w : wheels_) {
    auto& s = w->physicsState();
    RigidBody* nb = liveBodyAbove(w->object(), this);
    if (nb != s.body) s.poseStamp = ~0ull;
    s.body = nb;
    if (nb) nb->physicsState().wheels.push_back(w);
  }
}

// --- bringing the scene in ---------------------------------------------------------------------

void PhysicsWorld::syncTransforms() { sync(); }

void PhysicsWorld::sync() {
  if (filterDirty_) {
    filterDirty_ = false;
    reinsertAll();
  }
  // isTrigger is a plain field that can be edited without notice, so it is compared with the built
  // state before the topology check.
  for (Collider* c : colliders_) {
    const auto& s = c->physicsState();
    if (s.built && c->isTrigger != s.builtTrigger) topologyDirty_ = true;
  }
  if (topologyDirty_) rebuildTopology();
  for (Collider* c : colliders_) syncCollider(*c);
  for (RigidBody* b : bodies_) syncBody(*b);
  for (Joint* j : joints_) syncJoint(*j);
  // Bodies have been synced by now, so their compounds no longer need the retired shapes.
  bt_->retired.clear();
}

// Wheels push before Bullet steps, riders are moved before poses are written back, and callbacks
// come last, when the loops over the lists are finished and game code may add or remove
// components.
void PhysicsWorld::fixedStep(float dt) {
  sync();
  loadBeds();
  for (RigidBody* b : bodies_) {
    auto& s = b->physicsState();
    if (!s.body || b->isKinematic || s.wheels.empty()) continue;
    if (s.ridingOn) dismountAll(*b);  // wheels added to a riding load
    wheelSolver_.step(*this, *b, dt);
  }
  for (RigidBody* b : bodies_) {
    auto& s = b->physicsState();
    // Taken after the wheels have acted and before Bullet solves contacts, so it is the velocity
    // from before any impact in this step.
    if (s.body) s.previousVelocity = toGlm(s.body->getLinearVelocity());
  }
  // Zero substeps makes Bullet advance once by exactly dt, with no leftover time or interpolation.
  bt_->world.stepSimulation(dt, 0, dt);
  ++steps_;
  carryRiders(dt);
  writeBack();
  measureMotion(dt);
  settleOnBeds();
  holdRiderContacts();
  events_.collect(bt_->dispatcher, held_);
  events_.deliver();
}

// Active dynamic bodies write their pose to the object. Kinematic ones are led by the object, so
// for them just triggers and wheels are placed. Sleeping bodies have not moved and are skipped
// once their triggers are put to sleep too.
void PhysicsWorld::writeBack() {
  for (RigidBody* b : bodies_) {
    auto& s = b->physicsState();
    btRigidBody* rb = s.body.get();
    if (!rb) continue;
    const bool active = rb->isActive();
    if (!b->isKinematic && active) {
      const btTransform t = objectTransformOf(*b);
      b->transform().setPositionAndRotation(toGlm(t.getOrigin()), toGlm(t.getRotation()));
      // Stamped again after our own write, so that it does not look like a move made by the game.
      s.poseStamp = chainStamp(&b->object(), nullptr);
    }
    if (!active && !b->isKinematic) {
      for (Collider* c : s.triggers)
        if (c->physicsState().standalone)
          c->physicsState().standalone->setActivationState(ISLAND_SLEEPING);
      continue;
    }
    const btTransform obj = objectTransformOf(*b);
    for (Collider* c : s.triggers) {
      auto& cs = c->physicsState();
      if (!cs.standalone) continue;
      cs.standalone->setActivationState(ACTIVE_TAG);
      cs.standalone->setWorldTransform(obj * toBt(cs.relPosition, cs.relRotation));
    }
    for (WheelContact* w : s.wheels) WheelSolver::placeWheel(*w, obj);
  }
}

// --- queries -------------------------------------------------------------------------------

namespace {

struct RayQuery : btCollisionWorld::RayResultCallback {
  std::uint32_t layers = PhysicsWorld::kAllLayers;
  bool triggers = false;
  btVector3 normal{0, 0, 0};
  int child = -1;

  // Replaces Bullet's test, so the ray's layer mask decides alone and the collision matrix plays
  // no part.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!(static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & layers)) return false;
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!triggers && isTriggerObject(o)) return false;
    return true;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    if (r.m_collisionObject->getUserIndex() == kBodyObject) {
      // A compound body: each collider is tested on its own layer.
      const Collider* c = colliderOf(r.m_collisionObject, index);
      // Returning the closest fraction unchanged rejects the hit, and the ray goes on to whatever
      // lies behind this collider.
      if (!c || !((layers >> (c->object().layer() & 31)) & 1u)) return m_closestHitFraction;
    }
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    child = index;
    normal = normalInWorldSpace
                 ? r.m_hitNormalLocal
                 : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

}  // namespace

bool PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                           RaycastHit& hit, std::uint32_t layerMask, QueryTriggers triggers) {
  const float len = glm::length(direction);
  // Written as negated comparisons so that NaN is turned away along with zero and negative values.
  if (!(len > 0) || !(maxDistance > 0)) return false;
  // One sync serves all rays of a frame unless the topology changes. An object moved after the
  // first ray is seen by later ones in that frame only after syncTransforms or a step.
  if (app_->time().frameCount() != lastQuerySyncFrame_ || topologyDirty_) {
    sync();
    lastQuerySyncFrame_ = app_->time().frameCount();
  }
  // Keeps the end point finite when maxDistance is infinite. Distances come from the capped reach:
  // a fraction of 0.3 with a reach of 10 is a hit at 3.
  const float reach = std::min(maxDistance, 1.0e6f);
  const glm::vec3 dir = direction / len;
  const btVector3 from = toBt(origin), to = toBt(origin + dir * reach);
  RayQuery q;
  q.layers = layerMask;
  q.triggers = triggers == QueryTriggers::Collide;
  castRay(bt_->world, from, to, q);
  if (!q.hasHit()) return false;
  hit.distance = q.m_closestHitFraction * reach;
  hit.point = origin + dir * hit.distance;
  hit.normal = glm::normalize(toGlm(q.normal));
  hit.collider = colliderOf(q.m_collisionObject, q.child);
  hit.rigidbody = bodyOf(q.m_collisionObject);
  // A hit that cannot be traced to a collider counts as a miss, though hit has been filled in by
  // then.
  return hit.collider != nullptr;
}

}  // namespace zep
