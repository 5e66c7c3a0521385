/*
 * Tests the name of the object touched and reports the win only while the shared `gameEnded` flag
 * is clear.
 */
#include "game/goals/arabacarpma.h"

#include "engine/physics/collider.h"

namespace game::goals {

ZEP_REGISTER(arabacarpma, "arabacarpma") { f.field("levelManager", &arabacarpma::levelManager); }

void arabacarpma::onTriggerStay(zep::Collider& other) {
  if (other.object().name() == "WinPoint" && !levelflow::LevelManager::gameEnded)
    levelManager->Win();
}

}  // namespace game::goals
