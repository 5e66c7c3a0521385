// DetectTouchMovement: two-finger pinch and turn gestures of the current frame. A reader
// (the touch-driven camera) calls Calculate once per frame and then reads the four
// statics; they are 0 unless exactly two fingers are down and at least one of them moved.
// Units: screen pixels and degrees.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/component.h"

namespace zep {
class Input;
}

namespace game::driving {

class DetectTouchMovement : public zep::Behaviour {
  ZEP_COMPONENT(DetectTouchMovement)
 public:
  static constexpr float pinchTurnRatio = 1.5707963705062866f;  // π/2 in single precision
  static constexpr float minTurnAngle = 0.0f;
  static constexpr float pinchRatio = 1.0f;
  static constexpr float minPinchDistance = 0.0f;

  // Change of turnAngle since the previous frame, in (-180, 180] × pinchTurnRatio.
  static float turnAngleDelta;
  // Direction from the first finger to the second, counter-clockwise from +x, [0, 360).
  static float turnAngle;
  // Change of pinchDistance since the previous frame (positive: fingers moved apart).
  static float pinchDistanceDelta;
  // Distance between the two fingers.
  static float pinchDistance;

  // Recomputes the four statics from the touches of the App's current frame.
  static void Calculate(const zep::Input& input);

 private:
  // Counter-clockwise direction of q - p from the +x axis, in [0, 360).
  static float Angle(glm::vec2 p, glm::vec2 q);
};

}  // namespace game::driving
