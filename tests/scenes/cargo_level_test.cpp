// Levels 3 and 6 driven for real: the truck carries its loads into the loading zone, the
// counters show what their rules say and the level is won three seconds after the last
// load arrived; flooring the gas with level 20's slippery loads throws them onto the ground.
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/app.h"
#include "engine/physics/rigid_body.h"
#include "game/levelflow/level_manager.h"
#include "scenes/content_scene.h"

namespace {

using game::levelflow::LevelManager;

constexpr int kFps = 60;
constexpr float kZoneStart = 40.0f - 7.0f;  // the loading zone spans z 33..47
constexpr float kLoadHalf = 0.4f;

struct CargoLevel : scenes_test::ContentHarness {
  glm::vec2 gas, brake;
  std::vector<zep::SceneObject*> loads;
  std::vector<std::string> counts;  // every text the counter showed, in order
  std::vector<int> arrivals;        // the frame each load first reached into the zone
  int frame = 0, ended = -1;

  explicit CargoLevel(const std::string& level)
      : ContentHarness(level),
        gas(image("Controls/Gas").screenRect(h.width, h.height).center()),
        brake(image("Controls/Brake").screenRect(h.width, h.height).center()) {
    for (const auto& root : app().roots())
      if (root->name().rfind("yuk", 0) == 0) loads.push_back(root.get());
    arrivals.assign(loads.size(), -1);
  }

  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      h.frame();
      ++frame;
      const std::string& shown = text("CargoCount");
      if (counts.empty() || counts.back() != shown) counts.push_back(shown);
      for (size_t k = 0; k < loads.size(); ++k)
        if (arrivals[k] < 0 && loads[k]->transform().position().z + kLoadHalf > kZoneStart)
          arrivals[k] = frame;
      if (ended < 0 && LevelManager::gameEnded) ended = frame;
    }
  }
  void gasFor(int frames) {
    h.touchBegin(0, gas);
    step(frames);
    h.touchEnd(0);
    step();
  }
  // The zone lies in a dead end: drive on until the truck's middle is `brakeAt` metres up
  // the road, then stand on the brake until it stops in the zone.
  void driveInAndStop(float brakeAt) {
    h.touchBegin(0, gas);
    for (int i = 0; i < 60 * kFps && h.object("Truck").transform().position().z < brakeAt; ++i)
      step();
    h.touchMove(0, brake);
    step(5 * kFps);
    h.touchEnd(0);
    step();
  }
  int lastArrival() const {
    int last = -1;
    for (int a : arrivals) {
      if (a < 0) return -1;
      last = std::max(last, a);
    }
    return last;
  }
};

TEST(CargoLevelScene, NumberedLoadsCountOnceEachAndWinThreeSecondsAfterTheLast) {
  CargoLevel c("level_3");
  c.step(10);
  c.driveInAndStop(35);
  ASSERT_EQ(c.loads.size(), 3u);
  ASSERT_GE(c.lastArrival(), 0) << "the loads never reached the zone";
  EXPECT_EQ(c.counts, (std::vector<std::string>{"0/3", "1/3", "2/3", "3/3"}));
  ASSERT_GE(c.ended, 0);
  EXPECT_NEAR(c.ended - c.lastArrival(), 3 * kFps, 2);
  EXPECT_EQ(c.text("Level/Results/ResultLabel"), "Excellent!");
  EXPECT_EQ(c.app().prefs().getString("level3star"), "3");
  EXPECT_EQ(c.app().prefs().getString("level4"), "unlocked");
}

TEST(CargoLevelScene, IdenticalLoadsWinOnTheThirdArrivalWithTheCountAtTwo) {
  CargoLevel c("level_6");
  c.step(10);
  // Pull away in short pushes of the pedal, then drive on.
  for (int i = 0; i < 12; ++i) {
    c.gasFor(20);
    c.step(19);
  }
  c.driveInAndStop(35);
  ASSERT_GE(c.lastArrival(), 0) << "the loads never reached the zone";
  EXPECT_EQ(c.counts, (std::vector<std::string>{"0/3", "1/3", "2/3"}));
  ASSERT_GE(c.ended, 0);
  EXPECT_NEAR(c.ended - c.lastArrival(), 3 * kFps, 2);
  EXPECT_EQ(c.text("Level/Results/ResultLabel"), "Excellent!");
  EXPECT_EQ(c.text("CargoCount"), "2/3");
}

TEST(CargoLevelScene, LoadsThrownOntoTheGroundEndTheRunOnceAndForAll) {
  CargoLevel c("level_20");
  c.step(10);
  c.h.touchBegin(0, c.gas);  // floored from a standstill
  c.step(6 * kFps);
  ASSERT_GE(c.ended, 0) << "the loads stayed on";
  EXPECT_EQ(c.text("Level/Results/ResultLabel"), "Cargo !! Crashed!");
  EXPECT_FALSE(c.h.object("Level/Results/Next").activeSelf());

  // Another load knocked off later: its landing changes nothing.
  zep::SceneObject* onBoard = nullptr;
  for (auto* load : c.loads)
    if (load->transform().position().y > 1.0f) onBoard = load;
  ASSERT_NE(onBoard, nullptr);
  onBoard->getComponent<zep::RigidBody>()->setVelocity({4, 2, 0});
  const std::string timer = c.text("Level/Canvas/Timer");
  c.step(3 * kFps);
  EXPECT_LT(onBoard->transform().position().y, 0.5f) << "it landed on the ground";
  EXPECT_EQ(c.text("Level/Results/ResultLabel"), "Cargo !! Crashed!");
  EXPECT_EQ(c.text("Level/Canvas/Timer"), timer);
  EXPECT_EQ(c.app().prefs().getString("level20star"), "");
}

}  // namespace
