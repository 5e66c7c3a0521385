// The level run: countdown, stars by time left, star and unlock records, the all-levels
// message, and the loss rules.
#include "game/levelflow/level_manager.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/levelflow/game_manager.h"
#include "support/harness.h"

namespace {

using game::levelflow::GameManager;
using game::levelflow::LevelManager;

// A level scene as the designer builds it: canvas, controls, results panel with its
// next-level button, pause and camera buttons, the labels and the star picture.
struct LevelFixture {
  zep::test::Harness h;
  LevelManager* lm = nullptr;
  zep::SceneObject *canvas, *controls, *results, *next, *pause, *camera;
  zep::UiText *timer, *task, *result;
  zep::UiImage* stars;

  explicit LevelFixture(const std::string& scene = "level_3", int time = 30, int for3 = 20,
                        int for2 = 10, bool trailer = false) {
    for (int s = 1; s <= 3; ++s)
      h.app().textures().add("Stars_" + std::to_string(s), zep::Image{1, 1, {255, 255, 255, 255}});
    // The numbers are copied because the app keeps this builder after the constructor's parameters
    // are gone; the object pointers are members, reached through this.
    h.app().registerScene(scene, [&, time, for3, for2, trailer](zep::App& app) {
      canvas = &app.createObject("Canvas");
      controls = &app.createObject("Controls");
      controls->setActive(false);
      results = &app.createObject("Results");
      results->setActive(false);
      next = &app.createObject("Next", results);
      pause = &app.createObject("Pause");
      camera = &app.createObject("Camera");
      timer = &app.createObject("Timer").addComponent<zep::UiText>();
      task = &app.createObject("Task").addComponent<zep::UiText>();
      result = &app.createObject("ResultLabel", results).addComponent<zep::UiText>();
      stars = &app.createObject("Stars", results).addComponent<zep::UiImage>();
      // Built off the scene and added last, so the run controller enters it with its numbers and
      // references already filled in.
      auto level = zep::SceneObject::createDetached(app, "Level");
      lm = &level->addComponent<LevelManager>();
      lm->canvas = canvas;
      lm->time = time;
      lm->timeFor3Stars = for3;
      lm->timeFor2Stars = for2;
      lm->romorkgereklimi = trailer;
      lm->GUIGameControls = controls;
      lm->GUIResults = results;
      lm->tcamera = camera;
      lm->tpause = pause;
      lm->GUIButtonNextLevel = next;
      lm->TimerLabel = timer;
      lm->GUITask = task;
      lm->starsResult = stars;
      lm->resultLabel = result;
      app.addToScene(level);
    });
    EXPECT_TRUE(h.app().loadSceneNow(scene));
    h.frame();  // start
  }
};

TEST(LevelManager, StartShowsTheTaskAndSetsTheRunFlags) {
  // Left over from an earlier run: the flag is static and survives a scene change, so start has to
  // clear it.
  LevelManager::gameEnded = true;
  LevelFixture f("level_3", 30, 20, 10, /*trailer=*/true);
  EXPECT_EQ(f.task->text(), "Task: Attach the trailer");
  EXPECT_FALSE(LevelManager::gameEnded);
  EXPECT_TRUE(LevelManager::requireTrailerToWin);
  EXPECT_EQ(f.h.app().time().targetFrameRate(), 60);
  // The flags are static, so those of the first level are checked before a second one starts.
  LevelFixture g("level_4");
  EXPECT_EQ(g.task->text(), "Task: Park in the parking zone");
}

TEST(LevelManager, CountsDownOnceASecondAndTimesOutAtTheThirtiethTick) {
  LevelFixture f;
  f.h.seconds(1.0f);
  EXPECT_EQ(f.timer->text(), "29");
  EXPECT_TRUE(f.controls->activeSelf()) << "each tick shows the controls";
  // 30 - 1 = 29 after the first tick, 29 - 28 = 1 here; the level is lost on reaching 0, not after
  // it.
  f.h.seconds(28.0f);
  EXPECT_EQ(f.timer->text(), "1");
  EXPECT_FALSE(LevelManager::gameEnded);
  f.h.seconds(1.0f);
  EXPECT_EQ(f.timer->text(), "0");
  EXPECT_TRUE(LevelManager::gameEnded);
  EXPECT_EQ(f.result->text(), "Time Out!");
  EXPECT_TRUE(f.results->activeSelf());
  EXPECT_FALSE(f.next->activeSelf());
  EXPECT_FALSE(f.canvas->activeSelf());
  // Ticks show the controls, so the one that ends the run must leave them hidden or they would
  // stay up over the results.
  EXPECT_FALSE(f.controls->activeSelf());
  EXPECT_FALSE(f.pause->activeSelf());
  EXPECT_FALSE(f.camera->activeSelf());
  f.h.seconds(3.0f);
  EXPECT_EQ(f.lm->time, 0) << "the clock stopped";
}

TEST(LevelManager, ClockHeldByTimeScaleZero) {
  LevelFixture f;
  f.h.app().time().setTimeScale(0);
  f.h.seconds(5.0f);
  EXPECT_EQ(f.lm->time, 30);
  f.h.app().time().setTimeScale(1);
  f.h.seconds(1.0f);
  EXPECT_EQ(f.lm->time, 29);
}

TEST(LevelManager, StartAtZeroOrBelowLosesAtTheFirstTick) {
  // The tick subtracts first and then tests for zero or less: 0 becomes -1, which is shown and
  // loses. A test for exactly 0 would let the clock run on.
  LevelFixture f("level_2", 0);
  f.h.seconds(1.0f);
  EXPECT_EQ(f.timer->text(), "-1");
  EXPECT_EQ(f.result->text(), "Time Out!");
}

TEST(LevelManager, StarsByTimeLeftIncludeEquality) {
  struct Case {
    int time, for3, for2, stars;
    const char* text;
  } cases[] = {
      {20, 20, 10, 3, "Excellent!"},       {19, 20, 19, 2, "Good job!"},
      {9, 20, 10, 1, "Could be better.."}, {5, 0, 0, 3, "Excellent!"},
      {-2, 0, 0, 1, "Could be better.."},
  };
  // The start frame is shorter than a tick, so Win sees the case's own time. Reaching a limit
  // exactly is enough: 20 against 20 gives three stars, 19 against 20 and 19 gives two, and -2
  // misses even limits of 0 but still gets one.
  for (const auto& c : cases) {
    LevelFixture f("level_3", c.time, c.for3, c.for2);
    f.lm->Win();
    SCOPED_TRACE(c.time);
    EXPECT_EQ(f.h.prefs().getString("level3star"), std::to_string(c.stars));
    EXPECT_EQ(f.result->text(), c.text);
    EXPECT_EQ(f.stars->texture().name(), "Stars_" + std::to_string(c.stars));
    EXPECT_EQ(f.h.prefs().getString("level4"), "unlocked");
    EXPECT_EQ(LevelManager::nextLevel, 4);
    EXPECT_TRUE(LevelManager::gameEnded);
    EXPECT_TRUE(f.results->activeSelf());
    EXPECT_TRUE(f.next->activeSelf());
    EXPECT_FALSE(f.pause->activeSelf());
  }
}

TEST(LevelManager, EveryWinOverwritesTheStarRecord) {
  LevelFixture f("level_3", 30, 20, 10);
  f.lm->Win();
  // 30 reaches the limit of 20 for three stars; 1 misses both 20 and 10. The later, worse result
  // is the one kept, and gameEnded does not block a second Win.
  f.lm->time = 1;
  f.lm->Win();
  EXPECT_EQ(f.h.prefs().getString("level3star"), "1");
}

TEST(LevelManager, LastLevelShowsTheAllLevelsMessageOnlyOnceTheProgressViewStarted) {
  {
    // No progress view has started, so totalLevels is 0 and level 21 is treated as an ordinary
    // win. Still no level 22 is unlocked.
    LevelFixture f("level_21");
    f.lm->Win();
    EXPECT_EQ(GameManager::totalLevels, 0);
    EXPECT_EQ(f.result->text(), "Excellent!");
    EXPECT_TRUE(f.next->activeSelf());
    EXPECT_EQ(f.h.prefs().getString("level21star"), "3");
    EXPECT_FALSE(f.h.prefs().hasKey("level22"));
  }
  {
    LevelFixture f("level_21");
    f.h.app().createObject("Progress").addComponent<GameManager>();
    // The view sets totalLevels to 21 when it starts, which needs a frame before Win can make use
    // of it.
    f.h.frame();
    EXPECT_EQ(GameManager::totalLevels, 21);
    f.lm->Win();
    EXPECT_EQ(f.result->text(), "Congratulations! You've unlocked all levels");
    EXPECT_FALSE(f.next->activeSelf());
    EXPECT_EQ(f.h.prefs().getString("level21star"), "3");
  }
  {
    LevelFixture f("level_20");
    f.lm->Win();
    EXPECT_EQ(f.h.prefs().getString("level20star"), "3");
    EXPECT_EQ(f.h.prefs().getString("level21"), "unlocked");
  }
}

TEST(LevelManager, LossAfterAWinReplacesTheTextAndKeepsTheRecords) {
  LevelFixture f("level_5");
  f.lm->Win();
  f.lm->GameOver("Cargo !! Crashed!");
  EXPECT_EQ(f.result->text(), "Cargo !! Crashed!");
  EXPECT_FALSE(f.next->activeSelf());
  EXPECT_EQ(f.h.prefs().getString("level5star"), "3");
  EXPECT_EQ(f.h.prefs().getString("level6"), "unlocked");
  EXPECT_EQ(f.stars->texture().name(), "Stars_3") << "a loss leaves the picture";
}

TEST(LevelManager, EmptyReferenceStopsWinAtThatStepAndKeepsEarlierSteps) {
  LevelFixture f("level_7");
  f.lm->tpause.reset();
  // Called through the lifecycle so that the empty reference ends up as a log entry and the test
  // can go on to look at what was done.
  f.h.app().lifecycle().invoke(*f.lm, "Win",
                               [](zep::Component& c) { static_cast<LevelManager&>(c).Win(); });
  EXPECT_FALSE(f.canvas->activeSelf());
  EXPECT_TRUE(f.results->activeSelf());
  EXPECT_TRUE(f.camera->activeSelf()) << "the step after the empty reference did not run";
  EXPECT_FALSE(f.h.prefs().hasKey("level7star"));
  EXPECT_TRUE(f.h.log().contains("MissingReference"));
}

TEST(LevelManager, WinOutsideALevelSceneEndsTheScreenButRecordsNothing) {
  // No second piece, an empty one, and one that is not a number.
  for (const char* scene : {"menu", "level_", "level_x"}) {
    SCOPED_TRACE(scene);
    LevelFixture f(scene);
    f.lm->Win();
    f.lm->Win();  // a goal held every physics step wins again and again
    EXPECT_TRUE(f.results->activeSelf());
    EXPECT_FALSE(f.camera->activeSelf());
    // The keys a bad name would produce if it were read as level 0: its stars, and the unlocking
    // and stars of level 1.
    for (const char* key : {"level0star", "level1", "level1star"})
      EXPECT_FALSE(f.h.prefs().hasKey(key)) << key;
    EXPECT_EQ(LevelManager::nextLevel, 0);
    // Two wins, one entry: the message is given once, not at each call.
    EXPECT_EQ(f.h.log().count("has no level number"), 1u);
  }
}

TEST(LevelManager, TheLargestLevelNumberHasNoNextLevel) {
  // n + 1 would overflow: the next level stays at the top of the range, as the attempt
  // counter does, and nothing is unlocked.
  LevelFixture f("level_2147483647");
  f.lm->Win();
  EXPECT_EQ(LevelManager::nextLevel, 2147483647);
  EXPECT_TRUE(LevelManager::gameEnded);
  EXPECT_EQ(f.result->text(), "Excellent!");
  EXPECT_FALSE(f.h.prefs().hasKey("level-2147483648"));
}

TEST(LevelManager, LevelIdIsTheSecondPieceOfTheName) {
  // LevelId works on its argument alone, so a controller outside any scene will do. The name is
  // split at underscores, and one without an underscore gives an empty piece rather than a
  // failure.
  LevelManager lm;
  EXPECT_EQ(lm.LevelId("level_12"), "12");
  EXPECT_EQ(lm.LevelId("level_3_night"), "3");
  EXPECT_EQ(lm.LevelId("menu"), "");
}

}  // namespace
