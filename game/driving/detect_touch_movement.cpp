/*
 * Derives pinch and turn values for one frame from two touches and leaves them in statics shared
 * by the whole program. Calculate rebuilds the previous finger positions from the touch deltas, so
 * it keeps no history between calls, and uses Angle for both the old and the new direction.
 */
#include "game/driving/detect_touch_movement.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/input/input.h"

namespace game::driving {

ZEP_REGISTER(DetectTouchMovement, "DetectTouchMovement") {}

float DetectTouchMovement::turnAngleDelta = 0;
float DetectTouchMovement::turnAngle = 0;
float DetectTouchMovement::pinchDistanceDelta = 0;
float DetectTouchMovement::pinchDistance = 0;

ZEP_STATIC_NAMED("DetectTouchMovement.turnAngleDelta", &DetectTouchMovement::turnAngleDelta);
ZEP_STATIC_NAMED("DetectTouchMovement.turnAngle", &DetectTouchMovement::turnAngle);
ZEP_STATIC_NAMED("DetectTouchMovement.pinchDistanceDelta",
                 &DetectTouchMovement::pinchDistanceDelta);
ZEP_STATIC_NAMED("DetectTouchMovement.pinchDistance", &DetectTouchMovement::pinchDistance);

namespace {

constexpr float kRadToDeg = 57.29578f;

// Unsigned angle between two vectors in degrees, 0 when either has no length.
float unsignedAngle(glm::vec2 a, glm::vec2 b) {
  const float denominator = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  // Two fingers on the same point give a zero vector; returning here avoids dividing by zero.
  if (denominator < 1e-15f) return 0.0f;
  float c = glm::dot(a, b) / denominator;
  // Rounding can push the cosine slightly past 1, where acos would return NaN.
  c = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c);
  return std::acos(c) * kRadToDeg;
}

}  // namespace

float DetectTouchMovement::Angle(glm::vec2 p, glm::vec2 q) {
  const glm::vec2 d = q - p;
  const glm::vec2 right(1.0f, 0.0f);
  const float angle = unsignedAngle(d, right);
  // cross.z equals -d.y, so it is positive when q lies below p. For d = (0, -1) the unsigned angle
  // is 90 and the result 270.
  const glm::vec3 cross = glm::cross(glm::vec3(d, 0.0f), glm::vec3(right, 0.0f));
  return cross.z > 0.0f ? 360.0f - angle : angle;
}

void DetectTouchMovement::Calculate(const zep::Input& input) {
  // Cleared first, so the early returns below leave zeros and not the last gesture.
  turnAngleDelta = turnAngle = pinchDistanceDelta = pinchDistance = 0;
  if (input.touchCount() != 2) return;
  const zep::Touch& a = input.touch(0);
  const zep::Touch& b = input.touch(1);
  if (a.phase != zep::TouchPhase::Moved && b.phase != zep::TouchPhase::Moved) return;

  const glm::vec2 previousA = a.position - a.deltaPosition;
  const glm::vec2 previousB = b.position - b.deltaPosition;

  pinchDistance = glm::distance(a.position, b.position);
  pinchDistanceDelta = pinchDistance - glm::distance(previousA, previousB);
  // With a threshold of 0, an unchanged distance also zeroes pinchDistance, even with both fingers
  // down.
  if (std::fabs(pinchDistanceDelta) > minPinchDistance) {
    pinchDistanceDelta *= pinchRatio;
  } else {
    pinchDistance = pinchDistanceDelta = 0;
  }

  turnAngle = Angle(a.position, b.position);
  // Both directions lie in [0, 360), so one correction brings the difference into
  // (-180, 180]: a turn across the 0/360 direction reads as the small turn it is.
  turnAngleDelta = turnAngle - Angle(previousA, previousB);
  // From 350 to 10 degrees the raw difference is -340, corrected to 20.
  if (turnAngleDelta > 180.0f)
    turnAngleDelta -= 360.0f;
  else if (turnAngleDelta <= -180.0f)
    turnAngleDelta += 360.0f;
  // Scaling follows the wrap, so 20 degrees is reported as about 31.4.
  if (std::fabs(turnAngleDelta) > minTurnAngle) {
    turnAngleDelta *= pinchTurnRatio;
  } else {
    turnAngle = turnAngleDelta = 0;
  }
}

}  // namespace game::driving
