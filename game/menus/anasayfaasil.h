// anasayfaasil ("ana sayfa asıl": the main home page): immediate-mode home buttons with
// fixed captions — play, another game's store page, the publisher's search in the store,
// quit — and a pulsing icon in the top-left corner that opens this game's store page. The
// icon grows by 0.4 pixels a frame for 35 frames, holds a frame, shrinks for 35, holds a
// frame: a period of 72 frames between W / 6.5 and W / 6.5 + 14 pixels. On a screen
// narrower than the column was laid out for (portrait) the buttons narrow so they stay on
// it (button_column.h).
#pragma once

#include "engine/core/component.h"
#include "engine/core/texture.h"
#include "game/menus/menu_look.h"

namespace game::menus {

class anasayfaasil : public zep::Behaviour {
  ZEP_COMPONENT(anasayfaasil)
 public:
  zep::Texture iconn;  // the icon's picture
  float genislik = 0;  // "genişlik": width — the icon's side, pixels
  bool durum = true;   // "durum": state — true while the icon grows
  int say = 0;         // "say": count — pulse step, 0 to 35

  void start() override;
  void update() override;
  void onGui(zep::Gui& gui) override;

 private:
  MenuLook look_;
};

}  // namespace game::menus
