// Joint: ties the rigid body on this object to `connectedBody` (or to the world when that
// is empty) at `anchor`, a point in this object's local space. The connected side's anchor
// is wherever that point lies on it when the joint is made, so place the bodies first.
//   Ball   - the anchor points stay together; free to turn (trailer couplings).
//   Hinge  - the same, turning only about `axis` (this object's local space), optionally
//            between minAngle and maxAngle (degrees).
//   Fixed  - the two move as one.
//   Cone   - the anchor points stay together; the turn about `axis` (a trailer's fold,
//            with a vertical axis) is held within minAngle..maxAngle when useLimits is
//            set, and the axis tilts at most swingAngle degrees off the other body's
//            (the trailer's pitch and roll on uneven ground).
// The joined bodies do not collide with each other unless enableCollision is set.
#pragma once

#include <glm/vec3.hpp>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/physics/fresh.h"

class btTypedConstraint;

namespace zep {

class PhysicsWorld;
class RigidBody;

enum class JointKind { Ball, Hinge, Fixed, Cone };

class Joint : public Component {
  ZEP_COMPONENT(Joint)
 public:
  Ref<RigidBody> connectedBody;
  JointKind kind = JointKind::Ball;
  glm::vec3 anchor{0, 0, 0};
  glm::vec3 axis{1, 0, 0};
  bool useLimits = false;
  float minAngle = -45.0f;
  float maxAngle = 45.0f;
  float swingAngle = 30.0f;
  bool enableCollision = false;

  Joint() = default;
  Joint(const Joint&) = default;
  ~Joint() override;

  // Whether the constraint exists in the world now (both bodies present).
  bool isConnected() const { return state_.constraint != nullptr; }

  void onEnable() override;
  void onDisable() override;

  struct State {
    State();
    ~State();
    PhysicsWorld* world = nullptr;
    bool live = false;
    std::unique_ptr<btTypedConstraint> constraint;
    RigidBody* builtA = nullptr;
    RigidBody* builtB = nullptr;
    int serialA = -1, serialB = -1;
    JointKind builtKind = JointKind::Ball;
  };
  State& physicsState() { return state_; }

 private:
  Fresh<State> state_;
};

}  // namespace zep

ZEP_ENUM(zep::JointKind, "Ball", "Hinge", "Fixed", "Cone");
