// animate_uv: scrolls the textures of one material of its object (flowing water). Every
// frame, with t the seconds since the app started, material `material_index` gets the
// offset (0, −0.5 t river_speed) on its main texture "_MainTex" and (0, −t river_speed) on
// its normal map "_BumpMap": the normal map runs at twice the speed, both along −v.
// A material_index outside the renderer's materials leaves everything as it is.
#pragma once

#include "engine/core/component.h"
#include "engine/render/mesh_renderer.h"

namespace game::utilities {

class animate_uv : public zep::Behaviour {
  ZEP_COMPONENT(animate_uv)
 public:
  float river_speed = 0.5f;
  int material_index = 0;
  zep::Ref<zep::MeshRenderer> myRenderer;  // the object's renderer, found at awake and start

  void awake() override;
  void start() override;
  void update() override;
};

}  // namespace game::utilities
