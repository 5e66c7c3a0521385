// The campaign's levels against a player who only floors the gas and shifts up: turned any
// way at the start the truck stays inside the world (a wall round every level's ground);
// driven straight from the start it wins no level past the first; and aimed down a
// loading zone's road, a truck that does not stop there delivers nothing (the zones lie in
// dead ends).
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/scene_io/field_writer.h"
#include "game/levelflow/level_manager.h"
#include "scenes/content_scene.h"

namespace {

using game::levelflow::LevelManager;

constexpr int kFps = 60;
constexpr int kLevels = 21;

struct Bounds {
  float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f, low = 1e9f;
};

// The ground's extent and lowest point, from the collider of the object named "Terrain".
Bounds groundOf(zep::App& app) {
  Bounds b;
  zep::SceneObject* ground = app.find("Terrain");
  if (!ground) return b;
  const glm::vec3 p = ground->transform().position();
  if (ground->getComponent<zep::BoxCollider>()) {
    const glm::vec3 s = ground->transform().lossyScale();
    return {p.x - s.x / 2, p.x + s.x / 2, p.z - s.z / 2, p.z + s.z / 2, p.y + s.y / 2 - 6};
  }
  // A height field, centred on its object, `columns` by `rows` points `cellSize` apart.
  const zep::Component* field = ground->getComponent("HeightFieldCollider");
  EXPECT_NE(field, nullptr);
  if (!field) return b;
  const auto fields = zep::writeComponent(*field)["fields"];
  const float cell = fields["cellSize"].get<float>();
  const float w = (fields["columns"].get<int>() - 1) * cell,
              d = (fields["rows"].get<int>() - 1) * cell;
  float low = 1e9f;
  for (const auto& h : fields["heights"]) low = std::min(low, h.get<float>());
  return {p.x - w / 2, p.x + w / 2, p.z - d / 2, p.z + d / 2, p.y + low - 6};
}

struct HeldGas : scenes_test::ContentHarness {
  glm::vec2 gas, gearUp;
  explicit HeldGas(int level)
      : ContentHarness("level_" + std::to_string(level)),
        gas(image("Controls/Gas").screenRect(h.width, h.height).center()),
        gearUp(image("Controls/GearUp").screenRect(h.width, h.height).center()) {}

  // Turns the rig (the truck, its trailer and the loads on it) by `yaw` degrees about the
  // truck and then moves it so the truck stands at `at` (ground plane).
  void place(float yaw, glm::vec2 at) {
    const glm::vec3 pivot = h.object("Truck").transform().position();
    const glm::quat turn = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0));
    const glm::vec3 shift{at.x - pivot.x, 0, at.y - pivot.z};
    for (const auto& root : app().roots()) {
      const std::string& n = root->name();
      if (n != "Truck" && n != "Trailer" && n.rfind("yuk", 0) != 0) continue;
      zep::Transform& t = root->transform();
      t.setPositionAndRotation(pivot + turn * (t.position() - pivot) + shift, turn * t.rotation());
    }
  }

  // Holds the gas for `seconds` with a tap of the gear-up button every second; stops early
  // when the level run ends. The truck's lowest height and widest reach are kept.
  struct Run {
    float lowest = 1e9f;
    glm::vec2 min{1e9f}, max{-1e9f};
    std::string result;  // the results panel's label, empty when the run did not end
  };
  Run drive(float seconds) {
    Run r;
    h.frame();  // the controls lay themselves out
    h.touchBegin(0, gas);
    for (int f = 0; f < seconds * kFps && !LevelManager::gameEnded; ++f) {
      if (f % kFps == 0) h.touchBegin(1, gearUp);
      if (f % kFps == 2) h.touchEnd(1);
      h.frame();
      const glm::vec3 p = h.object("Truck").transform().position();
      r.lowest = std::min(r.lowest, p.y);
      r.min = glm::min(r.min, glm::vec2(p.x, p.z));
      r.max = glm::max(r.max, glm::vec2(p.x, p.z));
    }
    h.touchEnd(0);
    if (LevelManager::gameEnded) r.result = text("Level/Results/ResultLabel");
    return r;
  }
};

class HeldGasLevel : public testing::TestWithParam<int> {};

TEST_P(HeldGasLevel, FlooredInAnyDirectionTheTruckStaysInsideTheWorld) {
  for (int k = 0; k < 8; ++k) {
    const float yaw = 45.0f * k;
    SCOPED_TRACE("turned " + std::to_string(static_cast<int>(yaw)) + " degrees");
    HeldGas t(GetParam());
    const Bounds ground = groundOf(t.app());
    const glm::vec3 start = t.h.object("Truck").transform().position();
    t.place(yaw, {start.x, start.z});
    const HeldGas::Run r = t.drive(25);
    // (A run the loads' fall has ended leaves the truck where it was.)
    if (r.result.empty()) {
      EXPECT_GT(glm::length(r.max - r.min), 10.0f) << "it hardly moved";
    }
    EXPECT_GT(r.lowest, ground.low) << "the truck fell";
    EXPECT_GT(r.min.x, ground.x0);
    EXPECT_LT(r.max.x, ground.x1);
    EXPECT_GT(r.min.y, ground.z0);
    EXPECT_LT(r.max.y, ground.z1);
  }
}

TEST_P(HeldGasLevel, GasAloneWithGearUpsWinsNothingPastTheFirstLevel) {
  if (GetParam() == 1) GTEST_SKIP() << "the first level teaches the pedal: straight to the goal";
  HeldGas t(GetParam());
  const HeldGas::Run r = t.drive(60);
  EXPECT_EQ(t.app().prefs().getString("level" + std::to_string(GetParam()) + "star"), "")
      << "won with the gas alone: " << r.result;
}

INSTANTIATE_TEST_SUITE_P(Levels, HeldGasLevel, testing::Range(1, kLevels + 1),
                         [](const auto& info) { return "level_" + std::to_string(info.param); });

// Every delivery level: the rig set 30 m back from its loading zone on the zone's own line
// and floored towards it. It reaches the zone at speed and cannot run on through: the dead
// end stops the truck and throws the loads, so the level is lost, not won.
TEST(HeldGas, ALoadCarriedIntoAZoneAtSpeedDoesNotCompleteADelivery) {
  for (const int level : {3, 6, 7, 10, 12, 15, 17, 20}) {
    SCOPED_TRACE("level " + std::to_string(level));
    HeldGas t(level);
    zep::SceneObject& zone = t.h.object("LoadingZone");
    const glm::vec3 at = zone.transform().position();
    const glm::vec3 along = zone.transform().forward();
    const float yaw = glm::degrees(std::atan2(along.x, along.z));
    const glm::vec3 start = at - glm::normalize(glm::vec3(along.x, 0, along.z)) * 30.0f;
    t.place(yaw, {start.x, start.z});
    const HeldGas::Run r = t.drive(20);
    EXPECT_EQ(t.app().prefs().getString("level" + std::to_string(level) + "star"), "")
        << "a drive into the dead end delivered: " << r.result;
  }
}

}  // namespace
