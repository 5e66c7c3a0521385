// The home menu drawn with immediate-mode buttons (anasayfa: home page): a column of four
// captioned buttons on the right, with the width taken from the screen height — play (the
// level map), the game's own store page, the maker's developer page, and quit. Captions are
// fields; all are English (hangidil is "eng" at construction and again at start). Where the
// column would run off the right edge (portrait) it narrows to stay on the screen
// (button_column.h).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "game/menus/menu_look.h"

namespace game::menus::immediate {

class anasayfa : public zep::Behaviour {
  ZEP_COMPONENT(anasayfa)
 public:
  std::string oyna;              // "oyna": play — caption of the play button
  std::string dil;               // caption of the title button (the game's title)
  std::string more;              // caption of the more-games button
  std::string cikis;             // "çıkış": exit — caption of the exit button
  std::string hangidil = "eng";  // "hangi dil": which language

  void start() override;
  void onGui(zep::Gui& gui) override;

 private:
  MenuLook look_;
};

}  // namespace game::menus::immediate
