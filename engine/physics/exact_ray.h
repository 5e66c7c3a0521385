// Ray queries on the Bullet world with exact boxes. Bullet casts a ray against a box with
// its general convex cast, an iteration that stops a few millimetres off the surface and
// costs more than the wheel probes and camera rays can afford every step; here boxes, on
// their own or as parts of a compound, are hit by a direct slab test. Other shapes
// (spheres, capsules, meshes) still go to Bullet. Internal to engine/physics.
//
// A ray that starts inside a box does not hit that box (a camera or probe inside a volume
// looks out of it).
#pragma once

#include <btBulletCollisionCommon.h>

namespace zep::physics {

// As btCollisionWorld::rayTest: every object whose broadphase proxy the callback accepts is
// tested; the callback receives the hits (with the compound child index as the triangle
// index of its shape info, as Bullet gives it).
void castRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& callback);

}  // namespace zep::physics
