// Level 1 driven for real through the runner: the truck is driven down the road with the
// gas pedal into "WinPoint", the stars follow the time left, and the next-level button
// leads through the loading scene to level 2.
#include <gtest/gtest.h>

#include "scenes/content_scene.h"

namespace {

using scenes_test::runScript;

// The gas pedal's centre at 1280 x 720 (anchored at the bottom-right corner).
constexpr const char* kGas = "1190 115";

TEST(GoalLevelScene, DrivingIntoTheGoalWinsWithStarsByTheTimeLeft) {
  const struct {
    int startFrame;
    const char* stars;
    const char* message;
  } drives[] = {
      {10, "3", "Excellent!"},  // straight away: about 43 s left
      {10 + 8 * 60, "2",
       "Good job!"},  // after waiting 8 s, past the risen barrier: about 35 s left
  };
  for (const auto& d : drives) {
    SCOPED_TRACE(d.startFrame);
    zep::RunOptions o;
    o.scene = "level_1";
    o.frames = d.startFrame + 1300;
    const auto r = runScript(o, std::to_string(d.startFrame) + " hold 0 " + kGas + " 1250\n");
    ASSERT_EQ(r.code, 0) << r.errors;
    EXPECT_EQ(r.field("Level/Results/ResultLabel", "UiText", "text"), d.message);
    EXPECT_EQ(r.field("Level/Results/Stars", "UiImage", "texture"),
              std::string("Stars_") + d.stars);
    EXPECT_EQ(r.report["prefs"]["level1star"], d.stars);
    EXPECT_EQ(r.report["prefs"]["level2"], "unlocked");
    EXPECT_EQ(r.report["statics"]["LevelManager.nextLevel"], 2);
    EXPECT_EQ(r.object("Level/Results/Next")["active"], true);
    // At 1280 x 720 the next-level button stands at x = 1280 div 9 + 640, a quarter up.
    const auto next = r.field("Level/Results/Next", "UiImage", "pixelInset");
    EXPECT_EQ(next[0], 782);
    EXPECT_EQ(next[1], 180);
    EXPECT_FLOAT_EQ(next[2].get<float>(), 1280.0f / 6.5f);
    EXPECT_EQ(r.object("Controls")["active"], false);
    // The truck's dashboard went with the controls: nothing of it over the results panel.
    EXPECT_EQ(r.object("Truck/Dashboard")["active"], false);
    for (const auto& g : r.report["gui"]) EXPECT_NE(g["texture"], "Takometre");
    // It got there by driving: it stands in the goal volume at the end of the road.
    EXPECT_GT(r.object("Truck")["position"][2].get<float>(), 70.0f);
  }
}

// The barrier arm is solid: a truck that reaches it while it is down waits at it, nose
// against the arm, and drives on under it once it has risen.
TEST(GoalLevelScene, TheLoweredBarrierStopsTheTruckUntilItRises) {
  zep::RunOptions o;
  o.scene = "level_1";
  const std::string script = std::string("310 hold 0 ") + kGas + " 1250\n";
  o.frames = 600;  // 10 s: the arm has been down since 7 s and rises at 10 s
  const auto held = runScript(o, script);
  ASSERT_EQ(held.code, 0) << held.errors;
  const float noseZ = held.object("Truck")["position"][2].get<float>() + 3.5f;
  EXPECT_NEAR(noseZ, 15.0f - 0.1f, 0.3f);  // the arm, 0.2 m thick, stands at z = 15
  o.frames = 1560;
  const auto later = runScript(o, script);
  ASSERT_EQ(later.code, 0) << later.errors;
  EXPECT_EQ(later.report["statics"]["LevelManager.gameEnded"], true);
  EXPECT_EQ(later.report["prefs"]["level2"], "unlocked");
}

TEST(GoalLevelScene, TheNextLevelButtonOpensLevelTwoThroughLoading) {
  zep::RunOptions o;
  o.scene = "level_1";
  o.frames = 1120;
  const auto r = runScript(o, std::string("10 hold 0 ") + kGas +
                                  " 1060\n"
                                  "1090 tap @Level/Results/Next\n");
  ASSERT_EQ(r.code, 0) << r.errors;
  EXPECT_EQ(r.report["scenesLoaded"], nlohmann::json::array({"level_1", "loading", "level_2"}));
  EXPECT_EQ(r.report["scene"], "level_2");
  EXPECT_EQ(r.report["prefs"]["carpmak"], 1);
  EXPECT_EQ(r.report["statics"]["GameManager.levelToLoad"], "level_2");
  EXPECT_EQ(r.report["statics"]["LevelManager.gameEnded"], false);
}

}  // namespace
