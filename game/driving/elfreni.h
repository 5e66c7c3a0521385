// elfreni ("handbrake"): the pressed look of the handbrake button. A touch that begins on
// the button's picture shows `elfrenion` and makes `far` ("lamp") active; a touch that ends
// on it shows `elfrenioff` and hides `far`. The handbrake input itself comes from the
// driving input's own button; `durum` is only the look's state.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/texture.h"
#include "engine/ui/ui_image.h"

namespace game::driving {

class elfreni : public zep::Behaviour {
  ZEP_COMPONENT(elfreni)
 public:
  zep::Texture elfrenion;   // "handbrake on"
  zep::Texture elfrenioff;  // "handbrake off"
  zep::Ref<zep::SceneObject> far;
  static int durum;  // "state": 1 while the button is held, 0 otherwise

  void start() override;
  void update() override;

 private:
  zep::Ref<zep::UiImage> element_;  // the picture on this object
};

}  // namespace game::driving
