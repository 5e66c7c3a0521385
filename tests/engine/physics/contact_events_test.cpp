// Trigger and collision callbacks on the real physics world: what reaches whom, in which
// order, and what happens when a collider leaves the world while it touches something.
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace physics_test {
ZEP_REGISTER(ContactLog, "TestContactLog") {}
}  // namespace physics_test

namespace {

using physics_test::ContactLog;
using physics_test::World;

TEST(ContactEvents, BoxDroppedOnTerrainEntersOnceAndThenStaysEvenAsleep) {
  World w;
  w.ground("Terrain");
  auto& box = w.body("Crate", {0, 1.5f, 0}, {0.5f, 0.5f, 0.5f}, 20);
  auto& log = box.object().addComponent<ContactLog>();
  auto& terrainLog = w.app().find("Terrain")->addComponent<ContactLog>();

  w.steps(200);  // four seconds: it lands, settles and falls asleep
  EXPECT_TRUE(box.isSleeping());
  EXPECT_EQ(log.sequence(), "collision enter, collision stay");
  ASSERT_EQ(log.count("collision enter"), 1);
  const auto& enter = log.entries.front();
  EXPECT_EQ(enter.other, "Terrain");
  EXPECT_GT(enter.contacts, 0u);
  // Terrain seen from the falling box: it comes up at the impact speed (about 5 m/s).
  EXPECT_GT(enter.relativeVelocity.y, 3.0f);
  // A stay after every step from the landing on, through sleep.
  const std::int64_t last = w.physics().stepCount();
  EXPECT_EQ(log.count("collision stay"), last - enter.step);
  EXPECT_EQ(log.entries.back().step, last);
  // The static side hears the same story with the box as the other collider.
  EXPECT_EQ(terrainLog.sequence(), "collision enter, collision stay");
  EXPECT_EQ(terrainLog.entries.front().other, "Crate");
  EXPECT_LT(terrainLog.entries.front().relativeVelocity.y, -3.0f);
}

TEST(ContactEvents, BodyMovedThroughTriggerGetsEnterEveryStayAndExitOnce) {
  World w;
  auto& gate = w.box("Gate", {0, 0, 0}, {2, 2, 2}, /*trigger=*/true);
  auto& gateLog = gate.object().addComponent<ContactLog>();
  // A body whose collider sits on a child: both objects hear the trigger.
  auto& truck = w.object("Truck", {0, 0, -5});
  auto& cab = w.box("Cab", {0, 0, 0}, {1, 1, 1}, false, &truck);
  auto& rb = truck.addComponent<zep::RigidBody>();
  rb.useGravity = false;
  rb.setVelocity({0, 0, 5});
  auto& truckLog = truck.addComponent<ContactLog>();
  auto& cabLog = cab.object().addComponent<ContactLog>();

  w.steps(150);  // three seconds: through and well past the gate
  EXPECT_GT(truck.transform().position().z, 5.0f);
  for (const ContactLog* log : {&gateLog, &truckLog, &cabLog}) {
    EXPECT_EQ(log->sequence(), "trigger enter, trigger stay, trigger exit");
    EXPECT_EQ(log->count("trigger enter"), 1);
    EXPECT_EQ(log->count("trigger exit"), 1);
  }
  // Overlapping from z = -1.5 to z = 1.5 is 3 m at 5 m/s: 30 steps, each with a stay
  // except the one that entered.
  const std::int64_t in = gateLog.entries.front().step, out = gateLog.entries.back().step;
  EXPECT_NEAR(double(out - in), 30.0, 1.0);
  EXPECT_EQ(gateLog.count("trigger stay"), out - in - 1);
  for (size_t i = 1; i + 1 < gateLog.entries.size(); ++i)
    EXPECT_EQ(gateLog.entries[i].step, in + std::int64_t(i)) << "a stay on every step inside";
  EXPECT_EQ(gateLog.entries.front().other, "Cab");
  EXPECT_EQ(truckLog.entries.front().other, "Gate");
  EXPECT_EQ(truckLog.entries.front().step, in);
}

// A trigger riding on a body (a sensor on the truck) follows the body and reports the
// static things it passes, to its own object and to the body's.
TEST(ContactEvents, TriggerOnAMovingBodyReportsTheStaticThingsItPasses) {
  World w;
  auto& post = w.box("Post", {0, 0, 0}, {1, 1, 1});
  auto& postLog = post.object().addComponent<ContactLog>();
  auto& truck = w.object("Truck", {0, 5, -6});
  w.box("Cab", {0, 0, 0}, {1, 1, 1}, false, &truck);
  auto& sensor =
      w.box("Sensor", {0, -5, 0}, {2, 1, 2}, true, &truck);  // hangs down at the post's height
  auto& rb = truck.addComponent<zep::RigidBody>();
  rb.useGravity = false;
  rb.setVelocity({0, 0, 4});
  auto& sensorLog = sensor.object().addComponent<ContactLog>();
  auto& truckLog = truck.addComponent<ContactLog>();
  w.steps(150);
  EXPECT_EQ(sensor.attachedRigidbody(), &rb);
  for (const ContactLog* log : {&postLog, &sensorLog, &truckLog})
    EXPECT_EQ(log->sequence(), "trigger enter, trigger stay, trigger exit");
  EXPECT_EQ(sensorLog.entries.front().other, "Post");
  EXPECT_EQ(postLog.entries.front().other, "Sensor");
  // Overlapping from z = -1.5 to 1.5 of the sensor's centre: 3 m at 4 m/s.
  EXPECT_NEAR(double(postLog.entries.back().step - postLog.entries.front().step), 37.5, 1.5);
  EXPECT_EQ(truckLog.count("collision enter"), 0) << "the cab passes above the post";
}

TEST(ContactEvents, StaticAndTriggerPairsWithoutABodyStaySilent) {
  World w;
  auto& a = w.box("WallA", {0, 0, 0}, {2, 2, 2});
  auto& b = w.box("WallB", {0.5f, 0, 0}, {2, 2, 2});
  auto& t = w.box("Zone", {0, 0, 0}, {3, 3, 3}, true);
  auto& la = a.object().addComponent<ContactLog>();
  auto& lb = b.object().addComponent<ContactLog>();
  auto& lt = t.object().addComponent<ContactLog>();
  w.steps(5);
  EXPECT_TRUE(la.entries.empty());
  EXPECT_TRUE(lb.entries.empty());
  EXPECT_TRUE(lt.entries.empty());
}

// Deactivating an object takes its colliders out of the world at once. The colliders it
// touched get an exit after the next step, naming it; its own components get none, since
// they are off by then. Activating it again starts over with an enter.
TEST(ContactEvents, DeactivatedBodyInsideTriggerGivesThePartnerAnExitAndItselfNone) {
  World w;
  auto& zone = w.box("Zone", {0, 3, 0}, {4, 4, 4}, true);
  auto& zoneLog = zone.object().addComponent<ContactLog>();
  auto& crate = w.body("Crate", {0, 3, 0}, {1, 1, 1});
  crate.useGravity = false;
  auto& crateLog = crate.object().addComponent<ContactLog>();
  auto& floor = w.ground("Terrain");
  auto& floorLog = floor.object().addComponent<ContactLog>();
  auto& block = w.body("Block", {5, 0.5f, 0}, {1, 1, 1}, 5);
  auto& blockLog = block.object().addComponent<ContactLog>();

  w.steps(10);
  ASSERT_EQ(zoneLog.sequence(), "trigger enter, trigger stay");
  ASSERT_EQ(floorLog.count("collision enter"), 1);

  crate.object().setActive(false);
  block.object().setActive(false);
  EXPECT_FALSE(crate.inWorld());
  const std::int64_t off = w.physics().stepCount();
  w.steps(3);
  EXPECT_EQ(zoneLog.sequence(), "trigger enter, trigger stay, trigger exit");
  EXPECT_EQ(zoneLog.entries.back().other, "Crate");
  EXPECT_EQ(zoneLog.entries.back().step, off + 1) << "after the next step";
  EXPECT_EQ(crateLog.count("trigger exit"), 0);
  EXPECT_EQ(floorLog.count("collision exit"), 1);
  EXPECT_EQ(floorLog.entries.back().other, "Block");
  EXPECT_EQ(blockLog.count("collision exit"), 0);

  crate.object().setActive(true);
  w.steps(2);
  EXPECT_EQ(zoneLog.count("trigger enter"), 2);
  EXPECT_EQ(crateLog.count("trigger enter"), 2);
}

TEST(ContactEvents, LayersThatDoNotCollideNeitherTouchNorReport) {
  World w;
  w.physics().setLayerCollision(3, 0, false);
  w.ground("Terrain");
  auto& ghost = w.body("Ghost", {0, 0.6f, 0}, {1, 1, 1});
  ghost.object().setLayer(3);
  auto& log = ghost.object().addComponent<ContactLog>();
  auto& solid = w.body("Solid", {3, 0.6f, 0}, {1, 1, 1});
  w.steps(50);
  EXPECT_TRUE(log.entries.empty());
  EXPECT_LT(ghost.transform().position().y, -1.0f) << "fell through the ground";
  EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.05f);
  EXPECT_FALSE(w.physics().layersCollide(0, 3));
  EXPECT_TRUE(w.physics().layersCollide(3, 3));
}

}  // namespace
