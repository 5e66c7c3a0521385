// sonrakimenu ("sonraki menü": next menu): the level map's page switch, a button on a
// screen-space element. Each press swaps which of the two panels is shown and shows the
// matching picture on the button; the first press goes to the second panel.
#pragma once

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/texture.h"
#include "engine/ui/ui_image.h"

namespace game::levelflow {

class sonrakimenu : public zep::Behaviour {
  ZEP_COMPONENT(sonrakimenu)
 public:
  zep::Ref<zep::SceneObject> sekme1;  // "sekme": tab — the first panel
  zep::Ref<zep::SceneObject> sekme2;  // the second panel
  int sayi = 0;                       // "sayı": presses so far
  zep::Texture resim1;                // "resim": picture — while the first panel is shown
  zep::Texture resim2;                // while the second panel is shown

  void start() override;
  void update() override;

 private:
  void press();
  zep::UiImage& element();
};

}  // namespace game::levelflow
