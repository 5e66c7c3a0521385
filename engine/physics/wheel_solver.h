// The per-step work of a body's wheel contacts: ground probes, suspension, and the tyre
// forces, solved together for all wheels of the body so that they share the load instead
// of each correcting the whole body. Internal to engine/physics.
#pragma once

#include <LinearMath/btTransform.h>

namespace zep {

class PhysicsWorld;
class RigidBody;
class WheelContact;

class WheelSolver {
 public:
  // Before the Bullet step: pushes `body` with its wheels for one step of dt seconds.
  static void step(PhysicsWorld& world, RigidBody& body, float dt);
  // After the step: where the wheel's suspension top now is, from its body's object pose.
  static void placeWheel(WheelContact& w, const btTransform& bodyObject);
};

}  // namespace zep
