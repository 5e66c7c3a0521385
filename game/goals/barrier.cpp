#include "game/goals/barrier.h"

#include "engine/anim/animation_player.h"
#include "game/levelflow/level_manager.h"

namespace game::goals {

ZEP_REGISTER(Barrier, "Barrier") {
  f.field("barrierTube", &Barrier::barrierTube);
  f.field("timeUp", &Barrier::timeUp);
  f.field("timeDown", &Barrier::timeDown);
  f.field("waiting", &Barrier::waiting);
  f.field("barrierState", &Barrier::barrierState);
}

zep::AnimationPlayer& Barrier::tubePlayer() {
  auto* player = barrierTube->getComponent<zep::AnimationPlayer>();
  if (!player) throw zep::MissingReference();
  return *player;
}

void Barrier::update() {
  using levelflow::LevelManager;
  // Starting a routine runs it up to its wait, so a raise started here has already set
  // `waiting` when the second test looks: one movement per frame at most.
  if (barrierState == "down" && !waiting && !LevelManager::gameEnded) startRoutine(BarrierUp());
  if (barrierState == "up" && !waiting && !LevelManager::gameEnded) startRoutine(BarrierDown());
  // Repeated every frame of an ended run, so a clip started in the same frame is held too.
  if (LevelManager::gameEnded) tubePlayer().stop();
}

zep::Routine Barrier::BarrierUp() {
  tubePlayer().play("BarrierUp");
  waiting = true;
  barrierState = "up";
  co_await zep::WaitSeconds(static_cast<float>(timeUp));
  waiting = false;
}

zep::Routine Barrier::BarrierDown() {
  tubePlayer().play("BarrierDown");
  waiting = true;
  barrierState = "down";
  co_await zep::WaitSeconds(static_cast<float>(timeDown));
  waiting = false;
}

}  // namespace game::goals
