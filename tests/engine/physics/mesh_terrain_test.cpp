// A static triangle-mesh terrain: rays find its slope, boxes land on it with one collision
// enter, and wheel contacts stand on it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/mesh_collider.h"
#include "physics_fixture.h"

namespace {

using physics_test::Car;
using physics_test::ContactLog;
using physics_test::World;

// A 40 m square: flat for z < 0, then rising 1 m in every 10 m towards +z.
zep::MeshCollider& terrain(World& w) {
  auto& mesh = w.object("Terrain", {0, 0, 0}).addComponent<zep::MeshCollider>();
  mesh.setMesh({{-20, 0, -20}, {20, 0, -20}, {-20, 0, 0}, {20, 0, 0}, {-20, 2, 20}, {20, 2, 20}},
               {0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5});
  return mesh;
}

TEST(MeshTerrain, RaysFindTheSlopeAndBoxesLandOnIt) {
  World w;
  auto& ground = terrain(w);
  zep::RaycastHit hit;
  ASSERT_TRUE(w.physics().raycast({3, 10, 10}, {0, -1, 0}, 50, hit));
  EXPECT_EQ(hit.collider, &ground);
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 10 / std::sqrt(101.0f), 1e-4f);
  EXPECT_LT(hit.normal.z, 0.0f) << "the slope faces back down it";
  ASSERT_TRUE(w.physics().raycast({3, 10, -10}, {0, -1, 0}, 50, hit));
  EXPECT_NEAR(hit.distance, 10.0f, 1e-4f);

  auto& crate = w.body("Crate", {0, 2, -10}, {1, 1, 1}, 10);
  auto& log = crate.object().addComponent<ContactLog>();
  w.steps(100);
  EXPECT_EQ(log.sequence(), "collision enter, collision stay");
  EXPECT_EQ(log.count("collision enter"), 1);
  EXPECT_EQ(log.entries.front().other, "Terrain");
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f);
}

TEST(MeshTerrain, ACarStandsOnItsWheelsAndHoldsOnTheSlopeWithItsBrakes) {
  World w;
  auto& ground = terrain(w);
  Car car(w, {0, 1.6f, 8});
  car.brake(2000);
  w.steps(60);
  for (auto* wc : car.wheels) {
    zep::WheelHit hit;
    ASSERT_TRUE(wc->getGroundHit(hit)) << wc->object().name();
    EXPECT_EQ(hit.collider, &ground);
  }
  const glm::vec3 p = car.position();
  // Awake all the while (it would fall asleep after two seconds still), so this is the
  // brakes holding, not sleep.
  w.steps(50);
  EXPECT_FALSE(car.body->isSleeping());
  EXPECT_LT(glm::length(car.position() - p), 0.002f) << "held on a 1-in-10 slope";
  EXPECT_GT(car.forward().y, 0.05f) << "pitched up the slope";
}

}  // namespace
