#include "game/driving/cab_wheel.h"

#include "engine/app/app.h"
#include "engine/core/scene_object.h"
#include "game/driving/mobile_car_controller.h"

namespace game::driving {

ZEP_REGISTER(CabWheel, "CabWheel") { f.field("carController", &CabWheel::carController); }

void CabWheel::update() {
  MobileCarController* car = carController.tryGet();
  if (!car) return;
  const zep::UiText* angleText = car->volante.tryGet();
  if (!angleText) return;
  const std::optional<float> angle = world().numberFormat().parseFloat(angleText->text());
  if (!angle) return;
  const glm::vec3 e = transform().localEulerAngles();
  // The on-screen wheel's angle grows turning counter-clockwise; seen from the driver's
  // seat along the column (+z), a counter-clockwise turn is a positive roll.
  transform().setLocalEulerAngles({e.x, e.y, *angle});
}

}  // namespace game::driving
