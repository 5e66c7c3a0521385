/*
 * Applies two-finger gestures to the object's transform, rotation first and then a shift.
 */
#include "game/cameras/touch_camera.h"

#include <cmath>

#include "engine/app/app.h"
#include "game/cameras/orbit_math.h"
#include "game/driving/detect_touch_movement.h"

namespace game::cameras {

ZEP_REGISTER(TouchCamera, "TouchCamera") {}

void TouchCamera::lateUpdate() {
  using game::driving::DetectTouchMovement;
  zep::Transform& self = transform();
  glm::quat q = self.rotation();
  // Calculate has to run first, as it updates the static deltas read below.
  DetectTouchMovement::Calculate(world().input());
  float pinch = DetectTouchMovement::pinchDistanceDelta;
  if (std::isnan(pinch)) pinch = 0;
  const float turn = DetectTouchMovement::turnAngleDelta;
  // NaN != 0 is true, so the isnan test is needed to keep NaN out of the rotation.
  if (!std::isnan(turn) && turn != 0) q = q * zep::eulerToQuat({0, 0, -turn});
  self.setRotation(q);
  self.translate({0, 0, pinch}, zep::Space::World);
}

}  // namespace game::cameras
