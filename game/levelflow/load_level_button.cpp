#include "game/levelflow/load_level_button.h"

namespace game::levelflow {

std::vector<std::string> LoadLevelButton::levels = [] {
  std::vector<std::string> v(LoadLevelButton::kLevelCount, "locked");
  v[0] = "unlocked";
  return v;
}();
std::vector<std::string> LoadLevelButton::levelStars(LoadLevelButton::kLevelCount, "0");
int LoadLevelButton::totalLevels = 0;

ZEP_STATIC_NAMED("LoadLevelButton.levels", &LoadLevelButton::levels);
ZEP_STATIC_NAMED("LoadLevelButton.levelStars", &LoadLevelButton::levelStars);
ZEP_STATIC_NAMED("LoadLevelButton.totalLevels", &LoadLevelButton::totalLevels);

ZEP_REGISTER(LoadLevelButton, "LoadLevelButton") {
  using Self = LoadLevelButton;
  using Values = std::array<std::string, Self::kLevelCount>;
  f.field("banergizle", &Self::banergizle);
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
