// yaziyaz ("yazı yaz": write text): the board-text form. It shows the stored board text
// "yazi" on the 3-D text board `pano` and lets the player type a new one of at most 13
// characters (counted as characters, not bytes) in a single-line field. "KAYDET" (save)
// refuses a text of 14 or more with a log line (the counter label already warns);
// otherwise it puts the text on the board, stores it and goes back to the entry screen of
// the chosen language. An empty stored text counts as none.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/render/text_mesh.h"
#include "game/menus/menu_look.h"

namespace game::menus {

class yaziyaz : public zep::Behaviour {
  ZEP_COMPONENT(yaziyaz)
 public:
  zep::Ref<zep::TextMesh> pano;       // "pano": board — shows the stored text
  std::string login = "Baba Yorgun";  // the text being edited

  void start() override;
  void onGui(zep::Gui& gui) override;

 private:
  std::string counter_;  // the label's text, rebuilt only when the length changes
  size_t counted_ = static_cast<size_t>(-1);
  MenuLook look_;
};

// The number of UTF-8 characters in a text (a byte that continues a character is not one).
size_t characterCount(std::string_view text);

}  // namespace game::menus
