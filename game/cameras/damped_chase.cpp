/*
 * Damps heading and height separately, then derives the position from both; the camera's own pose
 * is the only state carried from frame to frame.
 */
#include "game/cameras/damped_chase.h"

#include "engine/app/app.h"
#include "game/cameras/orbit_math.h"

namespace game::cameras {

ZEP_REGISTER(SmoothFollow3, "SmoothFollow3") { SmoothFollow3::describeFields(f); }
ZEP_REGISTER(SmoothFollowmy, "SmoothFollowmy") { SmoothFollowmy::describeFields(f); }

void DampedChase::lateUpdate() {
  if (!target) return;
  const float dt = world().time().deltaTime();
  zep::Transform& self = transform();
  const glm::vec3 aim = target->transform().position();

  const float wantedAngle = target->transform().eulerAngles().y;
  const float wantedHeight = aim.y + height;
  const float currentAngle =
      zep::lerpAngle(self.eulerAngles().y, wantedAngle, rotationDamping * dt);
  const float currentHeight = zep::lerp(self.position().y, wantedHeight, heightDamping * dt);

  // This point lies level with the target, so its y is replaced by the damped height: heading 0,
  // distance 10 and aim (0, 1, 0) give (0, 1, -10) first.
  glm::vec3 position = aim - pitchYaw(0, currentAngle) * glm::vec3(0, 0, 1) * distance;
  position.y = currentHeight;
  self.setPosition(position);
  self.lookAt(aim);
}

}  // namespace game::cameras
