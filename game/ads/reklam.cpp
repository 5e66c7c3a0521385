/*
 * Hit-tests the frame's touches against the element on its own object, after leaving early on
 * devices that are not mobile.
 */
#include "game/ads/reklam.h"

#include "engine/app/app.h"
#include "game/menus/touch_hits.h"

namespace game::ads {

ZEP_REGISTER(reklam, "reklam") {}

void reklam::update() {
  if (!app().device().isMobile()) return;
  menus::forEachTouchHit(app().input(), menus::ownElement(*this),
                         [&] { app().device().openUrl(kStoreLink); });
}

}  // namespace game::ads
