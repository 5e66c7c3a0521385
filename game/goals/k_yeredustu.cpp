/*
 * Compares the other object's name exactly and with case, so "Terrain" ends a run still in
 * progress while a name such as "terrain" or "Terrain2" does not.
 */
#include "game/goals/k_yeredustu.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"

namespace game::goals {

ZEP_REGISTER(k_yeredustu, "k_yeredustu") { f.field("levelManager", &k_yeredustu::levelManager); }

void k_yeredustu::onCollisionEnter(const zep::Collision& collision) {
  const std::string& name = collision.otherCollider().object().name();
  if ((name == "Terrain" || name == "yasak") && !levelflow::LevelManager::gameEnded)
    levelManager->GameOver("Cargo !! Crashed!");
}

}  // namespace game::goals
