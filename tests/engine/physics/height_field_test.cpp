// A height-field terrain: rays meet it at its sampled heights, boxes land on it, cars stand
// on it, and a grid it cannot use collides with nothing.
#include <gtest/gtest.h>

#include "engine/physics/height_field_collider.h"
#include "physics_fixture.h"

namespace {

using physics_test::Car;
using physics_test::ContactLog;
using physics_test::World;

// 5 x 5 samples 10 m apart (a 40 m square centred on the object); flat at 1 m but for a
// 3 m peak at the middle sample. The object itself stands 2 m up.
zep::HeightFieldCollider& hill(World& w) {
  auto& o = w.object("Terrain", {0, 2, 0});
  auto& field = o.addComponent<zep::HeightFieldCollider>();
  std::vector<float> h(25, 1.0f);
  h[2 * 5 + 2] = 3.0f;
  field.setHeights(5, 5, std::move(h));
  field.cellSize = 10;
  return field;
}

TEST(HeightField, RaysMeetTheSampledHeights) {
  World w;
  auto& field = hill(w);
  struct Case {
    glm::vec3 from;
    float groundY;
  };
  const Case cases[] = {
      {{0, 20, 0}, 5.0f},     // the peak: 2 + 3
      {{10, 20, -10}, 3.0f},  // a flat sample: 2 + 1
      {{5, 20, 0}, 4.0f},     // halfway down the peak's slope
      {{-15, 20, 15}, 3.0f},  // between flat samples
  };
  for (const Case& c : cases) {
    zep::RaycastHit hit;
    ASSERT_TRUE(w.physics().raycast(c.from, {0, -1, 0}, 50, hit)) << c.from.x << "," << c.from.z;
    EXPECT_EQ(hit.collider, &field);
    EXPECT_NEAR(hit.point.y, c.groundY, 1e-3f) << c.from.x << "," << c.from.z;
  }
  zep::RaycastHit hit;
  EXPECT_FALSE(w.physics().raycast({25, 20, 0}, {0, -1, 0}, 50, hit)) << "beyond its edge";
}

TEST(HeightField, BoxesLandAndCarsStandOnIt) {
  World w;
  auto& field = hill(w);
  auto& crate = w.body("Crate", {-12, 6, -12}, {1, 1, 1}, 10);
  auto& log = crate.object().addComponent<ContactLog>();
  Car car(w, {12, 3.7f, 12});
  car.brake(2000);
  w.steps(100);
  EXPECT_EQ(log.count("collision enter"), 1);
  EXPECT_EQ(log.entries.front().other, "Terrain");
  EXPECT_NEAR(crate.transform().position().y, 3.5f, 0.03f);
  for (auto* wc : car.wheels) {
    zep::WheelHit hit;
    ASSERT_TRUE(wc->getGroundHit(hit));
    EXPECT_EQ(hit.collider, &field);
  }
  EXPECT_LT(car.body->speed(), 0.05f);
}

TEST(HeightField, AGridItCannotUseCollidesWithNothing) {
  for (int columns : {0, 1, 3}) {
    World w;
    auto& field = w.object("Terrain", {0, 0, 0}).addComponent<zep::HeightFieldCollider>();
    field.setHeights(columns, 3, std::vector<float>(4, 1.0f));  // 3 x 3 needs 9 heights
    auto& crate = w.body("Crate", {0, 3, 0}, {1, 1, 1});
    w.steps(50);
    EXPECT_LT(crate.transform().position().y, 0.0f) << columns << " columns";
  }
}

}  // namespace
