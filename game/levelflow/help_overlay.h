// HelpOverlay: F1 shows and hides a box listing the keys a level is played with, in the
// room the level's controls leave free (as near the middle of the screen as there is room,
// covering none of them); it takes no touch and holds nothing, and a level's end hides it.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/rect.h"
#include "game/levelflow/key_help.h"
#include "game/menus/menu_look.h"

namespace game::levelflow {

class HelpOverlay : public zep::Behaviour {
  ZEP_COMPONENT(HelpOverlay)
 public:
  bool shown = false;
  zep::Rect box;  // where the last pass drew it (GUI pixels); empty when there was no room

  void start() override;
  void update() override;
  void onGui(zep::Gui& gui) override;

 private:
  menus::MenuLook look_;
  KeyHelpBox keys_;
  std::vector<zep::Rect> taken_;
};

}  // namespace game::levelflow
