/*
 * Switches one layout object on and the other off by screen height: 350 pixels gives the small
 * one, 351 the large.
 */
#include "game/menus/telefonmenu.h"

#include "engine/app/app.h"

namespace game::menus {

ZEP_REGISTER(telefonmenu, "telefonmenu") {
  f.field("buyuk", &telefonmenu::buyuk);
  f.field("kucuk", &telefonmenu::kucuk);
}

void telefonmenu::start() {
  const bool large = world().input().screenHeight() > 350;
  buyuk->setActive(large);
  kucuk->setActive(!large);
}

}  // namespace game::menus
