/*
 * Copies the saved lock and star records into the component's fields and from there into the
 * static tables, once at start and again every frame. EstadoNivel and EstrellasNivel answer from
 * those tables, so they need no instance and give the starting values until a first refresh has
 * run. lockKey and starKey spell the record names for writers as well, among them
 * LevelManager::Win.
 */
#include "game/levelflow/game_manager.h"

#include "engine/app/app.h"

namespace game::levelflow {

std::vector<std::string> GameManager::levels = [] {
  std::vector<std::string> v(kLevelCount, "locked");
  v[0] = "unlocked";
  return v;
}();
std::vector<std::string> GameManager::levelStars(kLevelCount, "0");
int GameManager::totalLevels = 0;
std::string GameManager::levelToLoad;

ZEP_STATIC_NAMED("GameManager.levels", &GameManager::levels);
ZEP_STATIC_NAMED("GameManager.levelStars", &GameManager::levelStars);
ZEP_STATIC_NAMED("GameManager.totalLevels", &GameManager::totalLevels);
ZEP_STATIC_NAMED("GameManager.levelToLoad", &GameManager::levelToLoad);

ZEP_REGISTER(GameManager, "GameManager") {
  for (int n = 1; n <= GameManager::kLevelCount; ++n)
    f.fieldAt("levelReached" + std::to_string(n), &GameManager::levelReached, n - 1);
  for (int n = 1; n <= GameManager::kLevelCount; ++n)
    f.fieldAt("star" + std::to_string(n), &GameManager::star, n - 1);
}

std::string lockKey(int level) { return "level" + std::to_string(level); }
std::string starKey(int level) { return "level" + std::to_string(level) + "star"; }

namespace {
// Keys built once: the refresh reads 41 of them every frame.
struct ProgressKeys {
  std::array<std::string, GameManager::kLevelCount> lock, star;
  ProgressKeys() {
    for (int n = 1; n <= GameManager::kLevelCount; ++n) {
      lock[n - 1] = lockKey(n);
      star[n - 1] = starKey(n);
    }
  }
};
// Built on the first call and shared by all instances; lock[0] is built too but not read, which
// leaves 20 locks and 21 stars.
const ProgressKeys& keys() {
  static const ProgressKeys k;
  return k;
}
}  // namespace

GameManager::GameManager() {
  levelReached.fill("locked");
  levelReached[0] = "unlocked";
  star.fill("0");
}

std::string GameManager::EstadoNivel(int level) { return levels[level - 1]; }
std::string GameManager::EstrellasNivel(int level) { return levelStars[level - 1]; }

void GameManager::start() { refresh(); }
void GameManager::update() { refresh(); }

void GameManager::refresh() {
  const auto& k = keys();
  zep::PrefStore& prefs = zep::appOf(*this).prefs();
  // LevelManager::Win compares the level number with this; while it is still 0, before any
  // refresh, level 21 is not recognised as the last.
  totalLevels = static_cast<int>(levels.size());
  // Level 1's lock is not read from the store, so the loop below starts at 2.
  levelReached[0] = "unlocked";
  for (int n = 2; n <= kLevelCount; ++n) levelReached[n - 1] = prefs.getString(k.lock[n - 1]);
  for (int n = 1; n <= kLevelCount; ++n) star[n - 1] = prefs.getString(k.star[n - 1]);
  for (int n = 1; n <= kLevelCount; ++n) {
    levels[n - 1] = levelReached[n - 1];
    levelStars[n - 1] = star[n - 1];
  }
}

}  // namespace game::levelflow
