// The road is enforced: on the campaign's levels where the road bends, the autopilot sent
// straight from the start to the task (its route taken away, so it cuts across the grass)
// pays for leaving the road — the level is lost or won with fewer than three stars — while
// the same autopilot on the road never leaves it. A level whose verges are "yasak" ends
// the run the moment a wheel goes over them.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/app.h"
#include "game/goals/stay_on_road.h"
#include "game/levelflow/level_manager.h"
#include "scenes/content_scene.h"
#include "tools/autopilot.h"

namespace {

using game::goals::StayOnRoad;
using game::levelflow::LevelManager;

struct Drive {
  std::string result, stars;
  int timesOff = 0, secondsLost = 0;
};

// Plays `level` with the autopilot; `acrossTheGrass` takes its route away first, and
// `yasak` makes the level's verges forbidden (else they are as the level has them).
Drive drive(int level, bool acrossTheGrass, bool yasak = false) {
  scenes_test::ContentHarness t("level_" + std::to_string(level));
  zep::App& app = t.app();
  auto* rule = app.findPath("RoadRule")->getComponent<StayOnRoad>();
  EXPECT_NE(rule, nullptr);
  if (!rule) return {};
  rule->yasak = rule->yasak || yasak;
  if (acrossTheGrass) {
    app.destroy(*app.find("AutopilotRoute"));
    t.h.frame();
  }
  zep::Autopilot pilot(app);
  zep::FrameInput in;
  for (int frame = 0; frame < 60 * 150 && !pilot.done(); ++frame) {
    pilot.fill(frame, in);
    app.frame(in);
  }
  Drive d;
  if (LevelManager::gameEnded) d.result = t.text("Level/Results/ResultLabel");
  d.stars = app.prefs().getString("level" + std::to_string(level) + "star");
  d.timesOff = rule->timesOff;
  d.secondsLost = rule->secondsLost;
  return d;
}

TEST(RoadRule, ACutAcrossTheGrassCostsTheStarsTheRoadWouldHaveWon) {
  // A goal past a curve, numbered loads round a curve, a side-on bay past a tight curve
  // (its verges yasak), a trailer fetched from a lay-by.
  for (const int level : {9, 12, 16, 13}) {
    SCOPED_TRACE("level " + std::to_string(level));
    const Drive road = drive(level, false);
    EXPECT_EQ(road.stars, "3") << road.result;
    EXPECT_EQ(road.timesOff, 0);
    const Drive grass = drive(level, true);
    EXPECT_GT(grass.timesOff, 0);
    if (grass.result != "Off the road!") {
      EXPECT_GE(grass.secondsLost, 5 * grass.timesOff);
    }
    EXPECT_NE(grass.stars, "3") << grass.result;
  }
}

TEST(RoadRule, OverAYasakVergeTheRunEndsAtOnce) {
  const Drive d = drive(9, true, true);
  EXPECT_EQ(d.result, "Off the road!");
  EXPECT_EQ(d.timesOff, 1);
  EXPECT_EQ(d.secondsLost, 0);
  EXPECT_EQ(d.stars, "");
}

}  // namespace
