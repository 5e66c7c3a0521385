// The goal volume, the cargo crash and the parked switch, on the real physics world where
// a body is driven or dropped, and with direct calls where a table of names is clearer.
#include <gtest/gtest.h>

#include "engine/physics/collision.h"
#include "game/goals/arabacarpma.h"
#include "game/goals/k_yeredustu.h"
#include "game/goals/parkedildi.h"
#include "goal_level.h"

namespace {

using game::goals::arabacarpma;
using game::goals::k_yeredustu;
using game::goals::parkedildi;
using goals_test::GoalLevel;
using goals_test::LevelManager;

// Checks three components that end a run by calling the level controller they are given: one wins
// on staying in the goal volume, one loses on a cargo collision, one wins when its object is
// switched on. Each test builds a GoalLevel, hands its controller to the component before any
// contact, and then reads the call counts and the result label. The first two components respect a
// run that has already ended; the third wins regardless.
TEST(arabacarpma, TruckDrivenIntoWinPointWinsOnceWhileItStaysThere) {
  GoalLevel level;
  level.box("WinPoint", {0, 0, 0}, {4, 4, 4}, /*trigger=*/true);
  auto& truck = level.body("Truck", {0, 0, -8}, {2, 2, 4});
  truck.object().setTag("Player");
  truck.object().addComponent<arabacarpma>().levelManager = level.lm;
  truck.setVelocity({0, 0, 2});

  level.h.seconds(1.0f);
  // The truck's nose starts at -6 and the volume begins at -2, so at 2 units a second they meet
  // after 2 seconds. Here the nose has reached about -4.
  EXPECT_EQ(level.lm->wins, 0) << "still on its way";
  level.h.seconds(3.0f);  // in the volume for well over a second of physics steps
  // After 4 seconds the centre is near 0, so the truck is still inside and the single win is not
  // due to its having left.
  EXPECT_LT(truck.object().transform().position().z, 2.0f);
  EXPECT_EQ(level.lm->wins, 1);
  EXPECT_TRUE(LevelManager::gameEnded);
  EXPECT_EQ(level.result->text(), "Excellent!");
  EXPECT_EQ(level.h.prefs().getString("level1star"), "3");
}

TEST(arabacarpma, OnlyTheExactGoalNameWinsAndOnlyWhileTheRunGoesOn) {
  GoalLevel level;
  auto& goal = level.app().createObject("Car").addComponent<arabacarpma>();
  goal.levelManager = level.lm;
  for (const char* name : {"winpoint", "WinPoint ", "WinPoint2", "Terrain", ""}) {
    goal.onTriggerStay(level.box(name, {0, 0, 0}, {1, 1, 1}, true));
    EXPECT_EQ(level.lm->wins, 0) << "'" << name << "'";
  }
  // The run now ends by a loss, so even the exact name must leave both the win count and the label
  // alone.
  level.lm->GameOver("Time Out!");
  goal.onTriggerStay(level.box("WinPoint", {0, 0, 0}, {1, 1, 1}, true));
  EXPECT_EQ(level.lm->wins, 0) << "the run had ended";
  EXPECT_EQ(level.result->text(), "Time Out!");
}

TEST(k_yeredustu, CargoHittingTheTerrainEndsTheRunOnceAndLaterHitsChangeNothing) {
  GoalLevel level("level_3");
  level.box("Terrain", {0, -0.5f, 0}, {20, 1, 20}, false);
  level.box("Bed", {5, 1, 0}, {2, 0.2f, 2}, false);
  auto drop = [&](const char* name, glm::vec3 at) {
    auto& cargo = level.body(name, at, {0.5f, 0.5f, 0.5f}, /*gravity=*/true);
    cargo.object().addComponent<k_yeredustu>().levelManager = level.lm;
    return &cargo;
  };

  // The bed's top is at 1.1 and the load's underside at 1.35, so it falls a quarter of a unit and
  // rests there, above the terrain but not touching it.
  drop("yuk1", {5, 1.6f, 0});  // lands on the truck bed: not the ground
  level.h.seconds(2.0f);
  EXPECT_EQ(level.lm->losses, 0) << "resting on the bed ends nothing";

  drop("yuk2", {0, 2, 0});
  level.h.seconds(1.5f);
  EXPECT_EQ(level.lm->losses, 1);
  EXPECT_EQ(level.result->text(), "Cargo !! Crashed!");
  EXPECT_TRUE(LevelManager::gameEnded);

  // This load has its own component, so a flag remembered by the one on yuk2 could not keep the
  // count at 1. It lands clear of both the bed and yuk2.
  drop("yuk3", {2, 2, 0});
  level.h.seconds(2.0f);
  EXPECT_EQ(level.lm->losses, 1) << "a later hit changes nothing";
  EXPECT_EQ(level.result->text(), "Cargo !! Crashed!");
}

TEST(k_yeredustu, OnlyTheExactGroundAndForbiddenNamesCountAndNotAfterAWin) {
  struct Case {
    const char* name;
    bool crashes;
  } cases[] = {{"Terrain", true}, {"yasak", true},   {"terrain", false}, {"Terrain ", false},
               {"Yasak", false},  {"yasak2", false}, {"Ground", false},  {"", false}};
  for (const auto& c : cases) {
    // A new level for each name, since a crash ends the run and would hide what the next name
    // does.
    GoalLevel level;
    auto& cargo = level.app().createObject("Cargo").addComponent<k_yeredustu>();
    cargo.levelManager = level.lm;
    zep::Collision hit;
    hit.collider = &level.box(c.name, {0, 0, 0}, {1, 1, 1}, false);
    cargo.onCollisionEnter(hit);
    EXPECT_EQ(level.lm->losses, c.crashes ? 1 : 0) << "'" << c.name << "'";
    cargo.onCollisionStay(hit);
    cargo.onCollisionExit(hit);
    EXPECT_EQ(level.lm->losses, c.crashes ? 1 : 0) << "only a beginning collision counts";
  }
  GoalLevel won;
  auto& cargo = won.app().createObject("Cargo").addComponent<k_yeredustu>();
  cargo.levelManager = won.lm;
  won.lm->Win();
  zep::Collision hit;
  hit.collider = &won.box("Terrain", {0, 0, 0}, {1, 1, 1}, false);
  cargo.onCollisionEnter(hit);
  EXPECT_EQ(won.lm->losses, 0);
  EXPECT_EQ(won.result->text(), "Excellent!");
}

TEST(parkedildi, SwitchingItsObjectOnWinsEvenAfterTheRunHasEnded) {
  GoalLevel level("level_2");
  auto& parked = level.app().createObject("Parked");
  parked.setActive(false);
  // The object is switched off before the component is added, so the component has no active frame
  // until the test gives it one.
  parked.addComponent<parkedildi>().levelManager = level.lm;
  level.h.seconds(1.0f);
  EXPECT_EQ(level.lm->wins, 0);

  level.lm->GameOver("Time Out!");
  parked.setActive(true);
  level.h.frame(3);
  EXPECT_EQ(level.lm->wins, 1) << "once, in its first active frame";
  EXPECT_EQ(level.result->text(), "Excellent!");
  // The scene is level_2, so winning it unlocks the level after it.
  EXPECT_EQ(level.h.prefs().getString("level3"), "unlocked");
}

}  // namespace
