/*
 * Advances a number each frame and passes it to the material of the renderer beside it.
 */
#include "game/utilities/set_scroll_speed.h"

#include "engine/app/app.h"
#include "engine/render/mesh_renderer.h"

namespace game::utilities {

ZEP_REGISTER(SetScrollSpeed, "SetScrollSpeed") {
  f.field("flipDirection", &SetScrollSpeed::flipDirection);
  f.field("speed", &SetScrollSpeed::speed);
  f.field("timer", &SetScrollSpeed::timer);
}

void SetScrollSpeed::update() {
  // With speed 2, a 0.5 s frame moves the timer by 1, or by -1 when flipped.
  timer += world().time().deltaTime() * (flipDirection ? -speed : speed);
  zep::MeshRenderer* renderer = object().getComponent<zep::MeshRenderer>();
  if (!renderer) throw zep::MissingReference();
  renderer->material().setFloat("_EnvTimer", timer);
}

}  // namespace game::utilities
