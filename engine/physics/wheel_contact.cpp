/*
 * Holds the wheel's tunable fields, the friction curve and the queries the game makes about a
 * wheel; the forces themselves come from WheelSolver. Enabling hands the wheel to PhysicsWorld,
 * and disabling or destroying it takes it out again. In between, the solver writes state_ on each
 * step and the queries read it back. Pose queries fall back to the scene transform until the
 * solver has placed the wheel.
 */
#include "engine/physics/wheel_contact.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace zep {

void WheelFrictionCurve::describe(FieldList<WheelFrictionCurve>& f) {
  f.field("extremumSlip", &WheelFrictionCurve::extremumSlip);
  f.field("extremumValue", &WheelFrictionCurve::extremumValue);
  f.field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip);
  f.field("asymptoteValue", &WheelFrictionCurve::asymptoteValue);
  f.field("stiffness", &WheelFrictionCurve::stiffness);
}

// With the default curve a slip of 0.6 lies halfway between 0.4 and 0.8, so it gives 1.0 - 0.5 *
// 0.2 / 0.4 = 0.75. The sign of the slip does not matter.
float WheelFrictionCurve::evaluate(float slip) const {
  const float s = std::abs(slip);
  float mu;
  // A curve whose asymptote does not lie beyond its extremum becomes a plain step, which also
  // keeps the division below from dividing by zero.
  if (s <= extremumSlip || asymptoteSlip <= extremumSlip)
    mu = s <= extremumSlip ? extremumValue : asymptoteValue;
  else if (s >= asymptoteSlip)
    mu = asymptoteValue;
  else
    mu = extremumValue +
         (asymptoteValue - extremumValue) * (s - extremumSlip) / (asymptoteSlip - extremumSlip);
  return std::max(0.0f, mu * stiffness);
}

void SuspensionSpring::describe(FieldList<SuspensionSpring>& f) {
  f.field("spring", &SuspensionSpring::spring);
  f.field("damper", &SuspensionSpring::damper);
  f.field("targetPosition", &SuspensionSpring::targetPosition);
}

ZEP_REGISTER(WheelContact, "WheelContact") {
  f.field("center", &WheelContact::center);
  f.field("radius", &WheelContact::radius).length();
  f.field("mass", &WheelContact::mass).atLeast(0);
  f.field("suspensionDistance", &WheelContact::suspensionDistance);
  f.field("forceAppPointDistance", &WheelContact::forceAppPointDistance);
  f.field("wheelDampingRate", &WheelContact::wheelDampingRate);
  f.field("suspensionSpring", &WheelContact::suspensionSpring);
  f.field("forwardFriction", &WheelContact::forwardFriction);
  f.field("sidewaysFriction", &WheelContact::sidewaysFriction);
}

WheelContact::~WheelContact() {
  if (state_.live && state_.world) state_.world->remove(*this);
}

void WheelContact::onEnable() { world().system<PhysicsWorld>().add(*this); }

void WheelContact::onDisable() {
  if (state_.live && state_.world) state_.world->remove(*this);
}

bool WheelContact::getGroundHit(WheelHit& hit) const {
  if (!state_.live || !state_.grounded) {
    // Cleared so that a caller who ignores the result reads zeros, not an earlier contact.
    hit = WheelHit{};
    return false;
  }
  hit = state_.hit;
  return true;
}

RigidBody* WheelContact::attachedRigidbody() const {
  if (!state_.live) return nullptr;
  state_.world->resolveTopology();
  return state_.body;
}

glm::vec3 WheelContact::worldCenter() const {
  // poseStamp stays at ~0 until the solver first works out the wheel's pose on its body; before
  // that worldTop holds nothing useful.
  if (state_.live && state_.body && state_.poseStamp != ~0ull) return state_.worldTop;
  return transform().transformPoint(center);
}

void WheelContact::getWorldPose(glm::vec3& position, glm::quat& rotation) const {
  glm::vec3 top;
  glm::quat frame;
  if (state_.live && state_.body && state_.poseStamp != ~0ull) {
    top = state_.worldTop;
    frame = state_.worldRotation;
  } else {
    // Not simulated yet: hang fully out below where the scene put it.
    top = transform().transformPoint(center);
    frame = transform().rotation() * glm::angleAxis(glm::radians(steerAngle), glm::vec3(0, 1, 0));
  }
  const float travel =
      state_.live && state_.body ? state_.travel : std::max(0.0f, suspensionDistance);
  position = top - (frame * glm::vec3(0, 1, 0)) * travel;
  // Spin is multiplied on the right, so it turns about the axle after steering has swung that axle
  // round.
  rotation = glm::normalize(frame * glm::angleAxis(state_.spinAngle, glm::vec3(1, 0, 0)));
}

}  // namespace zep
