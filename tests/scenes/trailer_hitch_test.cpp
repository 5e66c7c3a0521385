// The trailer on a trailer level (level 8): backing the truck's hitch onto the kingpin at a
// walking pace couples it with the coupling's own sound and moves the task line on to the
// parking; too fast or at an angle it does not;
// coupled, the trailer follows, and reversing at full lock folds it but never swings it
// into the cab; the bay wins only with the trailer in it; and an uncoupled trailer left
// turned stands where it was left.
#include "game/driving/trailer_hitch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <sstream>

#include "engine/audio/audio_source.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene_io/scene_loader.h"
#include "engine/vehicle/drivetrain.h"
#include "game/goals/parking_manager.h"
#include "game/levelflow/level_manager.h"
#include "scenes/content_scene.h"

namespace {

using game::driving::TrailerHitch;
using game::levelflow::LevelManager;

constexpr int kFps = 60;

// Level 8 with its trailer square behind the truck, `back` metres further back than coupled
// and turned `yaw` degrees, uncoupled (coupled when `back` and `yaw` are 0).
std::string levelText(float back, float yaw) {
  nlohmann::json doc = scenes_test::contentSceneJson("level_8");
  for (auto& o : doc["objects"])
    if (o.value("name", "") == "Trailer") {
      o["position"] = {0, 1, -7.6f - back};
      o["euler"] = {0, yaw, 0};
      o["overrides"][0]["fields"]["coupled"] = back == 0 && yaw == 0;
    }
  return doc.dump();
}

struct Yard : scenes_test::ContentHarness {
  glm::vec2 gas, brake, gearUp, gearDown;
  TrailerHitch* hitch = nullptr;
  zep::Drivetrain* drive = nullptr;

  Yard(float back, float yaw) : ContentHarness("runner_fixture") {
    const std::string text = levelText(back, yaw);
    app().registerScene("level_8", [text](zep::App& a) { zep::loadSceneText(a, text, "level_8"); });
    EXPECT_TRUE(app().loadSceneNow("level_8")) << app().lastSceneError();
    layOutNow();
    auto centre = [&](const char* p) { return image(p).screenRect(h.width, h.height).center(); };
    gas = centre("Controls/Gas");
    brake = centre("Controls/Brake");
    gearUp = centre("Controls/GearUp");
    gearDown = centre("Controls/GearDown");
    hitch = h.object("Trailer").getComponent<TrailerHitch>();
    drive = h.object("Truck").getComponent<zep::Drivetrain>();
    h.frame(30);  // the rig settles on its wheels (and the trailer on its leg)
  }

  zep::RigidBody& truck() { return *h.object("Truck").getComponent<zep::RigidBody>(); }
  float apart() {
    return glm::length(h.object("Truck").transform().position() -
                       h.object("Trailer").transform().position());
  }
  void shiftTo(int gear) {
    for (int i = 0; i < 10 && drive->gear() != gear; ++i) {
      h.tap(gear < drive->gear() ? gearDown : gearUp, 1);
      h.frame(40);
    }
    EXPECT_EQ(drive->gear(), gear);
  }
  // The wheel's angle text, which the truck steers by: -500 is full lock to the left.
  void steer(float wheelDegrees) {
    h.object("Controls/Angle")
        .getComponent<zep::UiText>()
        ->setText(std::to_string(static_cast<int>(wheelDegrees)));
  }
  // Drives in the gear engaged for `seconds`, the gas held while the truck is slower than
  // `pace` m/s; `each` runs before every frame.
  template <class F>
  void driveAt(float pace, float seconds, F each) {
    for (int f = 0; f < seconds * kFps; ++f) {
      each();
      const bool slow = truck().speed() < pace;
      if (slow && f % 2 == 0) h.touchBegin(0, gas);
      if (!slow) h.touchEnd(0);
      h.frame();
    }
    h.touchEnd(0);
    h.frame();
  }
};

TEST(TrailerHitch, BackingOntoTheKingpinCouplesOnlySlowAndSquare) {
  struct Case {
    const char* what;
    float pace, yaw;
    bool couples;
  } cases[] = {
      {"at a walking pace, square", 1.0f, 0, true},
      {"at a walking pace, a little askew", 1.0f, 8, true},
      {"too fast", 4.0f, 0, false},
      {"at an angle", 1.0f, 35, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Yard y(3.0f, c.yaw);
    ASSERT_FALSE(y.hitch->coupled);
    const zep::Joint* joint = y.h.object("Trailer").getComponent<zep::Joint>();
    EXPECT_FALSE(joint->enabled()) << "an uncoupled trailer is tied to nothing";
    const glm::vec3 parked = y.h.object("Trailer").transform().position();
    EXPECT_GT(parked.y, 0.2f) << "the landing leg holds the nose up";
    y.shiftTo(y.drive->neutralGear() - 1);
    y.driveAt(c.pace, 6, [] {});
    EXPECT_EQ(y.hitch->coupled, c.couples);
    const auto* sound = y.h.object("Trailer/Coupling").getComponent<zep::AudioSource>();
    EXPECT_EQ(sound->isPlaying(), c.couples);
    EXPECT_EQ(sound->clip, "coupling");
    // The task line says what is left to do: attach it, or, attached, park the rig.
    EXPECT_EQ(y.text("Level/Canvas/Task"),
              c.couples ? "Task: Park in the parking zone" : "Task: Attach the trailer");
    if (!c.couples) continue;
    EXPECT_TRUE(joint->isConnected());
    EXPECT_LT(y.hitch->gap(), 0.1f);
    // Pulled away, the trailer comes along at its coupled distance.
    y.shiftTo(y.drive->neutralGear() + 1);
    y.driveAt(3.0f, 5, [] {});
    EXPECT_GT(y.h.object("Trailer").transform().position().z, parked.z + 5);
    EXPECT_NEAR(y.apart(), 7.6f, 0.4f);
  }
}

TEST(TrailerHitch, ReversedAtFullLockTheTrailerFoldsButNeverReachesTheCab) {
  for (const float lock : {-500.0f, 500.0f}) {
    SCOPED_TRACE(lock);
    Yard y(0, 0);
    ASSERT_TRUE(y.hitch->coupled);
    y.shiftTo(y.drive->neutralGear() - 1);
    float closest = 1e9f, widest = 0;
    y.driveAt(2.0f, 20, [&] {
      y.steer(lock);
      closest = std::min(closest, y.apart());
      const glm::vec3 a = y.h.object("Truck").transform().forward();
      const glm::vec3 b = y.h.object("Trailer").transform().forward();
      widest = std::max(
          widest, glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(glm::vec2(a.x, a.z)),
                                                             glm::normalize(glm::vec2(b.x, b.z))),
                                                    -1.0f, 1.0f))));
    });
    EXPECT_GT(widest, 35.0f) << "it should have folded";
    EXPECT_GT(closest, 4.0f);
  }
}

// The rig set in the bay (the truck's nose in the bay's front volume) wins; the truck alone
// there, its trailer left where it stood, does not.
TEST(TrailerHitch, ATrailerBayIsWonOnlyWithTheTrailerInIt) {
  for (const bool withTrailer : {true, false}) {
    SCOPED_TRACE(withTrailer ? "with the trailer" : "the truck alone");
    Yard y(withTrailer ? 0.0f : 3.0f, 0);
    const zep::Transform& bay = y.h.object("Bay").transform();
    const glm::vec3 along = bay.forward();
    const glm::quat turn = bay.rotation();
    auto put = [&](const char* name, float at) {
      zep::Transform& t = y.h.object(name).transform();
      t.setPositionAndRotation(bay.position() + along * at + glm::vec3(0, 0.6f, 0), turn);
      y.h.object(name).getComponent<zep::RigidBody>()->setVelocity({0, 0, 0});
    };
    put("Truck", 3.8f);
    if (withTrailer) put("Trailer", -3.8f);
    y.h.touchBegin(0, y.brake);
    y.h.seconds(6);
    EXPECT_EQ(y.h.object("Bay").getComponent<game::goals::ParkingManager>()->FinisheD, withTrailer);
    EXPECT_EQ(LevelManager::gameEnded, withTrailer);
  }
}

// Level 18's ground is a height field; here its hill falls away ahead instead of rising, so
// the flat ground the trailer stands on is the field's top. An uncoupled trailer left on it
// a little aside and turned, the truck standing still, must stay where it was left (on a
// landing leg that slid, it crept off and turned, and in some layouts it swung round a
// quarter turn before the truck reached it).
TEST(TrailerHitch, AnUncoupledTrailerLeftTurnedOnAHeightFieldStaysWhereItStands) {
  for (const auto& [aside, yaw] : {std::pair{0.5f, 5.0f}, std::pair{-0.27f, 2.9f}}) {
    SCOPED_TRACE(std::to_string(aside) + " m aside, turned " + std::to_string(yaw));
    nlohmann::json doc = scenes_test::contentSceneJson("level_18");
    for (auto& o : doc["objects"]) {
      if (o.value("name", "") == "Trailer") {
        o["position"][0] = aside;
        o["euler"][1] = yaw;
      }
      if (o.value("name", "") == "Terrain")
        for (auto& height : o["components"][0]["fields"]["heights"]) height = -height.get<float>();
    }
    scenes_test::ContentHarness t("runner_fixture");
    t.openChanged("level_18", doc);
    t.h.frame(kFps);  // it settles on its wheels and its leg
    const zep::Transform& trailer = t.h.object("Trailer").transform();
    const glm::vec3 stood = trailer.position(), facing = trailer.forward();
    t.h.frame(20 * kFps);
    const glm::vec3 moved = trailer.position() - stood;
    EXPECT_LT(glm::length(glm::vec2(moved.x, moved.z)), 0.05f);
    EXPECT_GT(glm::dot(trailer.forward(), facing), std::cos(glm::radians(0.5f)));
  }
}

}  // namespace
