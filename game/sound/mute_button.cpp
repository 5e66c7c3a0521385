#include "game/sound/mute_button.h"

#include "engine/app/app.h"
#include "game/sound/sound_settings.h"

namespace game::sound {

ZEP_REGISTER(MuteButton, "MuteButton") { f.field("pauseMenu", &MuteButton::pauseMenu); }

zep::Rect MuteButton::place(int screenWidth, int screenHeight) {
  const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
  // The pause screen's buttons end at 1/3.4 + 1/2.5 of the width (0.694); this one keeps
  // a gap of 0.026 of the width on both sides.
  return {w * 0.72f, static_cast<float>(screenHeight / 6), w * 0.254f, h / 6.0f};
}

void MuteButton::onGui(zep::Gui& gui) {
  if (!pauseMenu->pausemi) return;
  const zep::Rect r = place(gui.screenWidth(), gui.screenHeight());
  if (gui.button(r, isMuted(app()) ? "Sound: Off" : "Sound: On")) setMuted(app(), !isMuted(app()));
}

}  // namespace game::sound
