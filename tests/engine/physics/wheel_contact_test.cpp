// A four-wheel car on wheel contacts over the real physics world: it settles on its springs,
// accelerates, brakes to rest, steers the way the angle says, reports rpm that matches its
// speed, and slides when pushed sideways hard.
#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"

namespace {

using physics_test::Car;
using physics_test::World;

constexpr float kTwoPi = 6.2831853f;

TEST(WheelContact, CarSettlesOnItsSpringsWithEveryWheelGrounded) {
  World w;
  auto& terrain = w.ground();
  Car car(w, {0, 0.8f, 0});
  w.steps(100);
  EXPECT_LT(car.body->speed(), 0.05f);
  // Spring 35,000 N/m holds a quarter of 1,200 kg at about 0.17 m of compression
  // beyond its target of half the travel.
  const float height = car.position().y;
  EXPECT_GT(height, 0.35f);
  EXPECT_LT(height, 0.65f);
  float load = 0;
  for (auto* wc : car.wheels) {
    zep::WheelHit hit;
    ASSERT_TRUE(wc->isGrounded());
    ASSERT_TRUE(wc->getGroundHit(hit));
    EXPECT_EQ(hit.collider, &terrain);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-5f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.forwardSlip, 0.0f, 0.01f);
    EXPECT_NEAR(hit.sidewaysSlip, 0.0f, 0.01f);
    load += hit.force;
    glm::vec3 p;
    glm::quat q;
    wc->getWorldPose(p, q);
    EXPECT_NEAR(p.y, Car::kRadius, 1e-4f) << "the wheel's centre sits a radius above the ground";
  }
  EXPECT_NEAR(load, 1200 * 9.81f, 0.03f * 1200 * 9.81f);
}

TEST(WheelContact, MotorTorqueAcceleratesTheCarAndRpmFollowsItsSpeed) {
  World w;
  w.ground();
  Car car(w, {0, 0.6f, 0});
  w.steps(50);
  car.motor(0, 300);
  w.steps(150);  // three seconds
  const float v = car.forwardSpeed();
  EXPECT_GT(v, 2.0f);
  EXPECT_GT(car.position().z, 3.0f);
  EXPECT_NEAR(car.position().x, 0.0f, 0.05f) << "straight on";
  const float rolling = v / (kTwoPi * Car::kRadius) * 60;
  for (auto* wc : car.wheels)
    EXPECT_NEAR(wc->rpm(), rolling, 0.03f * rolling) << wc->object().name();
  // Ground speed and forward slip are in metres per second at the tread.
  zep::WheelHit hit;
  ASSERT_TRUE(car.wheels[2]->getGroundHit(hit));
  EXPECT_NEAR(car.wheels[2]->groundSpeed(), v, 0.05f);
  EXPECT_NEAR(hit.forwardSlip, 0.0f, 0.05f)
      << "well within its grip, the tread rolls with the road";
}

// Up to what the tyres can take (about 1,000 N*m a wheel here) the brakes slow the car
// at torque / radius; beyond it the wheels lock and it slides to a stop on the tyres' lower
// sliding friction, taking longer.
TEST(WheelContact, BrakeTorqueStopsTheCarAndHoldsItAtRest) {
  struct Case {
    float torque;
    bool locks;
    float seconds;  // to stop from 15 m/s
  };
  for (const Case c : {Case{700, false, 15 / (4 * 700 / Car::kRadius / 1200)},
                       Case{3000, true, 15 / (0.5f * 9.81f)}}) {
    World w;
    w.ground();
    Car car(w, {0, 0.6f, 0});
    w.steps(25);
    car.body->setVelocity({0, 0, 15});
    for (auto* wc : car.wheels) wc->physicsState().omega = 15 / Car::kRadius;
    w.steps(5);
    ASSERT_GT(car.forwardSpeed(), 14.0f);
    car.brake(c.torque);
    w.steps(10);
    zep::WheelHit hit;
    ASSERT_TRUE(car.wheels[0]->getGroundHit(hit));
    if (c.locks) {
      EXPECT_NEAR(car.wheels[0]->rpm(), 0.0f, 0.01f) << c.torque;
      EXPECT_LT(hit.forwardSlip, -5.0f) << "the tread stands while the road slides under it";
    } else {
      EXPECT_GT(car.wheels[0]->rpm(), 100.0f) << c.torque;
      EXPECT_GT(hit.forwardSlip, -0.5f);
    }
    int steps = 10;
    while (car.forwardSpeed() > 0.05f && steps < 500) {
      w.steps(1);
      ++steps;
    }
    EXPECT_NEAR(steps * 0.02f, c.seconds, 0.15f * c.seconds) << c.torque;
    const float z = car.position().z;
    w.steps(100);
    EXPECT_NEAR(car.position().z, z, 0.02f) << "held still";
    for (auto* wc : car.wheels) EXPECT_NEAR(wc->rpm(), 0.0f, 1.0f);
  }
}

TEST(WheelContact, SteeringAngleTurnsTheCarThatWay) {
  struct Case {
    float angle;
    float side;  // +1: ends up to the right (+x) and heading right
  };
  for (const Case c : {Case{20, +1}, Case{-20, -1}}) {
    World w;
    w.ground();
    Car car(w, {0, 0.6f, 0});
    w.steps(25);
    car.steer(c.angle);
    EXPECT_EQ(car.frontLeft().steerAngle, c.angle);
    car.motor(0, 250);
    w.steps(150);
    EXPECT_GT(car.position().x * c.side, 1.0f) << c.angle;
    EXPECT_GT(car.forward().x * c.side, 0.3f) << c.angle;
    glm::vec3 p;
    glm::quat q;
    car.frontLeft().getWorldPose(p, q);
    const glm::vec3 wheelForward = q * glm::vec3(0, 0, 1);
    // The steered wheel points further round than the body, by the angle.
    const float relative = glm::degrees(std::atan2(wheelForward.x, wheelForward.z) -
                                        std::atan2(car.forward().x, car.forward().z));
    EXPECT_NEAR(std::remainder(relative, 360.0f), c.angle, 10.0f)
        << "(the spin tilts the wheel's frame)";
  }
}

TEST(WheelContact, GripsAGentleSidewaysPushAndSlidesUnderAHardOne) {
  struct Case {
    float push;  // newtons to the right, held
    bool slides;
  };
  for (const Case c : {Case{2000, false}, Case{30000, true}}) {
    World w;
    w.ground();
    Car car(w, {0, 0.6f, 0});
    car.brake(3000);
    w.steps(50);
    float maxSlip = 0;
    for (int i = 0; i < 50; ++i) {
      car.body->addForce({c.push, 0, 0});
      w.steps(1);
      zep::WheelHit hit;
      for (auto* wc : car.wheels)
        if (wc->getGroundHit(hit)) maxSlip = std::max(maxSlip, std::abs(hit.sidewaysSlip));
    }
    if (c.slides) {
      EXPECT_GT(car.position().x, 1.0f);
      EXPECT_GT(maxSlip, 1.5f) << "a skid shows in the sideways slip";
    } else {
      EXPECT_NEAR(car.position().x, 0.0f, 0.05f);
      EXPECT_LT(maxSlip, 0.2f);
    }
  }
}

TEST(WheelContact, GroundProbeSeesThroughTriggersAndItsOwnBody) {
  World w;
  auto& terrain = w.ground();
  w.box("Zone", {0, 0.5f, 0}, {10, 3, 10}, true);  // the whole car stands in it
  Car car(w, {0, 0.6f, 0});
  // A skirt of the body's own that reaches below the tops of the wheels' travel.
  w.box("Skirt", {0, -0.1f, 0}, {2.2f, 0.2f, 3.4f}, false, &car.body->object());
  w.steps(60);
  for (auto* wc : car.wheels) {
    zep::WheelHit hit;
    ASSERT_TRUE(wc->getGroundHit(hit)) << wc->object().name();
    EXPECT_EQ(hit.collider, &terrain) << wc->object().name();
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-5f);
  }
}

TEST(WheelContact, InTheAirNothingIsGroundedAndSlipsReadZero) {
  World w;
  Car car(w, {0, 50, 0});
  car.motor(0, 200);
  w.steps(10);
  for (auto* wc : car.wheels) {
    zep::WheelHit hit{};
    hit.sidewaysSlip = 7;
    EXPECT_FALSE(wc->isGrounded());
    EXPECT_FALSE(wc->getGroundHit(hit));
    EXPECT_EQ(hit.sidewaysSlip, 0.0f);
    EXPECT_EQ(hit.forwardSlip, 0.0f);
    EXPECT_EQ(hit.collider, nullptr);
    glm::vec3 p;
    glm::quat q;
    wc->getWorldPose(p, q);
    EXPECT_NEAR(wc->worldCenter().y - p.y, wc->suspensionDistance, 1e-4f) << "hangs out fully";
  }
  EXPECT_GT(car.wheels[2]->rpm(), 100.0f) << "a driven wheel spins up freely";
  EXPECT_EQ(car.wheels[0]->rpm(), 0.0f);
}

}  // namespace
