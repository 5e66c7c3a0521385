// The buttons of the language screens and the way back to the entry screen, on the screen
// element of their own object (touches on Android and iOS, a mouse click elsewhere).
// dilsec ("dil seç": choose language) stores its language in the preference "dil" and
// loads its scene; girisedon ("girişe dön": back to the entry) loads the entry screen of
// the chosen language.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace game::menus {

class dilsec : public zep::Behaviour {
  ZEP_COMPONENT(dilsec)
 public:
  std::string dil = "eng";         // the language code to store
  std::string sahne = "anasayfa";  // "sahne": scene — where to go next
  void update() override;
};

class girisedon : public zep::Behaviour {
  ZEP_COMPONENT(girisedon)
 public:
  void update() override;
};

}  // namespace game::menus
