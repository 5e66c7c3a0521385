/*
 * Turns a camera towards its target in place, with the direction worked out afresh each frame from
 * both positions.
 */
#include "game/cameras/smooth_look_at.h"

#include "engine/app/app.h"
#include "engine/math/look_at.h"
#include "game/cameras/orbit_math.h"
#include "game/cameras/pointer_orbit.h"

namespace game::cameras {

ZEP_REGISTER(SmoothLookAtmy, "SmoothLookAtmy") {
  f.field("target", &SmoothLookAtmy::target);
  f.field("damping", &SmoothLookAtmy::damping);
  f.field("smooth", &SmoothLookAtmy::smooth);
}

void SmoothLookAtmy::start() { lockBodyRotation(object()); }

void SmoothLookAtmy::lateUpdate() {
  if (!target) return;
  zep::Transform& self = transform();
  const glm::vec3 aim = target->transform().position();
  if (smooth) {
    const glm::quat wanted = zep::lookRotation(aim - self.position());
    // The step is a share of the angle left: 6 * 0.02 s = 0.12 of it, so the turn slows as it
    // closes in.
    self.setRotation(zep::slerp(self.rotation(), wanted, world().time().deltaTime() * damping));
  } else {
    self.lookAt(aim);
  }
}

}  // namespace game::cameras
