// The simple wheeled car controller on a real physics world: the drive and brake torque
// rules, the delayed reverse, steering from the angle text, the keyboard brake, wheel
// models on the ground and spinning, and the engine pitch.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/math/interpolation.h"
#include "simple_car.h"
#include "support/alloc_counter.h"

namespace driving_test {
namespace {

bool sameRotation(glm::quat a, glm::quat b) { return std::abs(glm::dot(a, b)) > 1 - 1e-5f; }

struct Torques {
  float brake[3];
  float motor[3];
};

TEST(CarController2, StartSetsUpWheelsCentreOfMassAndPitch) {
  SimpleCar t;
  t.h.frame();
  CarController2& c = *t.car;
  ASSERT_EQ(c.wheels.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(c.wheels[i].wheelTransform.tryGet(), t.models[i]) << i;  // front first
    EXPECT_EQ(c.wheels[i].col.tryGet(), t.contacts[i]) << i;
    EXPECT_EQ(c.wheels[i].wheelStartPos.y, -0.5f) << i;
  }
  EXPECT_EQ(t.body->centerOfMass(), glm::vec3(0, -0.3f, 0.2f));
  EXPECT_TRUE(sameRotation(c.rot, zep::eulerToQuat(SimpleCar::kSteeringTilt)));
  EXPECT_NEAR(t.sound->pitch, 1.0f, 0.02f);  // startPitch, then one frame toward idle
}

TEST(CarController2, CarMoveTorqueRules) {
  SimpleCar t;
  // A third rear contact: braked with the others, never driven.
  auto& extra = t.h.app().createObject("Contact4", &t.body->object());
  zep::WheelContact& third = extra.addComponent<zep::WheelContact>();
  t.h.frame();
  t.car->WColBack.push_back(&third);
  zep::WheelContact* rear[3] = {&t.rear(0), &t.rear(1), &third};
  for (auto* w : rear) {
    w->brakeTorque = 0;
    w->motorTorque = 7;
  }
  auto expect = [&](const Torques& want, const char* what) {
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(rear[i]->brakeTorque, want.brake[i]) << what << ", rear " << i;
      EXPECT_EQ(rear[i]->motorTorque, want.motor[i]) << what << ", rear " << i;
    }
  };
  t.car->CarMove(0, 0);
  expect({{50, 50, 50}, {7, 7, 7}}, "idle brakes and keeps the motor torque");
  EXPECT_EQ(t.car->starSCar, 0.0f);
  t.car->CarMove(1, 0);
  expect({{0, 0, 50}, {25, 25, 7}}, "forward drives the first two");
  EXPECT_EQ(t.car->starSCar, 1.0f);
  for (auto* w : rear) w->motorTorque = -25;
  t.car->CarMove(1, 0);
  expect({{50, 50, 50}, {0, 0, -25}}, "forward while reversing brakes first");
  t.car->CarMove(1, 0);
  expect({{0, 0, 50}, {25, 25, -25}}, "then drives forward");
  EXPECT_EQ(t.h.log().count("1 - 25"), 2u);
  EXPECT_EQ(t.h.log().count("1 - 0"), 1u);
}

TEST(CarController2, ForwardWinsWhenBothButtonsAreHeld) {
  SimpleCar t;
  t.h.frame();
  t.forward->pressed = true;
  t.back->pressed = true;
  t.h.frame(3);
  EXPECT_EQ(t.car->starSCar, 1.0f);
  EXPECT_EQ(t.rear(0).motorTorque, 25.0f);
  t.h.seconds(1);
  EXPECT_EQ(t.rear(0).motorTorque, 25.0f);  // no reverse routine was started
}

TEST(CarController2, SteeringTextTurnsFrontWheelsAndTheCabWheelAStepLater) {
  SimpleCar t;
  t.h.frame();
  const glm::quat tilt = zep::eulerToQuat(SimpleCar::kSteeringTilt);
  t.angle->setText("500");  // the wheel turned fully counter-clockwise
  t.car->fixedUpdate();
  EXPECT_EQ(t.front(0).steerAngle, -30.0f);
  EXPECT_EQ(t.front(1).steerAngle, -30.0f);
  EXPECT_EQ(t.car->hands_steerange, -120.0f);
  EXPECT_TRUE(sameRotation(t.steering->transform().localRotation(), tilt));
  t.car->fixedUpdate();
  EXPECT_TRUE(
      sameRotation(t.steering->transform().localRotation(), tilt * zep::eulerToQuat({0, -120, 0})));
}

TEST(CarController2, SteeringTextIsReadInTheDeviceFormatAndANonNumberChangesNothing) {
  zep::AppConfig config = zep::test::testConfig();
  config.locale = "de_DE";
  SimpleCar t(config);
  t.h.frame();
  t.angle->setText("12,5");
  t.car->fixedUpdate();
  EXPECT_FLOAT_EQ(t.front(0).steerAngle, -0.75f);

  t.forward->pressed = true;
  t.rear(0).motorTorque = 3;
  t.angle->setText("12.5");  // not a number with a comma separator
  t.car->fixedUpdate();
  EXPECT_FLOAT_EQ(t.front(0).steerAngle, -0.75f);
  EXPECT_EQ(t.rear(0).motorTorque, 3.0f);
  EXPECT_EQ(t.h.log().count(" - "), 0u);
}

TEST(CarController2, ReverseTakesHoldSevenTenthsOfASecondAfterBackIsFirstHeld) {
  SimpleCar t;
  t.h.seconds(0.5f);
  EXPECT_EQ(t.rear(0).brakeTorque, 50.0f);
  t.back->pressed = true;
  const double pressedAt = t.h.app().time().time();
  double reverseAt = -1;
  while (t.h.app().time().time() < pressedAt + 1.0) {
    t.h.frame();
    if (t.rear(0).motorTorque < 0) {
      reverseAt = t.h.app().time().time();
      break;
    }
    EXPECT_EQ(t.rear(0).brakeTorque, 50.0f);
    EXPECT_EQ(t.rear(1).brakeTorque, 50.0f);
  }
  ASSERT_GT(reverseAt, 0);
  // The first step with back held comes within one frame of the press.
  EXPECT_GE(reverseAt - pressedAt, 0.7 - 1e-6);
  EXPECT_LE(reverseAt - pressedAt, 0.7 + 1.0 / 60 + 0.02);
  EXPECT_EQ(t.rear(0).motorTorque, -25.0f);
  EXPECT_EQ(t.rear(1).motorTorque, -25.0f);
  EXPECT_EQ(t.rear(0).brakeTorque, 0.0f);
  EXPECT_TRUE(t.h.log().contains("-1 - "));

  // Released: the routines still pending keep setting reverse for up to 0.7 s.
  t.back->pressed = false;
  t.h.seconds(0.5f);
  EXPECT_EQ(t.rear(0).motorTorque, -25.0f);
  EXPECT_GT(t.h.app().routines().runningFor(*t.car), 0u);
  t.h.seconds(0.25f);
  EXPECT_EQ(t.h.app().routines().runningFor(*t.car), 0u);
  t.h.frame(3);
  EXPECT_EQ(t.rear(0).brakeTorque, 50.0f);
  EXPECT_EQ(t.rear(0).motorTorque, -25.0f);  // idle keeps the last motor torque
}

TEST(CarController2, LeftShiftBrakesAndReleasingItDrivesAgain) {
  SimpleCar t;
  t.h.dt = 0.025f;  // a physics step in every frame
  t.h.frame();
  t.forward->pressed = true;
  t.h.keyDown(zep::Key::LeftShift);
  t.h.frame(4);
  EXPECT_EQ(t.rear(0).brakeTorque, 50.0f);
  EXPECT_EQ(t.rear(1).brakeTorque, 50.0f);
  t.h.keyUp(zep::Key::LeftShift);
  t.h.frame();
  EXPECT_EQ(t.rear(0).brakeTorque, 0.0f);
  EXPECT_EQ(t.rear(0).motorTorque, 25.0f);

  t.forward->pressed = false;
  t.h.keyDown(zep::Key::LeftShift);
  t.h.frame(2);
  t.h.keyUp(zep::Key::LeftShift);
  t.h.frame();  // idle brakes, then the release clears it and sets 0 × maxAccel
  EXPECT_EQ(t.rear(0).brakeTorque, 0.0f);
  EXPECT_EQ(t.rear(0).motorTorque, 0.0f);
}

TEST(CarController2, WheelModelsSitOnTheGroundOrHangBelowTheirStart) {
  SimpleCar t;
  t.h.seconds(2);  // settled on the suspension
  // The wheel pass runs before each physics step; placed again now, the models answer the
  // ground contacts and the body pose of the last step exactly.
  t.car->UpdateWheels();
  const glm::vec3 up = t.car->transform().up();
  for (int i = 0; i < 4; ++i) {
    zep::WheelHit hit;
    ASSERT_TRUE(t.contacts[i]->getGroundHit(hit)) << i;
    const float d = glm::dot(t.models[i]->transform().position() - hit.point, up);
    EXPECT_NEAR(d, 0.13f, 1e-5f) << i;  // wheelRadius above the contact point
  }

  t.body->object().transform().setPosition({0, 6, 0});
  t.body->setVelocity({0, 0, 0});
  t.h.frame(3);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(t.contacts[i]->isGrounded()) << i;
    EXPECT_EQ(t.models[i]->transform().localPosition().y, -0.5f - 0.1f) << i;
  }
}

TEST(CarController2, WheelModelsSpinByRpmAndWrapAt360) {
  SimpleCar t;
  t.h.seconds(0.5f);
  t.forward->pressed = true;
  t.angle->setText("-250");  // steering right: 15 degrees
  t.h.seconds(1.5f);
  auto& rearLeft = t.car->wheels[2];
  const float rpm = t.rear(0).rpm();
  ASSERT_GT(rpm * 0.02f * 6.0f, 0.5f);  // turning more than half a degree a step
  rearLeft.rotation = 359.5f;
  t.car->UpdateWheels();
  const float expected = zep::repeat(359.5f + 0.02f * rpm * 360.0f / 60.0f, 360.0f);
  EXPECT_FLOAT_EQ(rearLeft.rotation, expected);
  EXPECT_LT(rearLeft.rotation, 10.0f);
  EXPECT_TRUE(
      sameRotation(t.models[2]->transform().localRotation(), zep::eulerToQuat({expected, 0, 90})));
  EXPECT_TRUE(sameRotation(t.models[0]->transform().localRotation(),
                           zep::eulerToQuat({t.car->wheels[0].rotation, 15, 90})));
}

TEST(CarController2, EnginePitchRisesWhileDrivingAndFallsWhenIdle) {
  SimpleCar t;
  t.h.frame();
  const float dt = t.h.app().time().deltaTime();
  t.car->starSCar = 1;
  t.sound->pitch = 1;
  t.car->SoundCar();
  EXPECT_FLOAT_EQ(t.sound->pitch, 1 + (1.6f - 1) * (dt * 0.8f));
  t.car->starSCar = 0;
  t.sound->pitch = 1;
  t.car->SoundCar();
  EXPECT_FLOAT_EQ(t.sound->pitch, 1 + (0.8f - 1) * (dt * 1.5f));

  t.forward->pressed = true;
  t.h.seconds(8);
  EXPECT_NEAR(t.sound->pitch, 1.6f, 0.01f);
  t.forward->pressed = false;
  t.h.seconds(5);
  EXPECT_NEAR(t.sound->pitch, 0.8f, 0.01f);
}

TEST(CarController2, ShortWheelListsStopWithoutBreakingTheFrame) {
  SimpleCar t;
  t.car->WColBack = {&t.rear(0)};  // one rear contact
  t.car->wheelsB = {t.models[2]};
  t.h.frame();
  t.forward->pressed = true;
  t.angle->setText("100");
  t.h.frame(5);
  EXPECT_FLOAT_EQ(t.front(0).steerAngle, -6.0f);  // the steps before still ran
  EXPECT_EQ(t.rear(0).motorTorque, 0.0f);
  EXPECT_EQ(t.h.log().count(" - "), 0u);
}

TEST(CarController2, DrivingFramesAllocateNothing) {
  SimpleCar t;
  auto cycle = [&] {
    t.forward->pressed = true;
    t.h.seconds(0.5f);
    t.forward->pressed = false;
    t.back->pressed = true;
    t.h.seconds(1);
    t.back->pressed = false;
    t.h.seconds(1);
  };
  cycle();  // warm: routine frames pooled, log storage grown
  t.h.log().clear();
  zep::test::AllocationCount count;
  cycle();
  EXPECT_EQ(count.allocations(), 0u);
}

}  // namespace
}  // namespace driving_test
