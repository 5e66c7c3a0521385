// A level scene for the goal and hazard tests: a level run controller with every panel and
// label it drives (so Win and GameOver run to the end), counting how often each is called,
// plus helpers for the physics bodies the tests drive into trigger volumes.
#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/levelflow/level_manager.h"
#include "support/harness.h"

namespace goals_test {

using game::levelflow::LevelManager;

// Counts the run-ending calls and then does exactly what the real controller does.
class CountingLevelManager : public LevelManager {
 public:
  int wins = 0;
  int losses = 0;
  void Win() override {
    ++wins;
    LevelManager::Win();
  }
  void GameOver(std::string reason) override {
    ++losses;
    LevelManager::GameOver(std::move(reason));
  }
};

struct GoalLevel {
  zep::test::Harness h;
  CountingLevelManager* lm = nullptr;
  zep::UiText* result = nullptr;

  // time: seconds on the clock; no star thresholds, so every win is three stars.
  explicit GoalLevel(const std::string& scene = "level_1", int time = 100) {
    h.app().registerScene(scene, [this, time](zep::App& app) {
      auto& results = app.createObject("Results");
      results.setActive(false);
      auto level = zep::SceneObject::createDetached(app, "Level");
      lm = &level->addComponent<CountingLevelManager>();
      lm->time = time;
      lm->canvas = &app.createObject("Canvas");
      lm->GUIGameControls = &app.createObject("Controls");
      lm->GUIResults = &results;
      lm->tcamera = &app.createObject("Camera");
      lm->tpause = &app.createObject("Pause");
      lm->GUIButtonNextLevel = &app.createObject("Next", &results);
      lm->TimerLabel = &app.createObject("Timer").addComponent<zep::UiText>();
      lm->GUITask = &app.createObject("Task").addComponent<zep::UiText>();
      lm->starsResult = &app.createObject("Stars", &results).addComponent<zep::UiImage>();
      result = &app.createObject("ResultLabel", &results).addComponent<zep::UiText>();
      lm->resultLabel = result;
      app.addToScene(level);
    });
    h.app().loadSceneNow(scene);
    h.frame();  // the controller starts: gameEnded is false
  }

  zep::App& app() { return h.app(); }

  // A static or trigger box: a volume or a piece of ground.
  zep::BoxCollider& box(const std::string& name, glm::vec3 at, glm::vec3 size, bool trigger,
                        zep::SceneObject* parent = nullptr) {
    auto& o = app().createObject(name, parent);
    o.transform().setLocalPosition(at);
    auto& c = o.addComponent<zep::BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    return c;
  }

  // A box that moves under its own velocity (no gravity unless asked): the truck, a load.
  zep::RigidBody& body(const std::string& name, glm::vec3 at, glm::vec3 size,
                       bool gravity = false) {
    auto& c = box(name, at, size, false);
    auto& b = c.object().addComponent<zep::RigidBody>();
    b.useGravity = gravity;
    return b;
  }
};

}  // namespace goals_test
