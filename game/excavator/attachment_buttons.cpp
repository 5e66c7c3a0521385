/*
 * Passes this component's enabling and disabling on to a list of buttons, so they appear and
 * vanish with it.
 */
#include "game/excavator/attachment_buttons.h"

#include "engine/core/scene_object.h"

namespace game::excavator {

ZEP_REGISTER(AttachmentButtons, "AttachmentButtons") {
  f.field("buttons", &AttachmentButtons::buttons);
}

void AttachmentButtons::onEnable() { show(true); }
void AttachmentButtons::onDisable() { show(false); }

void AttachmentButtons::show(bool shown) {
  // References that yield no object are skipped.
  for (const auto& button : buttons)
    if (zep::SceneObject* b = button.tryGet()) b->setActive(shown);
}

}  // namespace game::excavator
