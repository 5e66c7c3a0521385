// Parts of a driven vehicle destroyed while it drives: the controller's wheels and body and
// a wheel's ground are handles, so a part that is gone behaves as an empty reference.
#include <gtest/gtest.h>

#include "truck_fixture.h"

namespace {

using zep::test::addTerrain;
using zep::test::addTruck;
using zep::test::Harness;

int gone(const std::vector<zep::Ref<zep::WheelContact>>& wheels) {
  int n = 0;
  for (const auto& w : wheels) n += w.tryGet() == nullptr;
  return n;
}

TEST(DestroyedParts, AWheelDestroyedUnderADrivenTruckIsAMissingReferenceLoggedOnce) {
  for (int wheel : {0, 2}) {  // a steered wheel; a driven, handbraked one
    SCOPED_TRACE(wheel);
    Harness h;
    addTerrain(h.app());
    auto t = addTruck(h.app());
    t.car->input.throttle = 1;
    t.car->input.steer = 0.5f;
    t.car->input.handbrake = 0.2f;
    h.seconds(1);
    ASSERT_EQ(h.log().count("MissingReference"), 0u);

    h.app().destroy(t.wheels[wheel]->object());
    h.seconds(1);

    EXPECT_EQ(h.log().count("MissingReference: CarController on 'Truck'"), 1u);
    EXPECT_EQ(gone(t.car->steeredWheels()), wheel == 0 ? 1 : 0);
    EXPECT_EQ(gone(t.car->handbrakeWheels()), wheel == 2 ? 1 : 0);
    EXPECT_NE(t.car->body(), nullptr);
  }
}

TEST(DestroyedParts, TheBodyDestroyedUnderTheControllerLeavesAnEmptyBody) {
  // The body's component goes, its object and the controller on it stay.
  Harness h;
  addTerrain(h.app());
  auto t = addTruck(h.app());
  t.car->input.throttle = 1;
  h.seconds(0.5f);
  ASSERT_NE(t.car->body(), nullptr);
  h.app().destroy(*t.body);
  h.seconds(0.5f);
  EXPECT_EQ(t.car->body(), nullptr);
  EXPECT_EQ(t.drivetrain->body(), nullptr);
  EXPECT_EQ(h.log().count("MissingReference: CarController"), 1u);
}

TEST(DestroyedParts, AGroundHitKeptFromTheLastStepForgetsADestroyedGround) {
  Harness h;
  auto& ground = h.app().createObject("Slab");
  ground.transform().setPosition({0, -0.5f, 0});
  auto& slab = ground.addComponent<zep::BoxCollider>();
  slab.size = {50, 1, 50};
  auto t = addTruck(h.app());
  h.seconds(1);
  zep::WheelHit hit;
  ASSERT_TRUE(t.wheels[0]->getGroundHit(hit));
  ASSERT_EQ(hit.collider, &slab);

  // Held time: no physics step comes between the destroy and the next look at the hit.
  h.app().time().setTimeScale(0);
  h.app().destroy(ground);
  h.frame(2);
  ASSERT_TRUE(t.wheels[0]->getGroundHit(hit)) << "the last step's contact is still reported";
  EXPECT_EQ(hit.collider.tryGet(), nullptr);
}

}  // namespace
