/*
 * Toggles between two sets of scene objects on touch. degertik alone decides the direction of each
 * switch; the objects' active flags are never read, so its starting value has to match the scene.
 */
#include "game/cameras/camerakontrolondis.h"

#include "engine/app/app.h"

namespace game::cameras {

ZEP_REGISTER(camerakontrolondis, "camerakontrolondis") {
  f.field("anacamera", &camerakontrolondis::anacamera);
  f.field("oncamera", &camerakontrolondis::oncamera);
  f.field("surucu", &camerakontrolondis::surucu);
  f.field("kamyon", &camerakontrolondis::kamyon);
  f.field("degertik", &camerakontrolondis::degertik);
}

void camerakontrolondis::start() { element_.reset(object().getComponent<zep::UiImage>()); }

void camerakontrolondis::update() {
  const zep::Input& in = world().input();
  for (int i = 0; i < in.touchCount(); ++i) {
    const zep::Touch& touch = in.touch(i);
    if (touch.phase == zep::TouchPhase::Began && element_->hitTest(touch.position)) tik();
  }
}

void camerakontrolondis::tik() {
  // Both tests use the value from before the increment, so one call cannot take both branches: 0
  // becomes 1, while 1 passes through 2 and returns to 0.
  const int old = degertik;
  degertik = old + 1;
  if (old == 1) {
    anacamera->setActive(true);
    oncamera->setActive(false);
    surucu->setActive(true);
    if (kamyon) kamyon->setEnabled(true);
    degertik = 0;
  }
  if (old == 0) {
    anacamera->setActive(false);
    surucu->setActive(false);
    oncamera->setActive(true);
    if (kamyon) kamyon->setEnabled(false);
  }
}

}  // namespace game::cameras
