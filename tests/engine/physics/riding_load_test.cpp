// Loads resting on a moving bed ride along with it off the solver: they stay put and keep
// their contact callbacks while the bed runs steadily, and take their own motion back when
// the bed brakes hard, crashes or tips, or when the game pushes them, ending where they
// would have ended had they been solved all along.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "physics_fixture.h"

namespace {

using physics_test::ContactLog;
using physics_test::World;

// A 100 kg crate on the flat top of a 1,200 kg car (physics_fixture.h) driven down +z.
// Friction between crate and car is 0.8 * 0.8 = 0.64: the crate slides once the car
// decelerates by more than about 6.3 m/s^2.
struct Flatbed {
  World w;
  physics_test::Car car{w, {0, 0.6f, 0}};
  zep::RigidBody* crate = nullptr;
  ContactLog* log = nullptr;

  explicit Flatbed(bool riding = true) {
    w.physics().setRidingLoads(riding);
    w.ground("Terrain", 400);
    crate = &w.body("Crate", {0, 1.68f, -0.5f}, {0.8f, 0.8f, 0.8f}, 100);
    log = &crate->object().addComponent<ContactLog>();
  }
  // Holds the rear wheels' torque so the car runs at `target` m/s.
  void drive(float target, int steps) {
    for (int i = 0; i < steps; ++i) {
      const float error = target - car.forwardSpeed();
      car.motor(0, std::clamp(1200.0f * error + 150.0f, 0.0f, 900.0f));
      w.steps(1);
    }
  }
  void brake(float torque, int steps) {
    car.motor(0, 0);
    car.brake(torque);
    w.steps(steps);
  }
  void steerAndDrive(float degrees, float target, int steps) {
    car.steer(degrees);
    drive(target, steps);
  }
  bool riding() const { return crate->physicsState().ridingOn == car.body; }
  glm::vec3 onBed() const {
    return car.body->transform().inverseTransformPoint(crate->transform().position());
  }
};

TEST(RidingLoad, RidesASteadyBedStillAndKeepsItsContactGoing) {
  Flatbed f;
  f.drive(5, 200);
  ASSERT_TRUE(f.riding()) << "resting still on the car at a steady speed for a second";
  const glm::vec3 start = f.onBed();
  f.drive(5, 150);
  EXPECT_TRUE(f.riding());
  EXPECT_LT(glm::length(f.onBed() - start), 0.005f) << "metres moved on the bed";
  EXPECT_NEAR(f.crate->velocity().z, f.car.body->velocity().z, 0.05f);
  EXPECT_EQ(f.log->sequence(), "collision enter, collision stay") << "no exit while it rides";
  EXPECT_EQ(f.log->entries.back().other, "Chassis");
  EXPECT_GE(f.log->entries.back().contacts, 3u);

  // A push from the game takes it off the bed at once, and it moves on its own.
  f.crate->addForce({0, 0, 150}, zep::ForceMode::Impulse);
  EXPECT_FALSE(f.riding());
  f.drive(5, 10);
  EXPECT_GT(f.onBed().z - start.z, 0.1f);
  EXPECT_EQ(f.log->count("collision exit"), 0) << "still on the bed, sliding";
}

// Where a player's load really rests it rides, and keeps riding: not only on a straight.
// The brisk turn leans on the crate with more than half the friction that holds it.
TEST(RidingLoad, RidesOnASteadyTurnAndAtWalkingPaceToo) {
  struct Case {
    const char* what;
    float steer, speed;  // degrees, m/s
  };
  for (const Case c : {Case{"walking pace", 0, 1.4f}, Case{"turning at walking pace", 25, 1.4f},
                       Case{"brisk turn", 20, 5}}) {
    SCOPED_TRACE(c.what);
    Flatbed f;
    f.steerAndDrive(c.steer, c.speed, 300);
    int riding = 0;
    for (int i = 0; i < 150; ++i) {
      f.steerAndDrive(c.steer, c.speed, 1);
      riding += f.riding();
    }
    EXPECT_EQ(riding, 150) << "steps of the last three seconds spent riding";
    EXPECT_GT(f.car.forwardSpeed(), 0.8f * c.speed) << "the car kept its pace";
  }
}

TEST(RidingLoad, ASurfaceMovedOnItsBodyDropsWhatRidesOnIt) {
  Flatbed f;
  f.drive(5, 200);
  ASSERT_TRUE(f.riding());
  zep::SceneObject& chassis = *f.car.body->object().children().front();
  ASSERT_EQ(chassis.name(), "Chassis");
  chassis.transform().setLocalPosition(chassis.transform().localPosition() +
                                       glm::vec3(0, -0.05f, 0));
  f.drive(5, 1);
  EXPECT_FALSE(f.riding());
}

TEST(RidingLoad, HardBrakingWakesItAndItSlidesForwardButGentleBrakingDoesNot) {
  struct Case {
    float brakeTorque;  // N*m per wheel
    bool slides;
  };
  for (const Case c : {Case{1000, true}, Case{300, false}}) {
    SCOPED_TRACE(c.brakeTorque);
    Flatbed f;
    f.drive(5, 200);
    ASSERT_TRUE(f.riding());
    const glm::vec3 start = f.onBed();
    const float before = f.car.forwardSpeed();
    f.brake(c.brakeTorque, 25);
    EXPECT_LT(f.car.forwardSpeed(), before - 0.5f) << "the car did slow down";
    if (c.slides) {
      EXPECT_FALSE(f.riding());
      EXPECT_GT(f.onBed().z - start.z, 0.05f) << "metres slid towards the front";
    } else {
      EXPECT_LT(glm::length(f.onBed() - start), 0.01f);
    }
  }
}

// A 2 t bed held up without gravity, tipped about its long axis, with the crate on it.
TEST(RidingLoad, TippingWakesItBeforeItWouldSlideAndItSlidesOff) {
  World w;
  zep::RigidBody& bed = w.body("Bed", {0, 3, 0}, {3, 0.4f, 6}, 2000);
  bed.useGravity = false;
  zep::RigidBody& crate = w.body("Crate", {0, 3.61f, 0}, {0.8f, 0.8f, 0.8f}, 100);
  auto riding = [&] { return crate.physicsState().ridingOn == &bed; };
  auto onBed = [&] { return bed.transform().inverseTransformPoint(crate.transform().position()); };
  w.steps(75);
  ASSERT_TRUE(riding());
  float wokeAt = -1;
  float tilt = 0;
  for (int i = 0; i < 200 && tilt < glm::radians(45.0f); ++i) {
    bed.addTorque({0, 0, 0.8f}, zep::ForceMode::Acceleration);
    w.steps(1);
    tilt = std::acos(glm::clamp(bed.transform().up().y, -1.0f, 1.0f));
    if (wokeAt < 0 && !riding()) wokeAt = tilt;
  }
  ASSERT_GE(wokeAt, 0) << "it never woke";
  EXPECT_LT(wokeAt, std::atan(0.64f)) << "radians of tilt when it woke";
  bed.setAngularVelocity({0, 0, 0});
  const float x = onBed().x;
  w.steps(50);
  EXPECT_GT(std::abs(onBed().x - x), 0.3f) << "metres slid down the tipped bed";
}

// The same drive with the load riding and with it solved every step, side by side: riding
// must change nothing that shows. Each case drives, then does something to the car, and
// reports where the crate ended on the bed (and in the world) after it.
struct Outcome {
  glm::vec3 onBed, inWorld;
  bool rodeBefore = false;
};
template <class Then>
Outcome sideBySide(bool riding, float speed, Then then) {
  Flatbed f(riding);
  f.drive(speed, 400);
  Outcome o;
  o.rodeBefore = f.riding();
  then(f);
  o.onBed = f.onBed();
  o.inWorld = f.crate->transform().position();
  return o;
}

// A loaded car into a wall: the crate slides on over the bed as it does when solved,
// instead of stopping with the car.
TEST(RidingLoad, IntoAWallTheLoadSlidesOnAsWhenSolved) {
  auto crash = [](Flatbed& f) {
    const float wallAt = f.car.position().z + 10;
    f.w.box("Wall", {0, 1.5f, wallAt + 2.6f}, {6, 3, 1});
    for (int i = 0; i < 200 && f.car.position().z < wallAt - 0.5f; ++i) f.drive(10, 1);
    f.car.motor(0, 0);
    f.w.steps(12);
  };
  const Outcome ridden = sideBySide(true, 10, crash), solved = sideBySide(false, 10, crash);
  ASSERT_TRUE(ridden.rodeBefore);
  EXPECT_GT(solved.onBed.z + 0.5f, 0.8f) << "metres the solved crate slid forward";
  EXPECT_NEAR(ridden.onBed.z, solved.onBed.z, 0.1f);
  EXPECT_NEAR(ridden.inWorld.z, solved.inWorld.z, 0.1f);
}

// Hard braking from speed, and a long steady turn: where the crate ends on the bed.
TEST(RidingLoad, BrakingAndTurningLeaveTheLoadWhereSolvingDoes) {
  struct Case {
    const char* what;
    float speed;
    void (*then)(Flatbed&);
    // Metres apart at the end: a few centimetres. Solved, the crate slides some 22 cm in
    // the braking, and creeps about a millimetre a second on the turn, which a riding load
    // does not.
    float within;
  };
  const Case cases[] = {
      {"hard braking", 10, [](Flatbed& f) { f.brake(1000, 60); }, 0.08f},
      {"steady turn", 5, [](Flatbed& f) { f.steerAndDrive(12, 5, 3000); }, 0.06f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome ridden = sideBySide(true, c.speed, c.then);
    const Outcome solved = sideBySide(false, c.speed, c.then);
    EXPECT_TRUE(ridden.rodeBefore);
    EXPECT_LT(glm::length(ridden.onBed - solved.onBed), c.within)
        << "ridden " << ridden.onBed.x << ", " << ridden.onBed.z << "; solved " << solved.onBed.x
        << ", " << solved.onBed.z;
  }
}

}  // namespace
