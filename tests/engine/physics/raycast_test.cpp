// Ray casts on the real physics world: nearest hit, layer masks, triggers, bodies.
#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"

namespace {

using physics_test::World;

// Three walls along +z on layers 2, 8 and 0, a trigger in front of them all.
struct Walls : World {
  zep::BoxCollider* onLayer2;
  zep::BoxCollider* onLayer8;
  zep::BoxCollider* onLayer0;
  zep::BoxCollider* zone;
  Walls() {
    // Each box is 1 thick along z, so its near face lies half a unit before its centre: the zone
    // at 2 is met at 1.5, the wall at 5 at 4.5.
    zone = &box("Zone", {0, 0, 2}, {3, 3, 1}, true);
    onLayer2 = &box("Two", {0, 0, 5}, {3, 3, 1});
    onLayer2->object().setLayer(2);
    onLayer8 = &box("Eight", {0, 0, 8}, {3, 3, 1});
    onLayer8->object().setLayer(8);
    // Its layer is left as created, and the tests count on that being 0.
    onLayer0 = &box("Zero", {0, 0, 11}, {3, 3, 1});
  }
};

TEST(Raycast, NearestHitOnTheLayersOfTheMask) {
  Walls w;
  const std::uint32_t all = zep::PhysicsWorld::kAllLayers;
  struct Case {
    // Bit n admits layer n, so 1u << 8 sees only the wall on layer 8.
    std::uint32_t mask;
    zep::Collider* expected;
    float distance;
  };
  const Case cases[] = {
      {all, w.onLayer2, 4.5f},
      {all & ~(1u << 2), w.onLayer8, 7.5f},
      {all & ~((1u << 2) | (1u << 8)), w.onLayer0, 10.5f},
      {1u << 8, w.onLayer8, 7.5f},
      {1u << 5, nullptr, 0},
  };
  for (const Case& c : cases) {
    zep::RaycastHit hit;
    // The direction is 3 long on purpose: distances must come back in world units, 4.5 and not 1.5
    // lengths of the vector.
    const bool got = w.physics().raycast({0, 0, 0}, {0, 0, 3}, 100, hit, c.mask);
    EXPECT_EQ(got, c.expected != nullptr) << std::hex << c.mask;
    if (!got) continue;
    EXPECT_EQ(hit.collider, c.expected) << std::hex << c.mask;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // The ray starts at z = 0 and runs along +z, so the point's z equals the distance.
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f) << "faces the ray";
    EXPECT_EQ(hit.rigidbody, nullptr);
  }
}

TEST(Raycast, TriggersOnlyWhenAskedAndNothingBeyondTheMaximumDistance) {
  Walls w;
  zep::RaycastHit hit;
  ASSERT_TRUE(w.physics().raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
  EXPECT_EQ(hit.collider, w.onLayer2) << "triggers are passed through";
  ASSERT_TRUE(w.physics().raycast({0, 0, 0}, {0, 0, 1}, 100, hit, zep::PhysicsWorld::kAllLayers,
                                  zep::QueryTriggers::Collide));
  EXPECT_EQ(hit.collider, w.zone);
  EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
  // 4.4 ends just short of the wall's face at 4.5; the zone at 1.5 is within reach but does not
  // count by default.
  EXPECT_FALSE(w.physics().raycast({0, 0, 0}, {0, 0, 1}, 4.4f, hit));
  EXPECT_FALSE(w.physics().raycast({0, 0, 0}, {0, 0, 0}, 100, hit)) << "no direction";
  EXPECT_FALSE(w.physics().raycast({0, 0, 0}, {0, 0, -1}, 100, hit));
}

TEST(Raycast, FindsTheColliderOfACompoundBodyAndHonoursItsLayer) {
  World w;
  auto& cart = w.object("Cart", {0, 0, 10});
  // Places are relative to the cart at z = 10: the near faces are at 10 - 1 - 0.5 = 8.5 and 10 + 1
  // - 0.5 = 10.5.
  auto& front = w.box("Front", {0, 0, -1}, {1, 1, 1}, false, &cart);
  auto& back = w.box("Back", {0, 0, 1}, {1, 1, 1}, false, &cart);
  // The layer is set on the child alone, so the mask has to be checked per collider, not once for
  // the whole body.
  front.object().setLayer(2);
  auto& rb = cart.addComponent<zep::RigidBody>();
  rb.useGravity = false;
  zep::RaycastHit hit;
  ASSERT_TRUE(w.physics().raycast({0, 0, 0}, {0, 0, 1}, 100, hit));  // right after adding
  EXPECT_EQ(hit.collider, &front);
  EXPECT_EQ(hit.rigidbody, &rb);
  EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
  ASSERT_TRUE(w.physics().raycast({0, 0, 0}, {0, 0, 1}, 100, hit, ~(1u << 2)));
  EXPECT_EQ(hit.collider, &back);
  EXPECT_NEAR(hit.distance, 10.5f, 1e-3f);
}

// Boxes are hit exactly, to the surface, turned or not; round shapes go to Bullet's own
// test. A ray that starts inside a box looks out of it.
TEST(Raycast, HitsEachShapeOnItsSurfaceWithItsNormal) {
  World w;
  auto& turned = w.box("Turned", {0, 0, 10}, {2, 2, 2});
  // A quarter-right-angle view would hide the edge; at 45 degrees a vertical edge points at the
  // rays, half a diagonal (the root of 2) before the centre.
  turned.object().transform().setLocalEulerAngles({0, 45, 0});
  auto& ball = w.object("Ball", {10, 0, 10}).addComponent<zep::SphereCollider>();
  ball.radius = 1.5f;
  auto& pill = w.object("Pill", {20, 0, 10}).addComponent<zep::CapsuleCollider>();
  pill.radius = 0.5f;
  pill.height = 3;
  // Lying along z, the pill reaches half its height towards the ray: 10 - 1.5 = 8.5. Upright it
  // would be met at 9.5.
  pill.direction = zep::CapsuleAxis::Z;
  struct Case {
    zep::Collider* collider;
    glm::vec3 origin;
    float distance;
    glm::vec3 normal;
    float tolerance;
  };
  const float corner = 10 - std::sqrt(2.0f);
  // The turned faces recede one unit in z per unit of x, so a ray at x = 0.5 hits 0.5 beyond the
  // corner. Both rays keep off x = 0, where two faces meet and the normal would be ambiguous.
  const Case cases[] = {
      {&turned, {0.5f, 0.9f, 0}, corner + 0.5f, glm::normalize(glm::vec3(1, 0, -1)), 1e-5f},
      {&turned, {-0.25f, 0, 0}, corner + 0.25f, glm::normalize(glm::vec3(-1, 0, -1)), 1e-5f},
      {&ball, {10, 0, 0}, 8.5f, {0, 0, -1}, 5e-3f},
      {&pill, {20, 0, 0}, 8.5f, {0, 0, -1}, 5e-3f},
  };
  for (const Case& c : cases) {
    zep::RaycastHit hit;
    ASSERT_TRUE(w.physics().raycast(c.origin, {0, 0, 1}, 50, hit)) << c.collider->object().name();
    EXPECT_EQ(hit.collider, c.collider);
    EXPECT_NEAR(hit.distance, c.distance, c.tolerance) << c.collider->object().name();
    // For unit vectors a dot product of 1 means the same direction.
    EXPECT_NEAR(glm::dot(hit.normal, c.normal), 1.0f, 1e-3f) << c.collider->object().name();
  }
  zep::RaycastHit hit;
  EXPECT_FALSE(w.physics().raycast({0, 0, 10}, {0, 0, 1}, 50, hit)) << "from inside the box";
  // Leaving the turned box sideways, the ray meets the ball before the pill further along x.
  ASSERT_TRUE(w.physics().raycast({0, 0, 10}, {1, 0, 0}, 50, hit));
  EXPECT_EQ(hit.collider, &ball);
}

}  // namespace
