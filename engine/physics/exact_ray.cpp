/*
 * The broadphase hands each object near the ray to a callback that sorts it by shape: boxes get a
 * slab test, compounds are opened child by child, and the rest goes to Bullet's own single-object
 * test. Hits from all three paths end in the caller's callback, whose closest fraction limits the
 * tests that follow.
 */
#include "engine/physics/exact_ray.h"

#include <utility>

namespace zep::physics {

namespace {

// The segment from + t (to - from), t in [0, best], against a box of half extents `half`
// placed at `xf`: the entry fraction and the world normal of the face it enters by.
bool rayBox(const btTransform& xf, const btVector3& half, const btVector3& from,
            const btVector3& to, btScalar best, btScalar& fraction, btVector3& normal) {
  const btMatrix3x3& basis = xf.getBasis();
  // In Bullet a vector times a matrix multiplies by the transpose, which for a rotation is the
  // inverse, so start and direction become local to the box. The direction is not normalised,
  // which keeps t a fraction of the whole ray.
  const btVector3 o = (from - xf.getOrigin()) * basis;
  const btVector3 d = (to - from) * basis;
  btScalar t0 = 0, t1 = best;
  int axis = -1;
  btScalar side = 0;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of faces can't be divided by its direction: it misses if it
    // starts outside them, otherwise this axis sets no limit.
    if (btFabs(d[i]) < btScalar(1e-12)) {
      if (o[i] < -half[i] || o[i] > half[i]) return false;
      continue;
    }
    const btScalar inv = 1 / d[i];
    // With half extent 1, start -3 and direction 4, near is (-1 + 3) / 4 = 0.5 and far is (1 + 3)
    // / 4 = 1, so the ray enters by the lower face halfway along.
    btScalar near = (-half[i] - o[i]) * inv, far = (half[i] - o[i]) * inv;
    btScalar s = -1;  // moving up the axis it enters by the lower face
    if (near > far) {
      std::swap(near, far);
      s = 1;
    }
    if (near > t0) {
      t0 = near;
      axis = i;
      side = s;
    }
    if (far < t1) t1 = far;
    // The ray leaves one slab before it enters another, or enters beyond the best hit so far.
    if (t0 > t1) return false;
  }
  if (axis < 0) return false;  // starts inside
  fraction = t0;
  normal = basis.getColumn(axis) * side;
  return true;
}

// Gives hits found on a compound's child the child's index, as Bullet's own compound test.
struct ChildHits : btCollisionWorld::RayResultCallback {
  btCollisionWorld::RayResultCallback& outer;
  btCollisionWorld::LocalShapeInfo info;
  ChildHits(btCollisionWorld::RayResultCallback& o, int child) : outer(o) {
    info.m_shapePart = -1;
    info.m_triangleIndex = child;
    m_closestHitFraction = o.m_closestHitFraction;
    m_flags = o.m_flags;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    btCollisionWorld::LocalRayResult child(r.m_collisionObject, &info, r.m_hitNormalLocal,
                                           r.m_hitFraction);
    outer.addSingleResult(child, normalInWorldSpace);
    // The outer callback may have shortened the ray, and Bullet reads the limit from this object,
    // so it is copied back after each hit.
    m_closestHitFraction = outer.m_closestHitFraction;
    return m_closestHitFraction;
  }
};

struct ExactRay : btBroadphaseRayCallback {
  btVector3 from, to;
  btTransform fromT, toT;
  btCollisionWorld::RayResultCallback& cb;

  ExactRay(const btVector3& f, const btVector3& t, btCollisionWorld::RayResultCallback& c)
      : from(f), to(t), cb(c) {
    fromT.setIdentity();
    fromT.setOrigin(f);
    toT.setIdentity();
    toT.setOrigin(t);
    btVector3 dir = t - f;
    dir.normalize();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    // The direction is of unit length, so this is the ray's length and the broadphase stops at its
    // end. The two ends have to differ for the direction to exist.
    m_lambda_max = dir.dot(t - f);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    // Nothing can be nearer than fraction 0, so the shape tests are skipped.
    if (cb.m_closestHitFraction == btScalar(0)) return false;
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (cb.needsCollision(o->getBroadphaseHandle()))
      test(o, o->getCollisionShape(), o->getWorldTransform(), -1);
    return true;
  }

  // A child of -1 means the object's own shape, whose box hits carry no shape info. In nested
  // compounds the innermost index is the one reported.
  void test(btCollisionObject* o, const btCollisionShape* shape, const btTransform& xf, int child) {
    switch (shape->getShapeType()) {
      case BOX_SHAPE_PROXYTYPE: {
        btScalar f;
        btVector3 n;
        const auto* box = static_cast<const btBoxShape*>(shape);
        if (!rayBox(xf, box->getHalfExtentsWithMargin(), from, to, cb.m_closestHitFraction, f, n))
          return;
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = -1;
        info.m_triangleIndex = child;
        btCollisionWorld::LocalRayResult r(o, child >= 0 ? &info : nullptr, n, f);
        cb.addSingleResult(r, true);
        return;
      }
      case COMPOUND_SHAPE_PROXYTYPE: {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
          test(o, compound->getChildShape(i), xf * compound->getChildTransform(i), i);
        return;
      }
      default:
        if (child < 0) {
          btCollisionWorld::rayTestSingle(fromT, toT, o, shape, xf, cb);
        } else {
          ChildHits hits(cb, child);
          btCollisionWorld::rayTestSingle(fromT, toT, o, shape, xf, hits);
        }
    }
  }
};

}  // namespace

void castRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& callback) {
  ExactRay ray(from, to, callback);
  world.getBroadphase()->rayTest(from, to, ray);
}

}  // namespace zep::physics
