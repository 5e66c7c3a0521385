/*
 * Switches its own object off in awake when the device reports itself as mobile.
 */
#include "game/excavator/desktop_only.h"

#include "engine/app/app.h"
#include "engine/core/scene_object.h"

namespace game::excavator {

ZEP_REGISTER(DesktopOnly, "DesktopOnly") {}

void DesktopOnly::awake() {
  if (world().device().isMobile()) object().setActive(false);
}

}  // namespace game::excavator
