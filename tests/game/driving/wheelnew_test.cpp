// The trailer wheel follower: the model on the ground below its contact or hanging at full
// travel, turned by the contact, spinning with it, and a skid mark left in every frame in
// which the tyre slides sideways faster than 1.5 m/s.
#include "game/driving/wheelnew.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/math/euler.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_contact.h"
#include "engine/scene_io/scene_templates.h"
#include "support/harness.h"

namespace driving_test {
namespace {

using game::driving::wheelnew;

// Sets up a four-wheeled trailer over flat ground and a separate model whose follower tracks one
// of the wheel contacts. The tests let the trailer settle, then push it by setting position,
// velocity or steering directly, and compare the model or the marks left behind with what the
// contact reports. The model is a root object, not a child of the trailer, so its pose has to come
// from the follower.
struct Trailer {
  zep::test::Harness h;
  zep::RigidBody* body = nullptr;
  zep::WheelContact* contact = nullptr;
  wheelnew* wheel = nullptr;

  Trailer() {
    zep::App& app = h.app();
    app.system<zep::SceneTemplates>().add("skid", R"({"name": "SkidMark"})");
    auto& ground = app.createObject("Terrain");
    ground.transform().setLocalPosition({0, -0.5f, 0});
    ground.addComponent<zep::BoxCollider>().size = {200, 1, 200};
    auto& root = app.createObject("Trailer");
    // Contacts start at 0.8 - 0.2 = 0.6; with 0.25 of travel and a 0.3 radius the tyres hang 0.05
    // above the ground, so the trailer needs a moment to drop and settle.
    root.transform().setLocalPosition({0, 0.8f, 0});
    root.addComponent<zep::BoxCollider>().size = {1.6f, 0.3f, 2.5f};
    body = &root.addComponent<zep::RigidBody>();
    body->mass = 200;
    for (float x : {-0.8f, 0.8f}) {
      for (float z : {-0.9f, 0.9f}) {
        auto& c = app.createObject("Contact", &root);
        c.transform().setLocalPosition({x, -0.2f, z});
        auto& w = c.addComponent<zep::WheelContact>();
        w.radius = 0.3f;
        w.suspensionDistance = 0.25f;
        // Keeps the first contact made, the one at x = -0.8, z = -0.9.
        if (!contact) contact = &w;
      }
    }
    auto& model = app.createObject("WheelModel");
    wheel = &model.addComponent<wheelnew>();
    wheel->CorrespondingCollider = contact;
  }

  size_t skidMarks() {
    size_t n = 0;
    // Each comparison adds 0 or 1. Objects already marked destroyed can still be listed among the
    // roots, so they are left out.
    for (const auto& r : h.app().roots()) n += r->name() == "SkidMark" && !r->destroyed();
    return n;
  }
};

// A quaternion and its negative are the same rotation, hence the absolute value. The threshold
// allows a difference of about half a degree.
bool sameRotation(glm::quat a, glm::quat b) { return std::abs(glm::dot(a, b)) > 1 - 1e-5f; }

TEST(Wheelnew, SitsOnTheGroundBelowItsContactOrHangsAtFullTravel) {
  Trailer t;
  t.h.seconds(1.5f);
  const glm::vec3 c = t.contact->worldCenter();
  const glm::vec3 u = t.contact->transform().up();
  zep::WheelHit hit;
  ASSERT_TRUE(t.contact->getGroundHit(hit));
  const glm::vec3 p = t.wheel->transform().position();
  // A radius above the ground top, straight below the contact (to the ray's precision).
  EXPECT_NEAR(p.y, 0.3f, 1e-2f);
  EXPECT_NEAR(glm::distance(glm::vec2(p.x, p.z), glm::vec2(c.x, c.z)), 0, 1e-2f);
  EXPECT_NEAR(glm::distance(p, hit.point + u * 0.3f), 0, 1e-2f);

  // At this height the ground is far beyond the wheel's reach, which forces the hanging case.
  t.body->object().transform().setPosition({0, 5, 0});
  t.body->setVelocity({0, 0, 0});
  t.h.frame(2);
  const glm::vec3 hang = t.contact->worldCenter() - t.contact->transform().up() * 0.25f;
  EXPECT_NEAR(glm::distance(t.wheel->transform().position(), hang), 0, 1e-4f);
}

TEST(Wheelnew, TurnsWithTheContactAndSpinsByRpm) {
  Trailer t;
  t.h.seconds(1);
  t.body->setVelocity({0, 0, 3});  // rolling forward
  t.contact->steerAngle = 10;
  t.h.seconds(0.3f);
  const float before = t.wheel->RotationValue;
  const float rpm = t.contact->rpm();
  // Guards against a pass with a wheel that barely turns, where the spin check below would prove
  // little.
  ASSERT_GT(rpm, 10.0f);
  // Called by hand with no frame in between, so the rpm and frame time read here are exactly the
  // ones this step uses.
  t.wheel->update();
  const float dt = t.h.app().time().deltaTime();
  // One revolution per minute is 360 / 60 = 6 degrees per second; 100 rpm over 1/60 s adds 10
  // degrees.
  EXPECT_FLOAT_EQ(t.wheel->RotationValue, before + rpm * 6.0f * dt);
  // The pose uses the spin value from before this step: update turns the model first and advances
  // RotationValue afterwards.
  EXPECT_TRUE(sameRotation(t.wheel->transform().rotation(),
                           t.contact->transform().rotation() * zep::eulerToQuat({before, 10, 0})));
}

TEST(Wheelnew, LeavesAMarkEveryFrameWhileSlidingSideways) {
  Trailer t;
  t.h.seconds(1);
  EXPECT_EQ(t.skidMarks(), 0u);
  t.wheel->SlipPrefab = "skid";
  t.body->setVelocity({5, 0, 0});  // sliding to the right
  int slidingFrames = 0;
  for (int i = 0; i < 30; ++i) {
    t.h.frame();
    zep::WheelHit hit;
    t.contact->getGroundHit(hit);
    if (std::abs(hit.sidewaysSlip) > 1.5f) {
      ++slidingFrames;
      // A mark made in this frame is the newest root, so it is expected at the back of the list.
      const auto& last = t.h.app().roots().back();
      EXPECT_EQ(last->name(), "SkidMark");
      EXPECT_NEAR(glm::distance(last->transform().position(), hit.point), 0, 1e-5f);
      EXPECT_TRUE(sameRotation(last->transform().rotation(), glm::quat(1, 0, 0, 0)));
    }
  }
  // Makes sure the slide really happened; with no sliding frames the count below would match at
  // zero.
  EXPECT_GE(slidingFrames, 2);
  EXPECT_EQ(t.skidMarks(), static_cast<size_t>(slidingFrames));

  // Without a template nothing is left, sliding or not.
  t.wheel->SlipPrefab.clear();
  // Friction has slowed the first slide, so the sideways speed is set again.
  t.body->setVelocity({5, 0, 0});
  t.h.frame(5);
  EXPECT_EQ(t.skidMarks(), static_cast<size_t>(slidingFrames));
}

}  // namespace
}  // namespace driving_test
