// The Bullet objects behind one PhysicsWorld, and the broadphase rule of who may pair with
// whom. Internal to engine/physics.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

namespace zep {

namespace physics {

// Layers first (each object's group is its layer bit, its mask the layer's matrix row),
// then: a solid pair needs a dynamic body on one side, a pair with a trigger needs a
// dynamic or kinematic body on one side, nothing pairs with its own body, and a load riding
// on a bed pairs neither with the bed nor with the bed's other riders.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const int b0 = o0->getUserIndex3(), b1 = o1->getUserIndex3();
    if (b0 != 0 && b0 == b1) return false;
    if ((o0->getUserIndex2() | o1->getUserIndex2()) & kRoleRiding)
      if (rideTogether(o0, o1)) return false;
    const int roles = o0->getUserIndex2() | o1->getUserIndex2();
    if (roles & kRoleTrigger) return (roles & (kRoleDynamic | kRoleKinematic)) != 0;
    return ((o0->getUserIndex2() | o1->getUserIndex2()) & kRoleDynamic) != 0;
  }
};

}  // namespace physics

struct PhysicsWorld::Bullet {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  physics::PairFilter filter;
  // Shapes a compound may still point at until its body is rebuilt in this sync.
  std::vector<std::unique_ptr<btCollisionShape>> retired;
};

}  // namespace zep
