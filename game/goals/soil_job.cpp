#include "game/goals/soil_job.h"

#include <cmath>

#include "engine/app/app.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigid_body.h"

namespace game::goals {

ZEP_REGISTER(SoilJob, "SoilJob") {
  f.field("levelManager", &SoilJob::levelManager);
  f.field("pile", &SoilJob::pile);
  f.field("controls", &SoilJob::controls);
  f.field("counter", &SoilJob::counter);
  f.field("areaSize", &SoilJob::areaSize);
  f.field("target", &SoilJob::target);
  f.field("what", &SoilJob::what);
  f.field("task", &SoilJob::task);
  f.field("delivered", &SoilJob::delivered);
  f.field("running", &SoilJob::running);
  f.field("won", &SoilJob::won);
}

int SoilJob::starsFor(int timeLeft) const {
  const auto& lm = *levelManager;
  return timeLeft >= lm.timeFor3Stars ? 3 : timeLeft >= lm.timeFor2Stars ? 2 : 1;
}

void SoilJob::update() {
  game::levelflow::LevelManager& lm = *levelManager;
  if (!begun_) {
    // The level's clock started with the scene; it waits for the tutorials here, and the
    // level's pause and camera buttons give way to the panel's own corner buttons.
    begun_ = true;
    lm.StopClock();
    lm.tpause->setActive(false);
    lm.tcamera->setActive(false);
    line_.reserve(64);
    showCount();
  }
  if (won || game::levelflow::LevelManager::gameEnded) return;
  if (!running) {
    if (!controls->activeInHierarchy()) return;
    running = true;
    lm.GUITask->setText(task);
    lm.TimerLabel->setText(std::to_string(lm.time));
    lm.StartClock();
  }
  const int now = countInArea();
  if (now != delivered) {
    delivered = now;
    showCount();
  }
  if (delivered >= target) finish();
}

int SoilJob::countInArea() const {
  const glm::vec3 centre = transform().position(), half = areaSize * 0.5f;
  int inside = 0;
  for (const auto& piece : pile->children()) {
    if (!piece->activeSelf()) continue;  // the pattern the pieces were made from
    // A piece passing through at speed (pushed too hard, thrown) is not delivered yet.
    if (auto* body = piece->getComponent<zep::RigidBody>(); body && body->speed() > kRestSpeed)
      continue;
    const glm::vec3 d = piece->transform().position() - centre;
    if (std::abs(d.x) <= half.x && std::abs(d.y) <= half.y && std::abs(d.z) <= half.z) ++inside;
  }
  return inside;
}

void SoilJob::showCount() {
  line_ = what;
  line_ += ": ";
  line_ += std::to_string(delivered);
  line_ += " / ";
  line_ += std::to_string(target);
  counter->setText(line_);
}

void SoilJob::finish() {
  won = true;
  game::levelflow::LevelManager& lm = *levelManager;
  lm.Win();  // the level's own end of a run: clock stopped, controls hidden, results shown
  game::levelflow::LevelManager::gameEnded = true;
  const int stars = starsFor(lm.time);
  lm.starsResult->setTexture(world().textures().load("Stars_" + std::to_string(stars)));
  lm.resultLabel->setText(stars == 3   ? "Excellent!"
                          : stars == 2 ? "Good job!"
                                       : "Could be better..");
  lm.GUIButtonNextLevel->setActive(false);  // a job has no next level

  // The scene's records keep the best run.
  zep::PrefStore& prefs = zep::appOf(*this).prefs();
  const std::string scene = world().sceneName();
  if (prefs.getInt(scene + "star", 0) < stars) prefs.setInt(scene + "star", stars);
  if (!prefs.hasKey(scene + "best") || prefs.getInt(scene + "best", 0) < lm.time)
    prefs.setInt(scene + "best", lm.time);
}

}  // namespace game::goals
