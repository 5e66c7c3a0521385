/*
 * Poses one wheel model per frame from a ray cast and the contact's steering and speed, then
 * stamps a skid mark if the tyre slides. The ray sets the height; the contact's own ground hit
 * serves the marks alone.
 */
#include "game/driving/wheelnew.h"

#include "engine/app/app.h"
#include "engine/core/scene_object.h"
#include "engine/math/euler.h"
#include "engine/physics/physics_world.h"
#include "engine/scene_io/scene_loader.h"
#include "game/driving/skid_slip.h"

namespace game::driving {

ZEP_REGISTER(wheelnew, "wheelnew") {
  f.field("CorrespondingCollider", &wheelnew::CorrespondingCollider);
  f.field("SlipPrefab", &wheelnew::SlipPrefab);
  f.field("RotationValue", &wheelnew::RotationValue);
}

void wheelnew::update() {
  zep::WheelContact& col = *CorrespondingCollider;
  const glm::vec3 c = col.worldCenter();
  const glm::vec3 u = col.transform().up();

  zep::RaycastHit hit;
  // Suspension 0.2 and radius 0.4 make a ray of 0.6; a hit 0.5 down puts the wheel centre 0.1
  // below the contact's.
  if (world().system<zep::PhysicsWorld>().raycast(c, -u, col.suspensionDistance + col.radius, hit))
    transform().setPosition(hit.point + u * col.radius);
  else
    transform().setPosition(c - u * col.suspensionDistance);

  transform().setRotation(col.transform().rotation() *
                          zep::eulerToQuat({RotationValue, col.steerAngle, 0.0f}));
  // One rpm is 6 degrees per second, so 100 rpm over 0.02 s adds 12 degrees, shown next frame.
  RotationValue += col.rpm() * 6.0f * world().time().deltaTime();

  zep::WheelHit ground;
  col.getGroundHit(ground);
  if (std::abs(ground.sidewaysSlip) > kSkidSlip && !SlipPrefab.empty()) {
    if (!slipTemplate_) slipTemplate_ = zep::buildTemplate(world(), SlipPrefab);
    zep::SceneObject& mark = world().instantiate(*slipTemplate_);
    mark.transform().setPositionAndRotation(ground.point, glm::quat(1, 0, 0, 0));
  }
}

}  // namespace game::driving
