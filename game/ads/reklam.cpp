#include "game/ads/reklam.h"

#include "engine/app/app.h"
#include "engine/ui/ui_image.h"

namespace game::ads {

ZEP_REGISTER(reklam, "reklam") {}

void reklam::update() {
  if (!app().device().isMobile()) return;
  auto* element = object().getComponent<zep::UiImage>();
  if (!element) throw zep::MissingReference();
  const zep::Input& in = app().input();
  for (int i = 0; i < in.touchCount(); ++i) {
    const zep::Touch& touch = in.touch(i);
    if (touch.phase == zep::TouchPhase::Began && element->hitTest(touch.position))
      app().device().openUrl(kStoreLink);
  }
}

}  // namespace game::ads
