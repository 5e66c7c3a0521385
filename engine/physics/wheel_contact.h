// WheelContact: a ray-cast wheel with suspension, on a child object of a rigid body (or on
// the body's own object). Each physics step it looks for the ground straight below its
// centre along the object's -y, pushes the body up with its spring and damper, turns motor
// and brake torque into wheel spin and road force, and grips sideways, sliding once the
// needed force is more than the tyre's friction gives. It is not a collider: the body's own
// colliders keep it off the ground if the suspension bottoms out.
//
// Geometry: `center` (object space) is the top of the suspension travel. The wheel's centre
// hangs up to `suspensionDistance` below it; the ground probe reaches
// suspensionDistance + radius. The probe ignores triggers and the wheel's own body.
//
// Conventions and units: torques in newton-metres (motor torque drives forward when
// positive), steerAngle in degrees about the object's up axis (positive steers right, +z
// towards +x), rpm in revolutions per minute (positive rolling forward), forces in newtons.
// Slips are sliding speeds in metres per second: forward slip is the tread speed minus the
// ground speed (positive when spinning, negative when locking), sideways slip is how fast
// the contact slides to the wheel's right. Friction curves take slips in the same unit.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/physics/fresh.h"

class btCollisionObject;

namespace zep {

class Collider;
class PhysicsWorld;
class RigidBody;

// Friction coefficient as a function of slip: full `extremumValue` up to `extremumSlip`,
// falling to `asymptoteValue` at `asymptoteSlip` and beyond; scaled by `stiffness`.
struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;
  float evaluate(float slip) const;
  static void describe(FieldList<WheelFrictionCurve>& f);
};

struct SuspensionSpring {
  float spring = 35000.0f;      // N per metre of compression
  float damper = 4500.0f;       // N per m/s of compression speed
  float targetPosition = 0.5f;  // 0..1 of the travel compressed before the spring pushes
  static void describe(FieldList<SuspensionSpring>& f);
};

struct WheelHit {
  glm::vec3 point{0};        // where the tyre meets the ground
  glm::vec3 normal{0};       // ground normal there
  glm::vec3 forwardDir{0};   // rolling direction along the ground
  glm::vec3 sidewaysDir{0};  // the wheel's right along the ground
  float force = 0;           // suspension force, N
  float forwardSlip = 0;
  float sidewaysSlip = 0;
  Ref<Collider> collider;  // the ground's; a handle, since a hit is kept from step to step
};

class WheelContact : public Component {
  ZEP_COMPONENT(WheelContact)
 public:
  glm::vec3 center{0, 0, 0};
  float radius = 0.5f;
  float mass = 20.0f;  // of the wheel, for its spin inertia (a disc: mass * radius^2 / 2)
  float suspensionDistance = 0.3f;
  float forceAppPointDistance = 0.0f;  // tyre forces act this far above the contact point
  float wheelDampingRate = 0.25f;      // N*m of spin resistance per rad/s
  SuspensionSpring suspensionSpring;
  WheelFrictionCurve forwardFriction;
  WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

  // Inputs, read every physics step.
  float motorTorque = 0;
  float brakeTorque = 0;  // always opposes the spin; holds the wheel still at rest
  float steerAngle = 0;

  WheelContact() = default;
  WheelContact(const WheelContact&) = default;
  ~WheelContact() override;

  float rpm() const { return state_.omega * 9.5492966f; }
  bool isGrounded() const { return state_.grounded; }
  // The ground contact of the last step; false (and zero slips) when touching nothing.
  bool getGroundHit(WheelHit& hit) const;
  // Where the wheel's model belongs: its centre on the suspension, turned by steering and
  // spin. Up to date after each physics step.
  void getWorldPose(glm::vec3& position, glm::quat& rotation) const;
  // The top of the suspension travel in the world (the contact's centre).
  glm::vec3 worldCenter() const;
  RigidBody* attachedRigidbody() const;
  // Speed of the ground under the tyre along its rolling direction, m/s (0 in the air).
  float groundSpeed() const { return state_.groundSpeed; }

  void onEnable() override;
  void onDisable() override;

  struct State {
    PhysicsWorld* world = nullptr;
    bool live = false;
    RigidBody* body = nullptr;
    std::uint64_t poseStamp = ~0ull;
    glm::vec3 relPosition{0, 0, 0};  // suspension top relative to the body's object
    glm::quat relRotation{1, 0, 0, 0};
    float omega = 0;      // spin, rad/s
    float spinAngle = 0;  // radians, kept in [0, 2*pi)
    float travel = 0;     // wheel centre below the top of travel, m
    float compression = 0;
    float groundSpeed = 0;
    bool grounded = false;
    WheelHit hit;
    const btCollisionObject* groundObject = nullptr;
    glm::vec3 worldTop{0, 0, 0};
    glm::quat worldRotation{1, 0, 0, 0};  // the wheel's frame with steering, without spin
  };
  State& physicsState() { return state_; }
  const State& physicsState() const { return state_; }

 private:
  Fresh<State> state_;
};

}  // namespace zep
