// The level run controller and the progress view come from a level scene file as the
// designer writes it: every field by its own name, references as object paths, and the
// loaded scene plays a level run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene_io/field_writer.h"
#include "engine/scene_io/scene_loader.h"
#include "game/levelflow/game_manager.h"
#include "game/levelflow/level_manager.h"
#include "support/harness.h"

namespace {

using game::levelflow::GameManager;
using game::levelflow::LevelManager;
using nlohmann::ordered_json;

// Every field of LevelManager, in its registration order, as written in the scene below.
const ordered_json kLevelManagerFields = ordered_json::parse(R"({
  "canvas": "Canvas",
  "time": 12,
  "timeFor3Stars": 10,
  "timeFor2Stars": 5,
  "romorkgereklimi": true,
  "GUIGameControls": "Canvas/Controls",
  "GUIResults": "Results",
  "tcamera": "Canvas/Camera",
  "tpause": "Canvas/Pause",
  "GUIButtonNextLevel": "Results/Next",
  "TimerLabel": "Canvas/Timer",
  "GUITask": "Canvas/Task",
  "starsResult": "Results/Stars",
  "resultLabel": "Results/ResultLabel"
})");

// The controller's fields are pasted in from kLevelManagerFields, so the file and the expected
// values cannot drift apart. "Level" stands before "Canvas" and "Results", so its paths can be
// resolved only once the objects they name exist.
std::string levelScene() {
  return R"({
  "objects": [
    {"name": "Level", "components": [
      {"type": "LevelManager", "fields": )" +
         kLevelManagerFields.dump() + R"(},
      {"type": "GameManager", "fields": {"levelReached2": "unlocked", "star1": "2"}}
    ]},
    {"name": "Canvas", "children": [
      {"name": "Controls", "active": false},
      {"name": "Camera"}, {"name": "Pause"},
      {"name": "Timer", "position": [0.1, 0.9, 0], "components": [{"type": "UiText"}]},
      {"name": "Task", "components": [{"type": "UiText", "fields": {"fontSize": 20}}]}
    ]},
    {"name": "Results", "active": false, "children": [
      {"name": "Next"},
      {"name": "ResultLabel", "components": [{"type": "UiText"}]},
      {"name": "Stars", "components": [{"type": "UiImage", "fields": {"pixelInset": [0, 0, 256, 64]}}]}
    ]}
  ]
})";
}

struct LevelFromFile {
  zep::test::Harness h;
  LevelFromFile() {
    for (int s = 1; s <= 3; ++s)
      h.app().textures().add("Stars_" + std::to_string(s), zep::Image{1, 1, {255, 255, 255, 255}});
    h.app().registerScene("level_21", [](zep::App& app) {
      zep::loadSceneText(app, levelScene(), "scenes/level_21.json");
    });
    // No frame runs here, so nothing has started yet and a test can still see the values as
    // loaded. A test that needs a running level calls frame itself.
    EXPECT_TRUE(h.app().loadSceneNow("level_21")) << h.app().lastSceneError();
  }
  // Looked up anew by name on each call. The result is dereferenced unchecked, so the scene must
  // hold a "Level" object with this component.
  LevelManager& levelManager() { return *h.object("Level").getComponent<LevelManager>(); }
  GameManager& gameManager() { return *h.object("Level").getComponent<GameManager>(); }
};

TEST(LevelflowSceneFile, EveryFieldLoadsByItsOwnNameAndReferencesReachTheirObjects) {
  LevelFromFile f;
  LevelManager& lm = f.levelManager();
  // Writes the component back out and compares it with the input. ordered_json also compares the
  // order of the keys, so a changed registration order fails here as well as a lost or renamed
  // field.
  EXPECT_EQ(zep::writeComponent(lm)["fields"], kLevelManagerFields);
  EXPECT_EQ(lm.TimerLabel.tryGet(), f.h.object("Canvas/Timer").getComponent<zep::UiText>());
  EXPECT_EQ(lm.GUIResults.tryGet(), &f.h.object("Results"));

  const ordered_json gm = zep::writeComponent(f.gameManager())["fields"];
  EXPECT_EQ(gm.size(), 42u) << "levelReached1..21 and star1..21";
  // Levels 1 and 3 are not in the file and keep their defaults, "unlocked" and "locked"; level 2
  // shows a value that came from it.
  EXPECT_EQ(gm["levelReached1"], "unlocked");
  EXPECT_EQ(gm["levelReached2"], "unlocked");
  EXPECT_EQ(gm["levelReached3"], "locked");
  EXPECT_EQ(gm["star1"], "2");
  EXPECT_EQ(gm["star21"], "0");
}

TEST(LevelflowSceneFile, TheLoadedSceneRunsALevelToItsLastWin) {
  LevelFromFile f;
  // Must be in the store before the frame in which the progress view starts and reads it.
  f.h.prefs().setString("level21", "unlocked");
  f.h.frame();  // both start
  EXPECT_EQ(f.h.object("Canvas/Task").getComponent<zep::UiText>()->text(),
            "Task: Attach the trailer");
  EXPECT_EQ(GameManager::totalLevels, 21);
  EXPECT_EQ(GameManager::EstadoNivel(21), "unlocked") << "the progress view read the store";
  EXPECT_EQ(GameManager::EstadoNivel(2), "") << "an absent record replaces the file's value";

  // 12 - 2 = 10, exactly timeFor3Stars, so the win below earns three stars by equality.
  f.h.seconds(2.0f);
  EXPECT_EQ(f.h.object("Canvas/Timer").getComponent<zep::UiText>()->text(), "10");
  // The scene is level 21 and the progress view has set totalLevels to 21, so this win takes the
  // all-levels path and hides the next button.
  f.levelManager().Win();
  EXPECT_EQ(f.h.prefs().getString("level21star"), "3");
  EXPECT_EQ(f.h.object("Results/ResultLabel").getComponent<zep::UiText>()->text(),
            "Congratulations! You've unlocked all levels");
  EXPECT_TRUE(f.h.object("Results").activeSelf());
  EXPECT_FALSE(f.h.object("Results/Next").activeSelf());
  EXPECT_EQ(f.h.object("Results/Stars").getComponent<zep::UiImage>()->texture().name(), "Stars_3");
}

}  // namespace
