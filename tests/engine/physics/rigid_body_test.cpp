// Rigid bodies on the real physics world: mass properties, rotation lock, drag, moving
// kinematic and static objects, and time scale 0.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "physics_fixture.h"

namespace {

using physics_test::World;

TEST(RigidBody, FallsUnderGravityAndRestsOnTheGround) {
  World w;
  EXPECT_EQ(w.physics().gravity(), glm::vec3(0, -9.81f, 0));
  w.ground();
  auto& free = w.body("Free", {0, 20, 0}, {1, 1, 1});
  auto& rest = w.body("Rest", {3, 2, 0}, {1, 1, 1});
  w.steps(50);  // one second of free fall: 4.9 m down at 9.8 m/s
  EXPECT_NEAR(free.transform().position().y, 20 - 0.5f * 9.81f, 0.15f);
  EXPECT_NEAR(free.velocity().y, -9.81f, 0.05f);
  EXPECT_NEAR(free.speed(), 9.81f, 0.05f);
  w.steps(100);
  EXPECT_NEAR(rest.transform().position().y, 0.5f, 0.03f);
  EXPECT_LT(rest.speed(), 0.05f);
}

// A 2 m bar balanced on a narrow post: it tips towards wherever its centre of mass is put,
// unless its rotation is locked.
TEST(RigidBody, CentreOfMassAndRotationLockDecideWhetherABalancedBarTips) {
  struct Case {
    const char* name;
    glm::vec3 com;
    bool freeze;
    float expectedTilt;  // sign of (right end height - left end height); 0 = stays level
  };
  const Case cases[] = {
      {"centred", {0, 0, 0}, false, 0},
      {"right heavy", {0.8f, 0, 0}, false, -1},
      {"left heavy", {-0.8f, 0, 0}, false, +1},
      {"right heavy, locked", {0.8f, 0, 0}, true, 0},
  };
  for (const Case& c : cases) {
    World w;
    w.ground();
    w.box("Post", {0, 0.5f, 0}, {0.1f, 1, 1});
    auto& bar = w.body("Bar", {0, 1.1f, 0}, {2, 0.2f, 0.4f}, 10);
    bar.freezeRotation = c.freeze;
    bar.setCenterOfMass(c.com);
    w.steps(75);
    const glm::vec3 right = bar.transform().transformPoint({1, 0, 0});
    const glm::vec3 left = bar.transform().transformPoint({-1, 0, 0});
    const float tilt = right.y - left.y;
    if (c.expectedTilt == 0) {
      EXPECT_NEAR(tilt, 0.0f, 0.01f) << c.name;
    } else {
      EXPECT_GT(tilt * c.expectedTilt, 0.5f) << c.name;
    }
    EXPECT_EQ(bar.centerOfMass(), c.com) << c.name;
    if (c.freeze) {
      EXPECT_EQ(bar.angularVelocity(), glm::vec3(0)) << c.name;
    }
  }
}

TEST(RigidBody, CentreOfMassDefaultsToTheVolumeWeightedCentreOfItsColliders) {
  World w;
  auto& root = w.object("Cart", {10, 5, 0});
  w.box("Big", {-1, 0, 0}, {2, 2, 2}, false, &root);    // 8 m^3
  w.box("Small", {3, 0, 0}, {1, 1, 2}, false, &root);   // 2 m^3
  w.box("Sensor", {50, 0, 0}, {9, 9, 9}, true, &root);  // triggers have no mass
  auto& rb = root.addComponent<zep::RigidBody>();
  rb.useGravity = false;
  w.steps(1);
  EXPECT_NEAR(rb.centerOfMass().x, (8 * -1.0f + 2 * 3.0f) / 10, 1e-5f);
  EXPECT_NEAR(rb.worldCenterOfMass().x, 10 - 0.2f, 1e-4f);
  // Spinning about its centre of mass leaves that point where it is.
  rb.setAngularVelocity({0, 2, 0});
  const glm::vec3 before = rb.worldCenterOfMass();
  w.steps(20);
  EXPECT_LT(glm::length(rb.worldCenterOfMass() - before), 1e-3f);
  EXPECT_NEAR(rb.angularVelocity().y, 2 * std::exp(-0.05f * 0.4f), 0.02f) << "angular drag";
}

TEST(RigidBody, VelocityIsReadAndWrittenAndDragTakesItsShareEachSecond) {
  World w;
  auto& b = w.body("Puck", {0, 0, 0}, {1, 1, 1});
  b.useGravity = false;
  b.drag = 1.0f;
  b.setVelocity({10, 0, 0});  // before the body has entered the world: kept and applied
  EXPECT_EQ(b.velocity(), glm::vec3(10, 0, 0));
  const std::int64_t first = w.physics().stepCount();
  w.steps(50);
  ASSERT_EQ(w.physics().stepCount() - first, 50);
  // A second at drag 1 leaves e^-1 of the speed.
  EXPECT_NEAR(b.speed(), 10 * std::exp(-1.0f), 0.01f);
  b.setVelocity({0, 0, -3});
  b.drag = 0;
  w.steps(1);
  EXPECT_NEAR(b.velocity().z, -3.0f, 1e-4f);
  EXPECT_NEAR(b.velocity().x, 0.0f, 1e-6f);
}

TEST(RigidBody, MovingAKinematicOrStaticObjectMovesItsCollider) {
  World w;
  auto& lift = w.body("Lift", {0, 0, 0}, {2, 0.2f, 2});
  lift.isKinematic = true;
  auto& wall = w.box("Wall", {0, 0, 10}, {4, 4, 0.5f});
  auto& crate = w.body("Crate", {0, 0.6f, 0}, {0.5f, 0.5f, 0.5f});
  w.steps(25);
  // The lift rises 1 m over one second in small steps; the crate on it rises too.
  for (int i = 0; i < 50; ++i) {
    lift.transform().setPosition({0, (i + 1) * 0.02f, 0});
    w.steps(1);
  }
  EXPECT_NEAR(lift.transform().position().y, 1.0f, 1e-5f) << "physics never moves a kinematic body";
  EXPECT_NEAR(crate.transform().position().y, 1.0f + 0.1f + 0.25f, 0.05f);
  EXPECT_GT(lift.velocity().y, 0.9f) << "its speed comes from the move";

  wall.transform().setPosition({0, 0, 20});
  zep::RaycastHit hit;
  ASSERT_TRUE(w.physics().raycast({0, 0.5f, 5}, {0, 0, 1}, 100, hit));
  EXPECT_NEAR(hit.distance, 15 - 0.25f, 1e-3f);
  EXPECT_EQ(hit.collider, &wall);
}

TEST(RigidBody, TimeScaleZeroFreezesEveryBodyAndOneCarriesOn) {
  World w;
  w.ground();
  auto& faller = w.body("Faller", {0, 10, 0}, {1, 1, 1});
  auto& spinner = w.body("Spinner", {5, 3, 0}, {1, 1, 1});
  spinner.useGravity = false;
  spinner.setAngularVelocity({0, 3, 0});
  w.steps(20);
  const glm::vec3 p = faller.transform().position();
  const glm::quat q = spinner.transform().rotation();
  const glm::vec3 v = faller.velocity();
  const std::int64_t steps = w.physics().stepCount();

  w.app().time().setTimeScale(0);
  w.steps(100);
  EXPECT_EQ(w.physics().stepCount(), steps);
  EXPECT_EQ(faller.transform().position(), p);
  EXPECT_EQ(spinner.transform().rotation(), q);
  EXPECT_EQ(faller.velocity(), v) << "the speed is kept for later";

  w.app().time().setTimeScale(1);
  w.steps(5);
  EXPECT_LT(faller.transform().position().y, p.y);
  EXPECT_NE(spinner.transform().rotation(), q);
}

}  // namespace

namespace {

// A body built from sixteen thousand colliders on its one object, and taken down again,
// takes time in proportion to them (a few hundredths of a second): a cost that grew with
// the square took seconds.
TEST(RigidBody, ManyCollidersOnOneObjectBuildInLinearTime) {
  World w;
  auto& pile = w.object("Pile", {0, 50, 0});
  constexpr int kColliders = 16000;
  for (int i = 0; i < kColliders; ++i) {
    auto& box = pile.addComponent<zep::BoxCollider>();
    box.size = {0.9f, 0.9f, 0.9f};
    box.center = {static_cast<float>(i % 40), static_cast<float>(i / 1600),
                  static_cast<float>(i / 40 % 40)};
  }
  auto& body = pile.addComponent<zep::RigidBody>();
  body.mass = 100;
  const auto start = std::chrono::steady_clock::now();
  w.steps(2);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 2.5);
  EXPECT_LT(body.transform().position().y, 50.0f) << "the body was built and falls";
  // And taking it down is as cheap.
  const auto down = std::chrono::steady_clock::now();
  w.app().destroy(pile);
  w.steps(1);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - down).count(), 2.5);
  EXPECT_TRUE(w.app().roots().empty() || w.app().roots().back()->name() != "Pile");
}

}  // namespace

// Two touching colliders grip with the product of their frictions: a box of 0.2 sliding on
// ground of 0.5 slows at 0.1 g (the larger alone would be 0.5 g, the smaller 0.2 g) — also
// when its body has colliders of other materials (a 0.9 one on top, off the ground), whose
// contacts take each touching collider's own values.
TEST(RigidBody, SlidingFrictionIsTheProductOfBothColliders) {
  for (const bool mixed : {false, true}) {
    SCOPED_TRACE(mixed ? "mixed materials" : "one material");
    World w;
    w.ground().friction = 0.5f;
    auto& box = w.body("Box", {0, 0.5f, 0}, {1, 1, 1});
    box.object().getComponent<zep::BoxCollider>()->friction = 0.2f;
    if (mixed) w.box("Top", {0, 1, 0}, {0.5f, 0.5f, 0.5f}, false, &box.object()).friction = 0.9f;
    w.steps(10);  // settled on the ground
    box.setVelocity({4, 0, 0});
    w.steps(25);  // half a second
    EXPECT_NEAR(box.velocity().x, 4 - 0.1f * 9.81f * 0.5f, 0.15f);
  }
}
