#include "game/levelflow/load_level.h"

#include "engine/app/app.h"
#include "game/levelflow/game_manager.h"

namespace game::levelflow {

ZEP_REGISTER(LoadLevel, "LoadLevel") {}

void LoadLevel::start() {
  zep::appOf(*this).prefs().setInt(kAttemptCounterKey, 1);
  if (GameManager::levelToLoad.empty()) {
    // Only reachable by opening this scene directly: say why nothing follows.
    world().log().write("LoadLevel: no level to load (GameManager.levelToLoad is empty)");
    return;
  }
  world().loadScene(GameManager::levelToLoad);
}

}  // namespace game::levelflow
