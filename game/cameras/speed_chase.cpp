#include "game/cameras/speed_chase.h"

#include "engine/app/app.h"
#include "game/cameras/orbit_math.h"

namespace game::cameras {

ZEP_REGISTER(SmoothFollow2, "SmoothFollow2") { SmoothFollow2::describeFields(f); }
ZEP_REGISTER(smootfolowcamera, "smootfolowcamera") { smootfolowcamera::describeFields(f); }

// The aim offset is taken once, so later changes to lookAtHeight have no effect on it.
void SpeedChase::start() { lookAtVector = {0, lookAtHeight, 0}; }

void SpeedChase::lateUpdate() {
  const float dt = world().time().deltaTime();
  zep::Transform& self = transform();
  const zep::Transform& aim = target->transform();
  const glm::vec3 aimAt = aim.position();
  // Read before anything moves: without its body the step stops here (the reference logs
  // itself) and leaves the springs as they were.
  const float speed = parentRigidbody->speed();

  wantedHeight = aimAt.y + height;
  currentHeight = self.position().y;
  wantedRotationAngle = aim.eulerAngles().y;
  currentRotationAngle = self.eulerAngles().y;
  currentRotationAngle =
      springAngle(currentRotationAngle, wantedRotationAngle, yVelocity, rotationSnapTime, dt);
  currentHeight = zep::lerp(currentHeight, wantedHeight, heightDamping * dt);
  wantedPosition = {aimAt.x, currentHeight, aimAt.z};
  // The distance goes through the heading's spring too, wrap-around included.
  usedDistance = springAngle(usedDistance, distance + speed * distanceMultiplier, zVelocity,
                             distanceSnapTime, dt);
  wantedPosition += pitchYaw(0, currentRotationAngle) * glm::vec3(0, 0, -usedDistance);
  self.setPosition(wantedPosition);
  self.lookAt(aimAt + lookAtVector);
}

}  // namespace game::cameras
