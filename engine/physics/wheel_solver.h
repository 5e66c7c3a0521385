// The per-step work of a body's wheel contacts: ground probes, suspension, and the tyre
// forces, solved together for all wheels of the body so that they share the load instead
// of each correcting the whole body. Internal to engine/physics.
#pragma once

#include <vector>

// Declared only, so that the world's header (which holds a solver) shows no Bullet header.
class btTransform;

namespace zep {

class PhysicsWorld;
class RigidBody;
class WheelContact;

// One per physics world: it keeps the work buffer its steps share, so that a warm step
// allocates nothing and two worlds never share one.
class WheelSolver {
 public:
  WheelSolver();
  ~WheelSolver();
  WheelSolver(const WheelSolver&) = delete;
  WheelSolver& operator=(const WheelSolver&) = delete;

  // Before the Bullet step: pushes `body` with its wheels for one step of dt seconds.
  void step(PhysicsWorld& world, RigidBody& body, float dt);
  // After the step: where the wheel's suspension top now is, from its body's object pose.
  static void placeWheel(WheelContact& w, const btTransform& bodyObject);

 private:
  struct Work;
  std::vector<Work> work_;
};

}  // namespace zep
