// A loaded truck standing on wide flat ground comes to rest on its springs: every wheel
// carries a steady share of the weight (the ground probe is exact on a big box, so the
// suspension does not chatter).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "truck_fixture.h"

namespace {

using zep::test::addTerrain;
using zep::test::addTruck;
using zep::test::Harness;

TEST(Resting, TruckSettlesWithSteadyWheelLoadsOnWideGround) {
  Harness h;
  h.dt = 0.02f;
  addTerrain(h.app(), 1.0f, 2000);
  auto t = addTruck(h.app());
  h.frame(150);
  float lo[4], hi[4];
  std::fill(lo, lo + 4, 1e9f);
  std::fill(hi, hi + 4, 0.0f);
  float total = 0;
  for (int i = 0; i < 50; ++i) {
    h.frame();
    total = 0;
    for (int k = 0; k < 4; ++k) {
      zep::WheelHit hit;
      ASSERT_TRUE(t.wheels[k]->getGroundHit(hit));
      lo[k] = std::min(lo[k], hit.force);
      hi[k] = std::max(hi[k], hit.force);
      total += hit.force;
    }
  }
  EXPECT_LT(std::abs(t.body->velocity().y), 0.002f);
  EXPECT_LT(glm::length(t.body->angularVelocity()), 0.002f);
  EXPECT_NEAR(total, t.body->mass * 9.81f, 0.01f * t.body->mass * 9.81f);
  for (int k = 0; k < 4; ++k) EXPECT_LT(hi[k] - lo[k], 0.01f * hi[k]) << "wheel " << k;
}

}  // namespace
