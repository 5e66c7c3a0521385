/*
 * Supplies the static tables and field registration for the 21-level button, while LevelButtonBase
 * does the work and reaches the tables by these member names.
 */
#include "game/levelflow/load_level_button.h"

namespace game::levelflow {

// Both tables start at full length, since the base's refresh assigns by index.
std::vector<std::string> LoadLevelButton::levels = LoadLevelButton::startingLocks();
std::vector<std::string> LoadLevelButton::levelStars(LoadLevelButton::kLevelCount, "0");
int LoadLevelButton::totalLevels = 0;

ZEP_STATIC_NAMED("LoadLevelButton.levels", &LoadLevelButton::levels);
ZEP_STATIC_NAMED("LoadLevelButton.levelStars", &LoadLevelButton::levelStars);
ZEP_STATIC_NAMED("LoadLevelButton.totalLevels", &LoadLevelButton::totalLevels);

ZEP_REGISTER(LoadLevelButton, "LoadLevelButton") {
  f.field("banergizle", &LoadLevelButton::banergizle);
  LoadLevelButton::describeSharedFields(f);
}

}  // namespace game::levelflow
