// The road is enforced: on the campaign's levels where the road bends, the autopilot sent
// straight from the start to the task (its route taken away, so it cuts across the grass)
// pays for leaving the road — the level is lost or won with fewer than three stars — while
// the same autopilot on the road never leaves it. A level whose verges are "yasak" ends
// the run the moment a wheel goes over them. A coupled trailer's wheels count as the truck's
// do; an uncoupled one waiting off the road is none of the driver's doing.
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

// Level 5 (the first hitch) with the paved ground behind the start cut to the 6 m the truck
// stands on, so that the trailer behind it stands on the grass: coupled where a coupled
// trailer rides, or uncoupled where the level leaves it.
nlohmann::json trailerOnTheGrass(bool coupled) {
  nlohmann::json doc = scenes_test::contentSceneJson("level_5");
  for (auto& o : doc["objects"]) {
    if (o.value("name", "") == "Paved")
      for (auto& area : o["children"])
        if (area.value("name", "") == "Behind") {
          area["position"][2] = -3.0;
          area["scale"][2] = 6.0;
        }
    if (o.value("name", "") == "Trailer") {
      o["position"][2] = coupled ? -7.6 : -10.6;
      o["overrides"][0]["fields"]["coupled"] = coupled;
    }
  }
  return doc;
}

TEST(RoadRule, ACoupledTrailersWheelsKeepToTheRoadAsTheTrucksDo) {
  for (const bool coupled : {true, false}) {
    SCOPED_TRACE(coupled ? "coupled" : "waiting uncoupled");
    scenes_test::ContentHarness t("runner_fixture");
    t.openChanged("level_5", trailerOnTheGrass(coupled));
    t.h.seconds(0.5f);  // less than the second after which being off costs again
    const auto* rule = t.app().findPath("RoadRule")->getComponent<StayOnRoad>();
    EXPECT_EQ(rule->timesOff, coupled ? 1 : 0);
    EXPECT_EQ(rule->secondsLost, coupled ? 5 : 0);
  }
}

}  // namespace
