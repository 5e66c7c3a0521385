// The campaign's scene files as shipped: every scene the level map, a results panel's
// next-level button and the loading scene can open exists, loads, plays its first second
// without an empty reference, and finds every picture it or its components ask for by
// name in content/textures (the test that a missing level_5 would have failed). Winning
// the last level once the progress view has started ends the campaign.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "backends/runner/input_script.h"
#include "engine/render/image_file.h"
#include "game/goals/soil_job.h"
#include "game/levelflow/game_manager.h"
#include "game/levelflow/level_manager.h"
#include "scenes/content_scene.h"

namespace {

using game::levelflow::LevelManager;

// What the map's buttons open: "level_" and each button's levelToLoad.
std::set<std::string> levelsOnTheMap() {
  scenes_test::ContentHarness m("main_menu");
  std::set<std::string> levels;
  std::function<void(const zep::SceneObject&)> walk = [&](const zep::SceneObject& o) {
    for (const char* type : {"LoadLevelButton", "LoadLevelButton1"})
      if (zep::Component* c = o.getComponent(type)) {
        const zep::FieldDesc* f = c->type().findField("levelToLoad");
        levels.insert("level_" +
                      std::to_string(*static_cast<const int*>(f->in(c->type().self(*c)))));
      }
    for (const auto& child : o.children()) walk(*child);
  };
  for (const auto& root : m.app().roots()) walk(*root);
  return levels;
}

TEST(LevelContent, EveryScenePlayersCanReachLoadsAndFindsEveryPicture) {
  std::set<std::string> scenes = levelsOnTheMap();
  ASSERT_EQ(scenes.size(), 21u);
  // A won level's next-level button opens the one after it through the loading scene.
  for (int n = 1; n < 21; ++n) scenes.insert("level_" + std::to_string(n + 1));
  scenes.insert("main_menu");
  scenes.insert("loading");
  for (const std::string& scene : scenes) {
    SCOPED_TRACE(scene);
    scenes_test::ContentHarness m("runner_fixture");
    std::set<std::string> missing;
    m.app().textures().setLoader([&missing](std::string_view name) {
      auto image = zep::loadImageFile(std::string(ZEPHOLT_CONTENT_DIR) + "/textures/" +
                                      std::string(name) + ".png");
      if (!image) missing.emplace(name);
      return image;
    });
    ASSERT_TRUE(m.app().hasScene(scene));
    game::levelflow::GameManager::levelToLoad = "level_1";  // what the loading scene opens
    ASSERT_TRUE(m.app().loadSceneNow(scene)) << m.app().lastSceneError();
    m.h.frame(60);  // buttons and panels pick their pictures as they start
    if (scene == "main_menu") {
      m.tap("PageSwitch");
      m.h.frame();
    }
    EXPECT_EQ(missing, std::set<std::string>{});
    for (const std::string& line : m.app().log().lines())  // no empty references
      EXPECT_EQ(line.find("Missing"), std::string::npos) << line;
  }
}

TEST(LevelContent, WinningTheLastLevelOnceTheProgressViewHasStartedEndsTheCampaign) {
  scenes_test::ContentHarness m("level_21");
  // What the progress view of the map and the loading scene knows once it has started. It
  // is set here rather than by playing those scenes first, so that the level starts at
  // time 0 as its replay did: the physics steps fall on the same frames.
  game::levelflow::GameManager::totalLevels = 21;
  const zep::InputScript replay =
      zep::InputScript::load(std::string(ZEPHOLT_CONTENT_DIR) + "/replays/level_21.txt");
  zep::ScriptPlayer player(replay);
  zep::FrameInput in;
  for (int f = 0; f <= replay.lastFrame(); ++f) {
    player.fill(f, in, {});
    m.app().frame(in);
  }
  ASSERT_TRUE(LevelManager::gameEnded);
  EXPECT_EQ(m.text("Level/Results/ResultLabel"), "Congratulations! You've unlocked all levels");
  EXPECT_FALSE(m.h.object("Level/Results/Next").activeSelf());
  EXPECT_EQ(m.app().prefs().getString("level21star"), "3");
  EXPECT_FALSE(m.app().prefs().hasKey("level22"));
  EXPECT_EQ(LevelManager::nextLevel, 22);
}

// The description line under the task speaks the player's language: Turkish for "tr", English
// for every other choice (the entry screens offer four).
// The task line says what each kind of level asks: a goal, a bay, loads of either kind, a
// trailer to attach, an excavator job.
TEST(LevelContent, TheTaskLineSaysWhatTheLevelAsks) {
  const std::pair<const char*, const char*> cases[] = {
      {"level_1", "Task: Drive to the goal"},  {"level_2", "Task: Park in the parking zone"},
      {"level_3", "Task: Deliver the loads"},  {"level_6", "Task: Deliver the loads"},
      {"level_5", "Task: Attach the trailer"}, {"level_9", "Task: Drive to the goal"}};
  for (const auto& [scene, task] : cases) {
    scenes_test::ContentHarness m(scene);
    m.h.frame();
    EXPECT_EQ(m.text("Level/Canvas/Task"), task) << scene;
  }
  // An excavator job says its own task from the start, its tutorials' time included.
  scenes_test::ContentHarness job("kazici");
  job.h.frame();
  ASSERT_TRUE(job.app().findPath("Tutorials/Front/Overlay")->activeSelf());
  EXPECT_EQ(job.text("Job/Task"),
            job.h.object("DumpArea").getComponent<game::goals::SoilJob>()->task);
}

TEST(LevelContent, TheLevelDescriptionShowsInThePlayersLanguage) {
  for (int n = 1; n <= 4; ++n) {
    const std::string scene = "level_" + std::to_string(n);
    std::map<std::string, std::string> shown;
    for (const char* dil : {"eng", "tr", "ru"}) {
      zep::AppConfig config = zep::test::testConfig();
      scenes_test::ContentHarness m(scene, config);
      m.app().prefs().setString("dil", dil);
      m.h.frame();
      shown[dil] = m.text("Level/Canvas/Description");
    }
    EXPECT_FALSE(shown["eng"].empty()) << scene;
    EXPECT_NE(shown["tr"], shown["eng"]) << scene;
    EXPECT_EQ(shown["ru"], shown["eng"]) << scene;
  }
}

}  // namespace

namespace {

// The results panel's line of facts: the level, the time the run took and the best time of
// a win, which only a faster win lowers; a loss shows the best and stores nothing.
TEST(LevelContent, TheResultsPanelShowsTheLevelTheTimeTakenAndTheBestTime) {
  struct Case {
    bool win;
    int storedBest;  // -1: none yet
    const char* shown;
    int bestAfter;
  };
  const Case cases[] = {
      {true, -1, "Level 2   Time: 3 s   Best: 3 s", 3},
      {true, 2, "Level 2   Time: 3 s   Best: 2 s", 2},
      {true, 9, "Level 2   Time: 3 s   Best: 3 s", 3},
      {false, -1, "Level 2   Time: 3 s   Best: -", -1},
      {false, 9, "Level 2   Time: 3 s   Best: 9 s", 9},
  };
  for (const Case& c : cases) {
    scenes_test::ContentHarness m("level_2");
    if (c.storedBest >= 0) m.app().prefs().setInt("level2best", c.storedBest);
    m.h.seconds(3.05f);  // three ticks of the clock
    auto& level = *m.h.object("Level").getComponent<LevelManager>();
    if (c.win)
      level.Win();
    else
      level.GameOver("Time Out!");
    m.h.frame(2);
    EXPECT_EQ(m.text("Level/Results/Details"), c.shown);
    EXPECT_EQ(m.app().prefs().getInt("level2best", -1), c.bestAfter);
  }
}

}  // namespace
