/*
 * Both callbacks pass the new state to the followers through setActive, which does nothing for one
 * already in that state.
 */
#include "engine/core/switch_together.h"

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"

namespace zep {

ZEP_REGISTER(SwitchTogether, "SwitchTogether") { f.field("followers", &SwitchTogether::followers); }

void SwitchTogether::onEnable() { setFollowers(true); }
void SwitchTogether::onDisable() { setFollowers(false); }

void SwitchTogether::setFollowers(bool active) {
  for (const auto& f : followers)
    if (SceneObject* o = f.tryGet(); o && !o->destroyed()) o->setActive(active);
}

}  // namespace zep
