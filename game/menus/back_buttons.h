// Two back buttons on the screen element of their own object. ikincimenu ("ikinci menü":
// second menu) returns to the home scene "anasayfa" — by touch on Android and iOS, which
// also switches the banner-hiding object on, and elsewhere by a mouse click, which does
// not. anamenuyadon ("ana menüye dön": back to the main menu) returns to the level map
// "main_menu" the same way.
#pragma once

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace game::menus {

class ikincimenu : public zep::Behaviour {
  ZEP_COMPONENT(ikincimenu)
 public:
  zep::Ref<zep::SceneObject> banergizle;  // "banner gizle": the banner-hiding object
  void update() override;
};

class anamenuyadon : public zep::Behaviour {
  ZEP_COMPONENT(anamenuyadon)
 public:
  void update() override;
};

}  // namespace game::menus
