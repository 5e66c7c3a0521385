#include "engine/physics/wheel_solver.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/exact_ray.h"
#include "engine/physics/physics_bullet.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_contact.h"

namespace zep {

using namespace physics;

namespace {

// Gauss-Seidel passes over the body's wheels per step: enough for four to eight wheels to
// share a load without one of them overshooting.
constexpr int kIterations = 8;
constexpr float kTwoPi = 6.28318531f;

// The ground below a wheel: not a trigger, not the wheel's own body, on a layer the body
// collides with.
struct ProbeQuery : btCollisionWorld::ClosestRayResultCallback {
  ProbeQuery(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {
    // Bullet's default ray-versus-convex test loses centimetres against a large box (a
    // level's flat ground), enough to make a resting vehicle chatter on its springs.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  const btCollisionObject* self = nullptr;
  std::uint32_t layers = ~0u;
  int child = -1;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!(static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & layers)) return false;
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == self || isTriggerObject(o)) return false;
    if (self->getUserIndex3() != 0 && o->getUserIndex3() == self->getUserIndex3()) return false;
    return true;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const btScalar f = ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return f;
  }
};

btVector3 velocityAt(const btRigidBody* b, const btVector3& worldPoint) {
  if (!b) return btVector3(0, 0, 0);
  return b->getVelocityInLocalPoint(worldPoint - b->getCenterOfMassPosition());
}

void refreshRelativePose(WheelContact& w, RigidBody& body) {
  auto& s = w.physicsState();
  const std::uint64_t stamp = chainStamp(&w.object(), &body.object());
  if (stamp == s.poseStamp) return;
  s.poseStamp = stamp;
  relativePose(w.object(), w.center, &body.object(), s.relPosition, s.relRotation);
}

}  // namespace

void WheelSolver::placeWheel(WheelContact& w, const btTransform& bodyObject) {
  auto& s = w.physicsState();
  if (s.body) refreshRelativePose(w, *s.body);
  const btTransform top = bodyObject * toBt(s.relPosition, s.relRotation);
  s.worldTop = toGlm(top.getOrigin());
  const btQuaternion steer(btVector3(0, 1, 0), glm::radians(w.steerAngle));
  s.worldRotation = glm::normalize(toGlm(top.getRotation() * steer));
}

// One wheel of the body being stepped.
struct WheelSolver::Work {
  WheelContact* wheel;
  bool grounded;
  btVector3 relForce;   // where tyre forces act, from the body's centre of mass
  btVector3 relGround;  // the same point from the ground body's centre of mass
  btVector3 fwd, side;
  btRigidBody* ground;        // a dynamic body under the tyre takes the reaction; else null
  btRigidBody* groundMoving;  // any body under the tyre, for its speed
  float invMassF, invMassS;
  float limitF, limitS;  // largest impulses the tyre can give this step
  float jf, js, jb;      // accumulated tyre and brake impulses
  float inertia;

  // The wheel placed on its body, the ground probed below it, the suspension pushed, and
  // the drive and spin losses on the wheel alone.
  static Work probe(WheelContact& w, RigidBody& body, btDiscreteDynamicsWorld& bw,
                    const btTransform& obj, std::uint32_t layers, float dt);
  // One Gauss-Seidel pass of the wheel's brake and tyre; `largest` grows by the largest
  // impulse it changed.
  void solve(btRigidBody& rb, float dt, float& largest);
  // What the tyre reports: how fast it still slides after the solve; the wheel's turn.
  void report(btRigidBody& rb, float dt) const;

 private:
  // The spring, damper and bump stop along the ground normal, and the tyre's frame and grip
  // on the ground the probe found.
  void touchGround(btRigidBody& rb, const ProbeQuery& q, const btVector3& up,
                   const btVector3& forward, float r, float travelMax, float dt);
  // The tread's velocity against the ground under it.
  btVector3 slip(btRigidBody& rb) const {
    return rb.getVelocityInLocalPoint(relForce) -
           (groundMoving ? groundMoving->getVelocityInLocalPoint(relGround) : btVector3(0, 0, 0));
  }
};

WheelSolver::WheelSolver() = default;
WheelSolver::~WheelSolver() = default;

WheelSolver::Work WheelSolver::Work::probe(WheelContact& w, RigidBody& body,
                                           btDiscreteDynamicsWorld& bw, const btTransform& obj,
                                           std::uint32_t layers, float dt) {
  btRigidBody& rb = *body.physicsState().body;
  auto& s = w.physicsState();
  refreshRelativePose(w, body);
  const btTransform top = obj * toBt(s.relPosition, s.relRotation);
  const btQuaternion steer(btVector3(0, 1, 0), glm::radians(w.steerAngle));
  const btMatrix3x3 basis(top.getRotation() * steer);
  s.worldTop = toGlm(top.getOrigin());
  s.worldRotation = glm::normalize(toGlm(top.getRotation() * steer));
  const btVector3 up = top.getBasis().getColumn(1);
  const btVector3 forward = basis.getColumn(2);
  const float r = std::max(w.radius, 1e-3f);
  const float travelMax = std::max(w.suspensionDistance, 0.0f);

  Work k{};
  k.wheel = &w;
  k.inertia = std::max(0.5f * w.mass * r * r, 1e-3f);

  const btVector3 from = top.getOrigin();
  const btVector3 to = from - up * (travelMax + r);
  ProbeQuery q(from, to);
  q.self = &rb;
  q.layers = layers;
  castRay(bw, from, to, q);

  if (q.hasHit()) {
    k.touchGround(rb, q, up, forward, r, travelMax, dt);
  } else {
    s.grounded = false;
    s.groundObject = nullptr;
    s.travel = travelMax;
    s.compression = 0;
    s.hit = WheelHit{};
  }

  // Drive and spin losses act on the wheel alone.
  s.omega += w.motorTorque * dt / k.inertia;
  s.omega -= s.omega * std::min(1.0f, std::max(0.0f, w.wheelDampingRate) * dt / k.inertia);
  return k;
}

void WheelSolver::Work::touchGround(btRigidBody& rb, const ProbeQuery& q, const btVector3& up,
                                    const btVector3& forward, float r, float travelMax, float dt) {
  WheelContact& w = *wheel;
  auto& s = w.physicsState();
  Work& k = *this;
  const float d = q.m_closestHitFraction * (travelMax + r);
  const bool bottomed = d < r;
  s.travel = std::clamp(d - r, 0.0f, travelMax);
  s.compression = travelMax - s.travel;
  btVector3 n = q.m_hitNormalWorld;
  if (n.length2() < 1e-12f) n = up;
  n.normalize();
  const btVector3 p = q.m_hitPointWorld;
  btRigidBody* under = const_cast<btRigidBody*>(btRigidBody::upcast(q.m_collisionObject));
  k.groundMoving = under;
  k.ground = under && under->getInvMass() > 0 ? under : nullptr;

  // Spring and damper along the ground normal.
  const btVector3 relP = p - rb.getCenterOfMassPosition();
  const btVector3 vrel = rb.getVelocityInLocalPoint(relP) - velocityAt(k.groundMoving, p);
  const float compressionSpeed = -vrel.dot(up);
  const SuspensionSpring& sp = w.suspensionSpring;
  const float spring =
      sp.spring * (s.compression - sp.targetPosition * travelMax) + sp.damper * compressionSpeed;
  float jn = std::max(0.0f, spring) * dt;
  rb.applyImpulse(n * jn, relP);
  if (k.ground) k.ground->applyImpulse(-n * jn, p - k.ground->getCenterOfMassPosition());
  if (bottomed) {
    // Out of travel: the wheel stops the body like a solid would.
    const float vn = (rb.getVelocityInLocalPoint(relP) - velocityAt(k.groundMoving, p)).dot(n);
    if (vn < 0) {
      float denom = rb.computeImpulseDenominator(p, n);
      if (k.ground) denom += k.ground->computeImpulseDenominator(p, n);
      const float j = -vn / denom;
      rb.applyImpulse(n * j, relP);
      if (k.ground) k.ground->applyImpulse(-n * j, p - k.ground->getCenterOfMassPosition());
      jn += j;
    }
  }
  const float load = jn / dt;

  btVector3 fwd = forward - n * forward.dot(n);
  if (fwd.length2() > 1e-8f) {
    fwd.normalize();
    k.grounded = true;
    k.fwd = fwd;
    k.side = n.cross(fwd);
    const btVector3 at = p + up * w.forceAppPointDistance;
    k.relForce = at - rb.getCenterOfMassPosition();
    k.relGround = k.ground ? at - k.ground->getCenterOfMassPosition() : btVector3(0, 0, 0);
    k.invMassF = rb.computeImpulseDenominator(at, k.fwd);
    k.invMassS = rb.computeImpulseDenominator(at, k.side);
    if (k.ground) {
      k.invMassF += k.ground->computeImpulseDenominator(at, k.fwd);
      k.invMassS += k.ground->computeImpulseDenominator(at, k.side);
    }
    // The friction left to the tyre depends on how much it slid last step.
    k.limitF = load * dt * w.forwardFriction.evaluate(s.hit.forwardSlip);
    k.limitS = load * dt * w.sidewaysFriction.evaluate(s.hit.sidewaysSlip);
  }
  s.grounded = true;
  s.groundObject = q.m_collisionObject;
  s.hit.point = toGlm(p);
  s.hit.normal = toGlm(n);
  s.hit.forwardDir = toGlm(k.fwd);
  s.hit.sidewaysDir = toGlm(k.side);
  s.hit.force = load;
  s.hit.collider = colliderOf(q.m_collisionObject, q.child);
}

void WheelSolver::Work::solve(btRigidBody& rb, float dt, float& largest) {
  Work& k = *this;
  WheelContact& w = *k.wheel;
  auto& s = w.physicsState();
  bool stopped = false;  // the brake had the torque to bring the wheel to a stand
  if (w.brakeTorque > 0) {
    const float most = w.brakeTorque * dt;
    const float want = k.jb - s.omega * k.inertia;
    const float next = std::clamp(want, -most, most);
    largest = std::max(largest, std::abs(next - k.jb) / std::max(w.radius, 1e-3f));
    s.omega += (next - k.jb) / k.inertia;
    k.jb = next;
    stopped = next == want;
  }
  if (!k.grounded) return;
  const float r = std::max(w.radius, 1e-3f);
  const btVector3 v = slip(rb);
  const float vf = v.dot(k.fwd), vs = v.dot(k.side);
  // The tread is asked to move with the road. A wheel is light beside its car, so
  // solved on its own the tread's pull mostly turns the wheel, and the brake then has
  // to stop it again: a braked car would creep down a slope, a little every step. So a
  // wheel the brake has stopped stays stopped while the brake can take the tread's pull
  // (within the tyre's grip), and the pull goes to the body; otherwise it turns.
  auto grip = [&](float& f, float& sd) {
    if (k.limitF <= 0 || k.limitS <= 0) {
      f = sd = 0;
      return;
    }
    const float ef = f / k.limitF, es = sd / k.limitS;
    const float m = ef * ef + es * es;
    if (m > 1) {
      const float scale = 1.0f / std::sqrt(m);
      f *= scale;
      sd *= scale;
    }
  };
  const float ns0 = k.js - vs / k.invMassS;
  float nf = 0, ns = ns0;
  bool held = false;
  if (stopped) {
    nf = k.jf + (s.omega * r - vf) / k.invMassF;
    grip(nf, ns);
    held = std::abs(k.jb + (nf - k.jf) * r) <= w.brakeTorque * dt;
  }
  if (!held) {
    nf = k.jf + (s.omega * r - vf) / (k.invMassF + r * r / k.inertia);
    ns = ns0;
    grip(nf, ns);
  }
  const float df = nf - k.jf, ds = ns - k.js;
  largest = std::max({largest, std::abs(df), std::abs(ds)});
  k.jf = nf;
  k.js = ns;
  const btVector3 impulse = k.fwd * df + k.side * ds;
  rb.applyImpulse(impulse, k.relForce);
  if (k.ground) k.ground->applyImpulse(-impulse, k.relGround);
  if (held)
    k.jb += df * r;  // the brake takes the tread's pull
  else
    s.omega -= df * r / k.inertia;
}

void WheelSolver::Work::report(btRigidBody& rb, float dt) const {
  WheelContact& w = *wheel;
  auto& s = w.physicsState();
  if (grounded) {
    const btVector3 v = slip(rb);
    const float vf = v.dot(fwd);
    s.groundSpeed = vf;
    s.hit.forwardSlip = s.omega * std::max(w.radius, 1e-3f) - vf;
    s.hit.sidewaysSlip = v.dot(side);
  } else {
    s.groundSpeed = 0;
  }
  s.spinAngle = std::fmod(s.spinAngle + s.omega * dt, kTwoPi);
  if (s.spinAngle < 0) s.spinAngle += kTwoPi;
}

void WheelSolver::step(PhysicsWorld& world, RigidBody& body, float dt) {
  auto& bs = body.physicsState();
  btRigidBody& rb = *bs.body;
  for (WheelContact* w : bs.wheels)
    if (w->motorTorque != 0) rb.activate();
  if (!rb.isActive()) {
    for (WheelContact* w : bs.wheels) w->physicsState().omega = 0;
    return;
  }
  btDiscreteDynamicsWorld& bw = world.bt_->world;
  const btTransform obj = objectTransformOf(body);
  const std::uint32_t layers = world.layerMask(bs.builtLayer);
  auto& work = work_;
  work.clear();
  for (WheelContact* w : bs.wheels) work.push_back(Work::probe(*w, body, bw, obj, layers, dt));

  // Tyre forces are solved against the velocity the body will have once Bullet adds this
  // step's gravity, so a braked car stands still on a slope instead of creeping.
  const btVector3 gravityStep = rb.getInvMass() > 0 ? rb.getGravity() * dt : btVector3(0, 0, 0);
  rb.setLinearVelocity(rb.getLinearVelocity() + gravityStep);

  // Passes stop early once no impulse changes by more than would move the body 0.01 mm/s.
  const float settled = 1e-5f / std::max(rb.getInvMass(), 1e-9f);
  for (int it = 0; it < kIterations; ++it) {
    float largest = 0;
    for (Work& k : work) k.solve(rb, dt, largest);
    if (largest <= settled) break;
  }
  for (const Work& k : work) k.report(rb, dt);
  rb.setLinearVelocity(rb.getLinearVelocity() - gravityStep);
}

}  // namespace zep
