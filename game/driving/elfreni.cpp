/*
 * Polls every touch of the frame and reacts only to those beginning or ending on the picture,
 * switching `durum`, the texture and the lamp together so that the three agree.
 */
#include "game/driving/elfreni.h"

#include "engine/app/app.h"
#include "engine/core/scene_object.h"

namespace game::driving {

int elfreni::durum = 0;
ZEP_STATIC_NAMED("elfreni.durum", &elfreni::durum);

ZEP_REGISTER(elfreni, "elfreni") {
  f.field("elfrenion", &elfreni::elfrenion);
  f.field("elfrenioff", &elfreni::elfrenioff);
  f.field("far", &elfreni::far);
}

void elfreni::start() {
  // Static, so the value outlives the object; a newly started button resets it.
  durum = 0;
  element_.reset(object().getComponent<zep::UiImage>());
}

void elfreni::update() {
  for (const zep::Touch& touch : world().input().touches()) {
    const bool hit = element_->hitTest(touch.position);
    if (hit && touch.phase == zep::TouchPhase::Began) {
      durum = 1;
      element_->setTexture(elfrenion);
      far->setActive(true);
    } else if (hit && touch.phase == zep::TouchPhase::Ended) {
      durum = 0;
      element_->setTexture(elfrenioff);
      far->setActive(false);
    }
  }
}

}  // namespace game::driving
