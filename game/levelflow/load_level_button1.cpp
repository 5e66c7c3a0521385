#include "game/levelflow/load_level_button1.h"

namespace game::levelflow {

std::vector<std::string> LoadLevelButton1::levels = [] {
  std::vector<std::string> v(LoadLevelButton1::kLevelCount, "locked");
  v[0] = "unlocked";
  return v;
}();
std::vector<std::string> LoadLevelButton1::levelStars(LoadLevelButton1::kLevelCount, "0");
int LoadLevelButton1::totalLevels = 0;

ZEP_STATIC_NAMED("LoadLevelButton1.levels", &LoadLevelButton1::levels);
ZEP_STATIC_NAMED("LoadLevelButton1.levelStars", &LoadLevelButton1::levelStars);
ZEP_STATIC_NAMED("LoadLevelButton1.totalLevels", &LoadLevelButton1::totalLevels);

ZEP_REGISTER(LoadLevelButton1, "LoadLevelButton1") {
  using Self = LoadLevelButton1;
  using Values = std::array<std::string, Self::kLevelCount>;
  for (int n = 1; n <= Self::kLevelCount; ++n)
    f.fieldAt("levelReached" + std::to_string(n), static_cast<Values Self::*>(&Self::levelReached),
              static_cast<size_t>(n - 1));
  for (int n = 1; n <= Self::kLevelCount; ++n)
    f.fieldAt("star" + std::to_string(n), static_cast<Values Self::*>(&Self::star),
              static_cast<size_t>(n - 1));
  f.field("levelToLoad", static_cast<int Self::*>(&Self::levelToLoad));
  f.field("nivelDesbloqueado", static_cast<bool Self::*>(&Self::nivelDesbloqueado));
  f.field("levelStarss", static_cast<zep::Ref<zep::UiImage> Self::*>(&Self::levelStarss));
}

}  // namespace game::levelflow
