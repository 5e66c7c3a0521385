// The home menu built from four touchable screen elements (anasayfa: home page): play (the
// banner-hiding object is switched on, then the level map loads), another game of the
// maker, the second developer account's page, and quit. Touches only, on Android and iOS:
// each touch that began this frame runs all four tests in order, so one touch can trigger
// several and two fingers can play and quit in the same frame. Elsewhere it does nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_image.h"

namespace game::menus::textured {

class anasayfa : public zep::Behaviour {
  ZEP_COMPONENT(anasayfa)
 public:
  zep::Ref<zep::UiImage> img_start;       // play
  zep::Ref<zep::UiImage> img_free;        // another game of the maker
  zep::Ref<zep::UiImage> img_more;        // the maker's store page
  zep::Ref<zep::UiImage> img_exit;        // quit
  zep::Ref<zep::SceneObject> banergizle;  // "banner gizle": the banner-hiding object

  void update() override;
};

}  // namespace game::menus::textured
