/*
 * Fits the level with its sounds once, then watches its state for changes. start() searches the
 * scene for bays, loads and barriers, adds the sound components that loads and barriers lack, and
 * keeps a record for each bay. update() compares each bay's countdown text and the static
 * end-of-run flag with what it saw last frame and plays a one-shot on a change. Each LoadThud then
 * works alone, from its own collisions.
 */
#include "game/sound/level_sounds.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/app/app.h"
#include "engine/physics/collision.h"
#include "engine/ui/ui_image.h"
#include "game/goals/barrier.h"
#include "game/goals/k_yeredustu.h"
#include "game/goals/parking_manager.h"
#include "game/sound/barrier_motor.h"
#include "game/sound/sound_settings.h"

namespace game::sound {

ZEP_REGISTER(LevelSounds, "LevelSounds") {
  f.field("levelManager", &LevelSounds::levelManager);
  f.field("stingSound", &LevelSounds::stingSound);
}

ZEP_REGISTER(LoadThud, "LoadThud") {
  f.field("source", &LoadThud::source);
  f.field("quietSpeed", &LoadThud::quietSpeed);
  f.field("loudSpeed", &LoadThud::loudSpeed);
  f.field("gap", &LoadThud::gap);
}

void LevelSounds::start() {
  applySoundSettings(zep::appOf(*this));
  std::vector<goals::ParkingManager*> bays;
  std::vector<goals::k_yeredustu*> loads;
  std::vector<goals::Barrier*> barriers;
  for (const auto& root : world().roots()) {
    root->getComponentsInChildren(bays, true);
    root->getComponentsInChildren(loads, true);
    root->getComponentsInChildren(barriers, true);
  }
  for (auto* barrier : barriers) {
    zep::SceneObject& o = barrier->object();
    zep::SceneObject* arm = barrier->barrierTube.tryGet();
    // A barrier that already has a BarrierMotor keeps it, so its arm never gets a second source
    // from here.
    if (!arm || o.getComponent<BarrierMotor>()) continue;
    auto& motor = arm->addComponent<zep::AudioSource>();
    motor.clip = "barrier_motor";
    motor.loop = true;
    motor.volume = 0.7f;
    motor.spatial = true;
    motor.minDistance = 5;
    motor.maxDistance = 60;
    auto& drive = o.addComponent<BarrierMotor>();
    drive.arm = arm;
    drive.motorSound = &motor;
  }
  for (auto* bay : bays) countdowns_.push_back({bay, {}});
  for (auto* load : loads) {
    zep::SceneObject& o = load->object();
    if (o.getComponent<LoadThud>()) continue;
    zep::AudioSource* s = o.getComponent<zep::AudioSource>();
    // A source already on the load is used with its own settings; only a new one gets these.
    if (!s) {
      s = &o.addComponent<zep::AudioSource>();
      s->clip = "thud";
      s->spatial = true;
      s->minDistance = 5;
    }
    o.addComponent<LoadThud>().source = s;
  }
}

void LevelSounds::update() {
  zep::AudioSource& sting = *stingSound;
  for (Countdown& c : countdowns_) {
    const goals::ParkingManager* bay = c.bay.tryGet();
    const zep::UiText* text = bay ? bay->CountDownText.tryGet() : nullptr;
    const bool showing =
        bay && text && bay->isFinish && !bay->FinisheD && text->object().activeInHierarchy();
    if (!showing) {
      // Forgetting the count makes the next countdown tick from its first number, even if that is
      // the number this one stopped at.
      c.shown.clear();
      continue;
    }
    if (text->text() != c.shown) {
      c.shown = text->text();
      sting.playOneShot("tick", 0.8f);
    }
  }
  const bool ended = levelflow::LevelManager::gameEnded;
  if (ended && !ended_) {
    // A win puts the stars picture up; a loss leaves the stars empty.
    const zep::UiImage* stars = levelManager->starsResult.tryGet();
    // A search from the end that is limited to position 0 can match only at the start, so this
    // tests for the prefix.
    const bool won = stars && stars->texture().name().rfind("Stars_", 0) == 0;
    sting.playOneShot(won ? "win" : "lose", 1.0f);
  }
  // Following the flag back down as well lets a later end of a run sound again.
  ended_ = ended;
}

float LoadThud::loudness(float speed) const {
  if (speed < quietSpeed) return 0;
  // With the default speeds, 3.4 m/s is halfway and gives 0.15 + 0.85 * 0.5 = 0.575. The 0.01
  // floor prevents a division by zero when both speeds are set equal.
  return std::clamp(0.15f + 0.85f * (speed - quietSpeed) / std::max(loudSpeed - quietSpeed, 0.01f),
                    0.15f, 1.0f);
}

void LoadThud::onCollisionEnter(const zep::Collision& collision) {
  const double now = world().time().time();
  const float scale = loudness(glm::length(collision.relativeVelocity));
  // An impact too soft to hear leaves before `last_` is set, so it cannot silence a harder one
  // right after it.
  if (scale <= 0 || now - last_ < gap) return;
  last_ = now;
  zep::AudioSource* s = source.tryGet();
  if (!s) s = object().getComponent<zep::AudioSource>();
  if (s) s->playOneShot("thud", scale);
}

}  // namespace game::sound
