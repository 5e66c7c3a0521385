// Driver assistance on the real physics world: anti-lock braking under a hard stop at
// speed, traction control under full throttle on low grip, stability control against a
// spin and against ploughing on. Each is compared with the same truck without it, so the
// tests show that it intervenes, not only that its flag rises.
#include <gtest/gtest.h>

#include <cmath>

#include "truck_fixture.h"

namespace {

using zep::test::addTerrain;
using zep::test::addTruck;
using zep::test::Harness;
using zep::test::Truck;
using zep::test::TruckOptions;

// A truck rolling straight ahead at `speed` m/s in neutral.
Truck rolling(Harness& h, float grip, float speed) {
  addTerrain(h.app());
  TruckOptions o;
  o.grip = grip;
  Truck t = addTruck(h.app(), o);
  h.seconds(0.5f);
  t.car->input.targetGear = t.drivetrain->neutralGear();
  t.body->setVelocity({0, 0, speed});
  h.seconds(0.5f);
  return t;
}

struct StopResult {
  int frames = 0, flagged = 0, lockedFront = 0;
  float distance = 0;
};

StopResult hardStop(float grip, float speed, bool antiLock) {
  Harness h;
  Truck t = rolling(h, grip, speed);
  t.car->assists.antiLock = antiLock;
  const float start = t.root->transform().position().z;
  t.car->input.brake = 1;
  StopResult r;
  while (t.body->speed() > 0.05f && r.frames < 1200) {
    h.frame();
    ++r.frames;
    r.flagged += t.car->antiLockTriggered();
    r.lockedFront += std::abs(t.wheels[0]->rpm()) < 1 && t.body->speed() > 3;
  }
  r.distance = std::abs(t.root->transform().position().z - start);
  EXPECT_LT(t.body->speed(), 0.05f) << "comes to rest";
  EXPECT_FALSE(t.car->antiLockTriggered()) << "nothing to do at rest";
  return r;
}

TEST(AntiLock, HardStopAtSpeedKeepsTheWheelsTurningAndRaisesTheFlag) {
  struct Case {
    float grip, speed;
  } cases[] = {{1.0f, 20}, {0.3f, 20}, {1.0f, -12}};  // the last one backing up
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.grip << " " << c.speed);
    const StopResult with = hardStop(c.grip, c.speed, true);
    const StopResult without = hardStop(c.grip, c.speed, false);
    EXPECT_GT(with.flagged, with.frames / 2);
    EXPECT_EQ(without.flagged, 0);
    // Without it the front wheels lock for most of the stop; with it they hardly do.
    EXPECT_GT(without.lockedFront, without.frames / 2);
    EXPECT_LT(with.lockedFront, with.frames / 4);
    EXPECT_LE(with.distance, without.distance);
  }
}

struct LaunchResult {
  int flagged = 0;
  float meanSlip = 0, meanThrottle = 0, speed = 0;
};

LaunchResult fullThrottle(float grip, bool tractionControl, int gearFromNeutral = 1) {
  Harness h;
  addTerrain(h.app());
  TruckOptions o;
  o.grip = grip;
  Truck t = addTruck(h.app(), o);
  t.car->assists.tractionControl = tractionControl;
  t.car->input.targetGear = t.drivetrain->neutralGear() + gearFromNeutral;
  h.seconds(0.5f);
  t.car->input.throttle = 1;
  LaunchResult r;
  const int frames = 180;
  for (int i = 0; i < frames; ++i) {
    h.frame();
    r.flagged += t.car->tractionControlTriggered();
    r.meanThrottle += t.car->throttle() / frames;
    for (const auto& w : t.drivetrain->wheels()) {
      zep::WheelHit hit;
      w->getGroundHit(hit);
      r.meanSlip += hit.forwardSlip / (frames * 2.0f);
    }
  }
  r.speed = t.drivetrain->bodySpeed();
  return r;
}

TEST(TractionControl, CutsTheThrottleWhileTheDrivenTyresSpinOnLowGrip) {
  const LaunchResult ice = fullThrottle(0.2f, true);
  const LaunchResult iceBare = fullThrottle(0.2f, false);
  EXPECT_GT(ice.flagged, 90);
  EXPECT_LT(ice.meanThrottle, 0.7f);
  EXPECT_EQ(iceBare.flagged, 0);
  EXPECT_GT(iceBare.meanSlip, 4);  // left alone the tyres just spin
  EXPECT_LT(ice.meanSlip, 1);
  EXPECT_GT(ice.speed, 0.5f);  // and the truck still gets going
  const LaunchResult iceBackwards = fullThrottle(0.2f, true, -1);
  EXPECT_GT(iceBackwards.flagged, 90);
  EXPECT_LT(iceBackwards.meanThrottle, 0.7f);
  EXPECT_LT(iceBackwards.speed, -0.5f);

  // On a dry road it may catch a chirp of the tyres as the truck pulls away, no more.
  const LaunchResult dry = fullThrottle(1.0f, true);
  EXPECT_LT(dry.flagged, 45);
  EXPECT_GT(dry.meanThrottle, 0.9f);
}

struct YawResult {
  int flagged = 0;
  float yawAfter = 0;
  float brake[4] = {};
};

// A spin set off at 15 m/s with the steering straight (oversteer), or full steer on a
// slippery road (understeer).
YawResult yawTest(float yaw, float steer, float grip, bool stability) {
  Harness h;
  Truck t = rolling(h, grip, 15);
  t.car->assists.stabilityControl = stability;
  t.car->input.steer = steer;
  t.body->setAngularVelocity({0, yaw, 0});
  YawResult r;
  for (int i = 0; i < 60; ++i) {
    h.frame();
    r.flagged += t.car->stabilityControlTriggered();
    for (int k = 0; k < 4; ++k) r.brake[k] += t.wheels[k]->brakeTorque;
  }
  r.yawAfter = t.body->angularVelocity().y;
  return r;
}

TEST(StabilityControl, BrakesTheOuterFrontWheelAgainstASpin) {
  // +y yaw turns right: the outer front wheel is the left one (index 0).
  for (float yaw : {1.0f, -1.0f}) {
    SCOPED_TRACE(yaw);
    const YawResult with = yawTest(yaw, 0, 0.6f, true);
    const YawResult without = yawTest(yaw, 0, 0.6f, false);
    EXPECT_GT(with.flagged, 30);
    EXPECT_EQ(without.flagged, 0);
    const int outer = yaw > 0 ? 0 : 1;
    EXPECT_GT(with.brake[outer], 0);
    EXPECT_EQ(with.brake[1 - outer], 0);
    EXPECT_EQ(with.brake[2] + with.brake[3], 0);
    EXPECT_LT(std::abs(with.yawAfter), std::abs(without.yawAfter) - 0.1f);
  }
}

TEST(StabilityControl, BrakesTheInnerRearWheelWhenTheTruckPloughsOn) {
  for (float steer : {1.0f, -1.0f}) {
    SCOPED_TRACE(steer);
    const YawResult with = yawTest(0, steer, 0.3f, true);
    EXPECT_GT(with.flagged, 30);
    const int inner = steer > 0 ? 3 : 2;  // a right turn's inner wheel is on the right
    EXPECT_GT(with.brake[inner], 0);
    EXPECT_EQ(with.brake[5 - inner], 0);
    EXPECT_EQ(with.brake[0] + with.brake[1], 0);
  }
}

TEST(DriverAssists, SwitchedOffTheyNeverAct) {
  Harness h;
  Truck t = rolling(h, 0.2f, 20);
  t.car->assists.antiLock = t.car->assists.tractionControl = t.car->assists.stabilityControl =
      false;
  t.body->setAngularVelocity({0, 1, 0});
  t.car->input.brake = 1;
  for (int i = 0; i < 60; ++i) {
    h.frame();
    ASSERT_FALSE(t.car->antiLockTriggered());
    ASSERT_FALSE(t.car->stabilityControlTriggered());
  }
  t.car->input.brake = 0;
  t.car->input.throttle = 1;
  t.car->input.targetGear = t.drivetrain->neutralGear() + 1;
  for (int i = 0; i < 60; ++i) {
    h.frame();
    ASSERT_FALSE(t.car->tractionControlTriggered());
  }
}

}  // namespace
