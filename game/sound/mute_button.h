// MuteButton: the sound switch of the pause screen. While the pause screen is open it shows
// one GUI button at the right of the screen, beside the pause screen's own column, reading
// "Sound: On" or "Sound: Off"; a press mutes or unmutes every sound and keeps the choice in
// the preference store for the next runs.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/rect.h"
#include "game/levelflow/pausemenu.h"

namespace game::sound {

class MuteButton : public zep::Behaviour {
  ZEP_COMPONENT(MuteButton)
 public:
  zep::Ref<levelflow::pausemenu> pauseMenu;

  void onGui(zep::Gui& gui) override;

  // Where the button stands on a screen of this size (GUI pixels, from the top left):
  // right of the pause screen's buttons, level with the first one.
  static zep::Rect place(int screenWidth, int screenHeight);
};

}  // namespace game::sound
