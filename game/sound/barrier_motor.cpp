#include "game/sound/barrier_motor.h"

#include <cmath>

namespace game::sound {

ZEP_REGISTER(BarrierMotor, "BarrierMotor") {
  f.field("arm", &BarrierMotor::arm);
  f.field("motorSound", &BarrierMotor::motorSound);
}

void BarrierMotor::update() {
  const glm::quat now = arm->transform().localRotation();
  // A turn of more than about a twentieth of a degree since the last frame is movement.
  const bool moving = seen_ && std::abs(glm::dot(now, last_)) < 0.9999999f;
  last_ = now;
  seen_ = true;
  zep::AudioSource& motor = *motorSound;
  if (moving && !motor.isPlaying())
    motor.play();
  else if (!moving && motor.isPlaying())
    motor.stop();
}

}  // namespace game::sound
