// telefonmenu ("telefon menü": phone menu): picks the large layout on screens more than
// 350 pixels high and the small one otherwise, once, when it starts.
#pragma once

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace game::menus {

class telefonmenu : public zep::Behaviour {
  ZEP_COMPONENT(telefonmenu)
 public:
  zep::Ref<zep::SceneObject> buyuk;  // "büyük": the large layout
  zep::Ref<zep::SceneObject> kucuk;  // "küçük": the small layout
  void start() override;
};

}  // namespace game::menus
