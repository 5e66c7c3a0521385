// MuteButton: the sound switch of the pause screen. While the pause screen is open it shows
// one GUI button beside the pause screen's own column, reading "Sound: On" or "Sound: Off";
// a press mutes or unmutes every sound and keeps the choice in the preference store for
// the next runs. The level's controls stay on screen under the pause screen and still take
// touches, so the switch stands where it covers none of them (the pause screen places it
// first of its settings, by place()).
#pragma once

#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/rect.h"
#include "game/levelflow/pausemenu.h"
#include "game/menus/menu_look.h"

namespace game::sound {

class MuteButton : public zep::Behaviour {
  ZEP_COMPONENT(MuteButton)
 public:
  zep::Ref<levelflow::pausemenu> pauseMenu;

  void start() override;
  void onGui(zep::Gui& gui) override;

  // Where a setting's button beside the pause screen's column stands on a screen of this
  // size (GUI pixels, from the top left) with the controls at `taken` (also GUI pixels):
  // right of the column, level with its first button, if that is free, else the first
  // free place further down, then the same left of the column, then both again at a
  // smaller height.
  static zep::Rect place(int screenWidth, int screenHeight, std::span<const zep::Rect> taken);

 private:
  menus::MenuLook look_;
  zep::GuiStyle style_;  // the pause screen's buttons' look and size
};

}  // namespace game::sound
