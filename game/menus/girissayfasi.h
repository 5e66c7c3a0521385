// girissayfasi ("giriş sayfası": entry page): one button of the entry screen, on the
// screen element of its own object. Its kind says what a press does: play (the level map),
// settings (the language screen of the chosen language), the maker's publisher page in the
// phone store, or the board-text form. Play and settings first show the loading picture
// in place of the screen (calis), and leave once a frame with it has been drawn. Touches on every
// platform but the editor on Windows, which uses the mouse; each touch that began on the button is
// one press.
#pragma once

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_image.h"

namespace game::menus {

// What an entry button does: "oyna" play, "ayar" settings, "market" the store, "arka"
// (back side) the board-text form.
enum class Botonn { oyna = 0, ayar = 1, market = 2, arka = 3 };

class girissayfasi : public zep::Behaviour {
  ZEP_COMPONENT(girissayfasi)
 public:
  Botonn tipoBotonn = Botonn::oyna;
  zep::Ref<zep::SceneObject> kamyon;  // "kamyon": the truck shown on the screen
  zep::Ref<zep::SceneObject> menu;    // the screen's menu group
  zep::Ref<zep::UiImage> yuklen;      // "yüklen(iyor)": the loading picture

  void update() override;
  // "çalış": work — hides the truck and the menu and shows the loading picture.
  void calis();

 private:
  void press();
};

}  // namespace game::menus

ZEP_ENUM(game::menus::Botonn, "oyna", "ayar", "market", "arka");
