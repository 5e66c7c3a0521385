// LoadLevelButton1: a level button of the map for levels 1 to 29 (see level_button_base.h).
// Levels 22 to 29 have no saved records, so their buttons always show the padlock.
#pragma once

#include <string>
#include <vector>

#include "game/levelflow/level_button_base.h"

namespace game::levelflow {

class LoadLevelButton1 : public LevelButtonBase<LoadLevelButton1, 29> {
  ZEP_COMPONENT(LoadLevelButton1)
 public:
  // One copy for the app run, apart from GameManager's and LoadLevelButton's.
  static std::vector<std::string> levels;      // lock value of level i + 1 in element i
  static std::vector<std::string> levelStars;  // star value of level i + 1 in element i
  static int totalLevels;                      // 29 once a button has started

  void onTouchOpen() {}  // this variant hides no banner
};

}  // namespace game::levelflow
