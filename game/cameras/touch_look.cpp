/*
 * Turns an object by the first finger's drag, adding the steps to its local Euler angles and
 * leaving roll alone.
 */
#include "game/cameras/touch_look.h"

#include "engine/app/app.h"

namespace game::cameras {

ZEP_REGISTER(TouchLook, "TouchLook") { TouchLook::describeFields(f); }
ZEP_REGISTER(touchlook, "touchlook") { touchlook::describeFields(f); }

void FingerLook::update() {
  const zep::Input& in = world().input();
  if (in.touchCount() < 1 || in.touch(0).phase != zep::TouchPhase::Moved) return;
  const glm::vec2 d = in.touch(0).deltaPosition;
  const float dt = world().time().deltaTime();
  float yawStep = d.x * sensitivityX * dt;
  // By default a 10 pixel drag right in a 0.02 s frame gives 10 * 5 * 0.02 = 1, negated to -1
  // degree of yaw.
  if (!invertX) yawStep = -yawStep;
  float pitchStep = d.y * sensitivityY * dt;
  if (!invertY) pitchStep = -pitchStep;
  const glm::vec3 e = transform().localEulerAngles();
  transform().setLocalEulerAngles({e.x + pitchStep, e.y + yawStep, e.z});
}

}  // namespace game::cameras
