// Level 2 driven for real: the truck is driven into the bay with the on-screen pedals and
// held there, or driven out just before the four seconds are up and reversed back in.
#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "game/goals/parking_manager.h"
#include "game/levelflow/level_manager.h"
#include "scenes/content_scene.h"

namespace {

using game::goals::ParkingManager;
using game::levelflow::LevelManager;

constexpr int kFps = 60;

struct ParkingLevel : scenes_test::ContentHarness {
  ParkingManager& bay;
  glm::vec2 gas, brake, gearDown;

  ParkingLevel()
      : ContentHarness("level_2"),
        bay(*h.object("Bay").getComponent<ParkingManager>()),
        gas(centre("Controls/Gas")),
        brake(centre("Controls/Brake")),
        gearDown(centre("Controls/GearDown")) {}

  glm::vec2 centre(std::string_view path) {
    return image(path).screenRect(h.width, h.height).center();
  }
  // Gas for `frames`, then the brake held (finger 1) from the next frame on.
  void driveThenBrake(int frames) {
    h.touchBegin(0, gas);
    h.frame(frames);
    h.touchEnd(0);
    h.touchBegin(1, brake);
  }
  // Frames until every bay volume is satisfied (-1 if not within `limit`).
  int framesUntilParked(int limit) {
    for (int f = 0; f < limit; ++f) {
      h.frame();
      if (bay.isFinish) return f;
    }
    return -1;
  }
  zep::Color marking() {
    return h.object("Bay/Marking").getComponent<zep::MeshRenderer>()->material().color;
  }
  bool won() { return LevelManager::gameEnded && text("Level/Results/ResultLabel") != "Time Out!"; }
};

TEST(ParkingLevelScene, HeldInTheBayForFourSecondsWins) {
  ParkingLevel p;
  p.h.frame(10);
  EXPECT_EQ(p.marking(), zep::Color::white());
  p.driveThenBrake(240);
  ASSERT_GE(p.framesUntilParked(60), 0);
  EXPECT_EQ(p.text("Countdown/Digit"), "3");
  EXPECT_EQ(p.marking(), (zep::Color{0, 1, 0, 1}));
  EXPECT_TRUE(p.h.object("Countdown").activeSelf());

  p.h.frame(4 * kFps - 2);  // 3.97 s after the first parked frame
  EXPECT_EQ(p.text("Countdown/Digit"), "0");
  EXPECT_FALSE(LevelManager::gameEnded);
  p.h.frame(2);
  EXPECT_TRUE(p.h.object("Parked").activeSelf());
  EXPECT_FALSE(p.h.object("Countdown").activeSelf());
  p.h.frame();
  ASSERT_TRUE(p.won());
  EXPECT_EQ(p.app().prefs().getString("level2star"), "3");
  EXPECT_EQ(p.app().prefs().getString("level3"), "unlocked");
}

TEST(ParkingLevelScene, LeavingAfterThreePointNineSecondsStartsTheCountAgain) {
  // How long the truck takes from a standstill in the bay to lose a volume on the gas:
  // measured on one run, so that the second leaves 3.9 s after it parked.
  int delay = 0;
  {
    ParkingLevel probe;
    probe.h.frame(10);
    probe.driveThenBrake(240);
    ASSERT_GE(probe.framesUntilParked(60), 0);
    probe.h.frame(kFps);
    probe.h.touchEnd(1);
    probe.h.touchBegin(0, probe.gas);
    while (probe.bay.isFinish && delay < 2 * kFps) {
      probe.h.frame();
      ++delay;
    }
    ASSERT_LT(delay, 2 * kFps);
  }

  ParkingLevel p;
  p.h.frame(10);
  p.driveThenBrake(240);
  ASSERT_GE(p.framesUntilParked(60), 0);
  const int leaveAt = 234;  // frames after the first parked one: 3.9 s
  p.h.frame(leaveAt - delay - 1);
  p.h.touchEnd(1);
  p.h.touchBegin(0, p.gas);
  int parkedFor = leaveAt - delay;
  while (p.bay.isFinish && parkedFor < 4 * kFps) {
    p.h.frame();
    ++parkedFor;
  }
  ASSERT_FALSE(p.bay.isFinish);
  EXPECT_NEAR(parkedFor, leaveAt, 1);
  EXPECT_EQ(p.text("Countdown/Digit"), "3");
  EXPECT_EQ(p.marking(), zep::Color::white());
  EXPECT_FALSE(p.h.object("Countdown").activeSelf());

  // Stop, shift down twice into reverse, and back into the bay.
  p.h.touchEnd(0);
  p.h.touchBegin(1, p.brake);
  p.h.frame(kFps);
  EXPECT_FALSE(p.h.object("Parked").activeSelf());  // the first count never completed
  for (int i = 0; i < 2; ++i) {
    p.h.tap(p.gearDown);
    p.h.frame(40);
  }
  p.h.touchEnd(1);
  p.h.frame();
  p.h.touchBegin(0, p.gas);
  ASSERT_GE(p.framesUntilParked(3 * kFps), 0);
  p.h.touchEnd(0);
  p.h.touchBegin(1, p.brake);
  EXPECT_EQ(p.text("Countdown/Digit"), "3");
  p.h.frame(4 * kFps - 2);
  EXPECT_FALSE(p.h.object("Parked").activeSelf());
  EXPECT_TRUE(p.bay.isFinish);  // it stopped inside
  p.h.frame(3);
  EXPECT_TRUE(p.won());
}

}  // namespace
