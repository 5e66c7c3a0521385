// The autopilot's care on the way. With loads on a hill it plans its acceleration on the
// grip the slope leaves them (part of their friction already holds them against sliding
// down the bed), so up a steep hill the bed pulls on them well inside what they hold; the
// same drive planned as on the flat pulls on them much nearer their limit. At a lowered
// barrier arm it stops short of it and waits, and drives on once the arm has risen. It
// backs onto a trailer's kingpin, square behind it or standing askew, without shoving it.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/rigid_body.h"
#include "game/driving/trailer_hitch.h"
#include "game/levelflow/level_manager.h"
#include "scenes/content_scene.h"
#include "tools/autopilot.h"

namespace {

using game::levelflow::LevelManager;

constexpr float kFriction = 0.45f;

// Level 12 (numbered loads up a hill, then a curve) with its hill twice as steep (12.5
// degrees) and its loads' friction kFriction.
nlohmann::json steepHill() {
  nlohmann::json doc = scenes_test::contentSceneJson("level_12");
  for (auto& o : doc["objects"]) {
    if (o.value("name", "") == "Terrain")
      for (auto& h : o["components"][0]["fields"]["heights"]) h = h.get<float>() * 2;
    if (o.value("name", "").rfind("yuk", 0) == 0)
      for (auto& c : o["components"])
        if (c["type"] == "BoxCollider") c["fields"]["friction"] = kFriction;
  }
  return doc;
}

struct Climb {
  bool lost = false;  // a load fell
  // The most the bed pulled on the loads while the truck stood on the hill: the truck's
  // acceleration along the bed plus gravity's pull down it (over a quarter second), as a
  // share of what the loads' friction holds there.
  float worstPull = 0;
};

Climb climb(bool mindsSlope) {
  scenes_test::ContentHarness t("runner_fixture");
  t.openChanged("level_12", steepHill());
  zep::DriverHands hands;
  hands.mindsSlope = mindsSlope;
  zep::Autopilot pilot(t.app(), hands);
  zep::FrameInput in;
  zep::SceneObject& truck = t.h.object("Truck");
  const zep::RigidBody* body = truck.getComponent<zep::RigidBody>();
  constexpr size_t kWindow = 15;  // frames: a quarter second
  std::vector<float> speeds;
  Climb c;
  for (int frame = 0; frame < 60 * 40 && !pilot.done(); ++frame) {
    pilot.fill(frame, in);
    t.app().frame(in);
    const glm::vec3 f = truck.transform().forward();
    speeds.push_back(glm::dot(body->velocity(), f));
    if (speeds.size() > kWindow && std::abs(f.y) > 0.1f) {
      const float a = (speeds.back() - speeds[speeds.size() - 1 - kWindow]) * 60.0f / kWindow;
      const float holds = kFriction * 9.81f * std::sqrt(1 - f.y * f.y);
      c.worstPull = std::max(c.worstPull, std::abs(a + 9.81f * f.y) / holds);
    }
    if (truck.transform().position().z > 75) break;  // over the top and on to the curve
  }
  c.lost = LevelManager::gameEnded || pilot.closestCargoMargin() < 0;
  return c;
}

TEST(AutopilotCare, UpASteepHillTheBedPullsOnTheLoadsWellInsideTheirGrip) {
  const Climb minding = climb(true), asOnTheFlat = climb(false);
  EXPECT_FALSE(minding.lost);
  EXPECT_LT(minding.worstPull, 0.65f);
  EXPECT_GT(asOnTheFlat.worstPull, minding.worstPull + 0.1f);
}

// Level 1 with the autopilot setting off late, so that it comes to the barrier (15 m on)
// while the arm is down (from 7 s until it rises at 10 s).
TEST(AutopilotCare, AtALoweredBarrierItWaitsShortOfTheArmUntilItRises) {
  scenes_test::ContentHarness t("level_1");
  zep::Autopilot pilot(t.app());
  zep::FrameInput in;
  t.h.seconds(5.0f);
  zep::SceneObject& truck = t.h.object("Truck");
  const zep::SceneObject& arm = t.h.object("Barrier/Tube");
  const float armZ = t.h.object("Barrier").transform().position().z;
  float closest = 1e9f;  // nearest the nose came to the arm while the arm was down
  int waited = 0;        // frames it stood still before the lowered arm
  for (int frame = 0; frame < 60 * 40 && !pilot.done(); ++frame) {
    pilot.fill(frame, in);
    t.app().frame(in);
    const bool down =
        std::abs(glm::degrees(glm::eulerAngles(arm.transform().localRotation()).z)) < 2;
    const zep::Transform& tt = truck.transform();
    const float nose = (tt.position() + tt.forward() * 3.5f).z;
    if (down && nose < armZ + 1) {
      closest = std::min(closest, armZ - 0.1f - nose);
      waited += glm::length(truck.getComponent<zep::RigidBody>()->velocity()) < 0.1f;
    }
  }
  EXPECT_GT(waited, 60) << "it did not wait at the arm";
  EXPECT_GT(closest, 0.1f) << "it ran into the arm";
  EXPECT_TRUE(LevelManager::gameEnded);
  EXPECT_NE(t.text("Level/Results/ResultLabel"), "Time Out!");
}

// Level 5 (the first hitch) with its trailer `aside` metres to the right of where it waits
// and turned `yaw` degrees.
nlohmann::json trailerAt(float aside, float yaw) {
  nlohmann::json doc = scenes_test::contentSceneJson("level_5");
  for (auto& o : doc["objects"])
    if (o.value("name", "") == "Trailer") {
      o["position"][0] = o["position"][0].get<float>() + aside;
      o["euler"][1] = yaw;
    }
  return doc;
}

TEST(AutopilotCare, ItBacksOntoTheKingpinWithoutShovingTheTrailer) {
  for (const auto& [aside, yaw] : {std::pair{0.0f, 0.0f}, std::pair{1.0f, 8.0f}}) {
    SCOPED_TRACE(std::to_string(aside) + " m aside, turned " + std::to_string(yaw));
    scenes_test::ContentHarness t("runner_fixture");
    t.openChanged("level_5", trailerAt(aside, yaw));
    const zep::SceneObject& trailer = t.h.object("Trailer");
    const auto* hitch = trailer.getComponent<game::driving::TrailerHitch>();
    const glm::vec3 stood = trailer.transform().position();
    zep::Autopilot pilot(t.app());
    zep::FrameInput in;
    float shoved = 0;  // how far the trailer moved before it was coupled
    int frame = 0;
    for (; frame < 60 * 40 && !hitch->coupled; ++frame) {
      const glm::vec3 moved = trailer.transform().position() - stood;
      shoved = std::max(shoved, glm::length(glm::vec2(moved.x, moved.z)));  // it settles, too
      pilot.fill(frame, in);
      t.app().frame(in);
    }
    EXPECT_TRUE(hitch->coupled);
    EXPECT_LT(shoved, 0.3f);
  }
}

}  // namespace
