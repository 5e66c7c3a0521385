// HelpOverlay: F1 shows and hides a box listing the keys a level is played with, over the
// middle of the screen; it takes no touch and holds nothing, and a level's end hides it.
#pragma once

#include "engine/core/component.h"
#include "engine/math/rect.h"
#include "game/menus/menu_look.h"

namespace game::levelflow {

class HelpOverlay : public zep::Behaviour {
  ZEP_COMPONENT(HelpOverlay)
 public:
  bool shown = false;
  zep::Rect box;  // where the last pass drew it (GUI pixels)

  void start() override;
  void update() override;
  void onGui(zep::Gui& gui) override;

 private:
  menus::MenuLook look_;
  zep::GuiStyle panel_, text_;
};

}  // namespace game::levelflow
