// camerakontrolondis ("camera control front/back"): the level's camera button, on a
// screen-space element. Each touch that begins on the element switches between the main
// view (main camera and driver shown) and the front view (front camera shown, driver and
// vehicle body hidden); two new touches in one frame switch twice. The scene starts in the
// main view: anacamera and surucu active, oncamera inactive.
#pragma once

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui_image.h"

namespace game::cameras {

class camerakontrolondis : public zep::Behaviour {
  ZEP_COMPONENT(camerakontrolondis)
 public:
  zep::Ref<zep::SceneObject> anacamera;  // "ana kamera": the main camera object
  zep::Ref<zep::SceneObject> oncamera;   // "ön kamera": the front camera object
  zep::Ref<zep::SceneObject> surucu;     // "sürücü": the driver figure
  zep::Ref<zep::MeshRenderer> kamyon;    // "kamyon": truck body drawing; may be absent
  int degertik = 0;                      // "değer tık": 0 main view shown, 1 front view

  void start() override;
  void update() override;

 private:
  void tik();
  zep::Ref<zep::UiImage> element_;  // the element on this button's object
};

}  // namespace game::cameras
