// A truck on the real physics world: pulling away and reaching a believable speed through
// the gears, neutral and reverse, the engine switch, braking to rest, steering the front
// wheels and the handbrake on the rear ones.
#include <gtest/gtest.h>

#include <cmath>

#include "truck_fixture.h"

namespace {

using zep::test::addTerrain;
using zep::test::addTruck;
using zep::test::Harness;
using zep::test::Truck;

constexpr float kRadToRpm = 9.5492966f;

// Full throttle, changing up at 2300 rpm like a driver would, for `seconds`.
void driveThroughTheGears(Harness& h, Truck& t, float seconds) {
  auto& d = *t.drivetrain;
  t.car->input.throttle = 1;
  for (float s = 0; s < seconds; s += h.dt) {
    const bool up = !d.isShifting() && d.rpm() > 2300 && d.gear() < d.lastGear();
    t.car->input.targetGear = up ? d.gear() + 1 : -100;
    h.frame();
  }
  t.car->input.targetGear = -100;
}

TEST(Driving, PullsAwayAndReachesABelievableTruckSpeed) {
  Harness h;
  addTerrain(h.app());
  auto t = addTruck(h.app());
  auto& d = *t.drivetrain;
  h.seconds(1);
  EXPECT_NEAR(d.bodySpeed(), 0, 0.05f);  // standing in first gear without throttle
  EXPECT_FLOAT_EQ(d.rpm(), d.engine.idleRpm);

  driveThroughTheGears(h, t, 5);
  const float early = d.bodySpeed();
  EXPECT_GT(early, 4);  // moving off briskly, but a truck, not a sports car
  EXPECT_LT(early, 12);
  driveThroughTheGears(h, t, 15);
  const float v = d.bodySpeed();
  EXPECT_GT(v, 18);  // 65-110 km/h after 20 s
  EXPECT_LT(v, 30);
  EXPECT_GT(d.gear(), d.neutralGear() + 3);
  EXPECT_FALSE(t.car->tractionControlTriggered());  // a dry road needs no help

  // Clutch closed: engine, gearbox and tyres agree.
  ASSERT_FLOAT_EQ(d.clutchPosition(), 1);
  const float wheelRpm = d.tyreSpeed() / t.wheels[2]->radius * kRadToRpm;
  EXPECT_NEAR(d.rpm(), wheelRpm * d.gearbox.overallRatio(d.gear()), 30);
  EXPECT_NEAR(d.tyreSpeed(), v, 0.3f);
  EXPECT_NEAR(t.root->transform().position().x, 0, 0.5f);  // straight on
}

TEST(Driving, NeutralRevsFreelyReverseBacksAndAStoppedEngineDrivesNothing) {
  struct Case {
    const char* name;
    int gearFromNeutral;  // -1 reverse, 0 neutral, 1 first
    bool engineOn;
    float minSpeed, maxSpeed, minRpm, maxRpm;
  } cases[] = {
      {"neutral", 0, true, -0.05f, 0.05f, 2400, 2700},
      {"reverse", -1, true, -6, -1, 700, 2700},
      {"first", 1, true, 1, 6, 700, 2700},
      {"engine off", 1, false, -0.05f, 0.05f, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    addTerrain(h.app());
    auto t = addTruck(h.app());
    auto& d = *t.drivetrain;
    d.engineRunning = c.engineOn;
    h.frame();
    t.car->input.targetGear = d.neutralGear() + c.gearFromNeutral;
    h.seconds(1);
    t.car->input.throttle = 1;
    h.seconds(2);
    EXPECT_GE(d.bodySpeed(), c.minSpeed);
    EXPECT_LE(d.bodySpeed(), c.maxSpeed);
    EXPECT_GE(d.rpm(), c.minRpm);
    EXPECT_LE(d.rpm(), c.maxRpm);
  }
}

TEST(Driving, StartEngineInputStartsAStoppedEngine) {
  Harness h;
  addTerrain(h.app());
  auto t = addTruck(h.app());
  t.drivetrain->engineRunning = false;
  h.seconds(1);
  EXPECT_EQ(t.drivetrain->rpm(), 0);
  t.car->input.startEngine = true;
  t.car->input.throttle = 1;
  h.seconds(2);
  EXPECT_TRUE(t.drivetrain->engineRunning);
  EXPECT_GT(t.drivetrain->bodySpeed(), 1);
}

TEST(Driving, BrakesToRestAndHoldsThere) {
  Harness h;
  addTerrain(h.app());
  auto t = addTruck(h.app());
  h.seconds(0.5f);
  driveThroughTheGears(h, t, 8);
  ASSERT_GT(t.drivetrain->bodySpeed(), 8);
  t.car->input.throttle = 0;
  t.car->input.brake = 1;
  h.seconds(4);
  EXPECT_NEAR(t.body->speed(), 0, 0.05f);
  const glm::vec3 rest = t.root->transform().position();
  h.seconds(1);
  EXPECT_NEAR(glm::length(t.root->transform().position() - rest), 0, 0.02f);
  EXPECT_FLOAT_EQ(t.car->brake(), 1);
  EXPECT_FLOAT_EQ(t.drivetrain->brake(), 1);
}

TEST(Driving, SteersTheFrontWheelsTheWayTheInputSays) {
  for (float steer : {-1.0f, 1.0f}) {
    SCOPED_TRACE(steer);
    Harness h;
    addTerrain(h.app());
    auto t = addTruck(h.app());
    h.seconds(0.5f);
    t.car->input.steer = steer;
    driveThroughTheGears(h, t, 4);
    EXPECT_FLOAT_EQ(t.wheels[0]->steerAngle, steer * t.car->maxSteerAngle);
    EXPECT_FLOAT_EQ(t.wheels[1]->steerAngle, steer * t.car->maxSteerAngle);
    EXPECT_EQ(t.wheels[2]->steerAngle, 0);
    EXPECT_EQ(t.wheels[3]->steerAngle, 0);
    // Negative steers left (towards -x), positive right.
    const glm::vec3 heading = t.root->transform().forward();
    EXPECT_GT(heading.x * steer, 0.3f);
    EXPECT_GT(t.root->transform().position().x * steer, 1);
  }
}

TEST(Driving, SteeringFollowsAtTheSteerSpeed) {
  Harness h;
  addTerrain(h.app());
  auto t = addTruck(h.app());
  t.car->steerSpeed = 50;  // degrees per second
  h.frame();
  t.car->input.steer = 1;
  h.seconds(0.2f);
  EXPECT_NEAR(t.car->steerAngle(), 10, 1.01f);
  h.seconds(1);
  EXPECT_FLOAT_EQ(t.car->steerAngle(), t.car->maxSteerAngle);
}

TEST(Driving, HandbrakeLocksTheRearWheelsOnly) {
  Harness h;
  addTerrain(h.app());
  auto t = addTruck(h.app());
  h.seconds(0.5f);
  driveThroughTheGears(h, t, 6);
  t.car->input.throttle = 0;
  t.car->input.handbrake = 1;
  h.seconds(0.3f);
  EXPECT_FLOAT_EQ(t.wheels[2]->brakeTorque, t.car->handbrakeTorque);
  EXPECT_FLOAT_EQ(t.wheels[3]->brakeTorque, t.car->handbrakeTorque);
  EXPECT_EQ(t.wheels[0]->brakeTorque, 0);
  EXPECT_EQ(t.wheels[1]->brakeTorque, 0);
  EXPECT_NEAR(t.wheels[2]->rpm(), 0, 1);  // locked: anti-lock leaves the handbrake alone
  EXPECT_GT(t.wheels[0]->rpm(), 50);
  EXPECT_FALSE(t.car->antiLockTriggered());
  h.seconds(6);
  EXPECT_NEAR(t.body->speed(), 0, 0.05f);
}

// Everything the package decides comes from the inputs and the world: two runs of the same
// drive (gear changes, steering, braking with the assists at work on low grip) end in the
// same pose bit for bit.
TEST(Driving, TheSameDriveTwiceEndsInTheSamePose) {
  auto drive = [] {
    Harness h;
    addTerrain(h.app());
    zep::test::TruckOptions o;
    o.grip = 0.4f;
    auto t = addTruck(h.app(), o);
    h.seconds(0.5f);
    for (int i = 0; i < 400; ++i) {
      t.car->input.throttle = i < 250 ? 1.0f : 0.0f;
      t.car->input.brake = i >= 300 ? 1.0f : 0.0f;
      t.car->input.steer = std::sin(static_cast<float>(i) * 0.03f);
      t.car->input.targetGear = i == 120 ? t.drivetrain->gear() + 1 : -100;
      h.frame();
    }
    return std::pair{t.root->transform().position(), t.root->transform().rotation()};
  };
  const auto [p1, q1] = drive();
  const auto [p2, q2] = drive();
  EXPECT_GT(glm::length(p1), 5);  // it did go somewhere
  for (int k = 0; k < 3; ++k) EXPECT_EQ(p1[k], p2[k]);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(q1[k], q2[k]);
}

}  // namespace
