// LoadLevelButton: a level button of the map for levels 1 to 21 (see level_button_base.h).
// A touch that opens its level first switches on the banner-hiding object, so the menu
// banner goes away as the player leaves the map; the desktop mouse path does not.
#pragma once

#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "game/levelflow/level_button_base.h"

namespace game::levelflow {

class LoadLevelButton : public LevelButtonBase<LoadLevelButton, 21> {
  ZEP_COMPONENT(LoadLevelButton)
 public:
  zep::Ref<zep::SceneObject> banergizle;  // "banner gizle": inactive banner-hiding object

  // One copy for the app run, apart from GameManager's and LoadLevelButton1's.
  static std::vector<std::string> levels;      // lock value of level i + 1 in element i
  static std::vector<std::string> levelStars;  // star value of level i + 1 in element i
  static int totalLevels;                      // 21 once a button has started

  void onTouchOpen() { banergizle->setActive(true); }
};

}  // namespace game::levelflow
