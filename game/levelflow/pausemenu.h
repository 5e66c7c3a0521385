// pausemenu: the pause screen of a level. A touch on the pause button holds the game clock
// (time scale 0, which also holds the level countdown and physics); an immediate-mode
// overlay then darkens the picture and offers "Resume Game", "Restart Game" (reload the
// level; pause-exit marker "carxx" = 2) and "Main Menu" (the home scene; "carxx" = 1).
// Every way out sets the time scale back to 1. Escape and P act as the pause button while
// the screen is closed and as "Resume Game" while it is open. While it is open it takes
// every touch from the game (nothing under it is driven) and lists the key bindings in the
// room its buttons and the level's controls leave free (none covered).
#pragma once

#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/ui_image.h"
#include "game/levelflow/key_help.h"
#include "game/menus/menu_look.h"

namespace game::levelflow {

// The GUI depth of the pause screen and what stands on it: over the level's GUI (the wheel,
// the gauges and the help box), under the adverts.
inline constexpr int kPauseScreenDepth = -2;

class pausemenu : public zep::Behaviour {
  ZEP_COMPONENT(pausemenu)
 public:
  zep::Ref<zep::UiImage> pauseButton;  // the pause button
  bool pausemi = false;                // "pause mı": the pause screen is open

  void start() override;
  void update() override;
  void lateUpdate() override;
  void onGui(zep::Gui& gui) override;
  void onDestroy() override;

  // Where the settings beside the column stand on a W x H screen (GUI pixels, from the top
  // left), in this order: the sound switch, then, where the device steers by tilting, the
  // steering switch. Each takes the first place that the level's controls and the settings
  // before it leave free (see sound::MuteButton::place). Laid out with the key list, when
  // the screen opens or its size changes or a setting comes or goes (settingsChanged).
  std::span<const zep::Rect> settingPlaces(int W, int H);
  void settingsChanged() { keys_.markStale(); }

 private:
  void open();    // what the pause button does
  void resume();  // what "Resume Game" does

  // Places the settings, then lays the key list out in the room its buttons, the settings
  // and the level's controls leave: when the screen opens, when the screen's size changes
  // and when a setting comes or goes.
  void layOut(int W, int H);

  menus::MenuLook look_;
  KeyHelpBox keys_;
  std::vector<zep::Rect> taken_;
  std::vector<zep::Rect> settings_;
};

}  // namespace game::levelflow
