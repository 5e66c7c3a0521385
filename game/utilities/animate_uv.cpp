/*
 * Scrolls two texture maps of one material by setting their offsets each frame from the world's
 * clock, through the renderer looked up at awake and again at start.
 */
#include "game/utilities/animate_uv.h"

#include "engine/app/app.h"

namespace game::utilities {

ZEP_REGISTER(animate_uv, "animate_uv") {
  f.field("river_speed", &animate_uv::river_speed);
  f.field("material_index", &animate_uv::material_index);
}

void animate_uv::awake() { myRenderer = object().getComponent<zep::MeshRenderer>(); }
void animate_uv::start() { myRenderer = object().getComponent<zep::MeshRenderer>(); }

void animate_uv::update() {
  auto& materials = myRenderer->materials;
  if (material_index < 0 || material_index >= static_cast<int>(materials.size())) return;
  const float t = static_cast<float>(world().time().time());
  zep::Material& m = materials[static_cast<size_t>(material_index)];
  // The offset comes from total time, not from added steps, so frame rate does not change the
  // speed: at t = 10 and river_speed 0.5 it is -2.5 here and -5 below.
  m.setTextureOffset("_MainTex", {0.0f, -0.5f * t * river_speed});
  m.setTextureOffset("_BumpMap", {0.0f, -t * river_speed});
}

}  // namespace game::utilities
