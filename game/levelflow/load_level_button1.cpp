/*
 * Defines the static lists and the level count that the level buttons share, and registers them
 * with the engine by name, so a changed string here must be matched wherever that name is looked
 * up.
 */
#include "game/levelflow/load_level_button1.h"

namespace game::levelflow {

std::vector<std::string> LoadLevelButton1::levels = LoadLevelButton1::startingLocks();
std::vector<std::string> LoadLevelButton1::levelStars(LoadLevelButton1::kLevelCount, "0");
int LoadLevelButton1::totalLevels = 0;

ZEP_STATIC_NAMED("LoadLevelButton1.levels", &LoadLevelButton1::levels);
ZEP_STATIC_NAMED("LoadLevelButton1.levelStars", &LoadLevelButton1::levelStars);
ZEP_STATIC_NAMED("LoadLevelButton1.totalLevels", &LoadLevelButton1::totalLevels);

ZEP_REGISTER(LoadLevelButton1, "LoadLevelButton1") { LoadLevelButton1::describeSharedFields(f); }

}  // namespace game::levelflow
