/*
 * On mobile devices, checks the frame's touches against this object's own element and opens the
 * store link once per hit.
 */
#include "game/ads/reklam.h"

#include "engine/app/app.h"
#include "game/menus/touch_hits.h"

namespace game::ads {

ZEP_REGISTER(reklam, "reklam") {}

void reklam::update() {
  if (!world().device().isMobile()) return;
  menus::forEachTouchHit(world().input(), menus::ownElement(*this),
                         [&] { world().device().openUrl(kStoreLink); });
}

}  // namespace game::ads
