// The driver's hands: grip changes and hand flags over a full steering sweep, the poses at
// the angles where they change, and the animator's IK pulling the hands onto the targets.
#include "game/excavator/hands.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/anim/animator.h"
#include "game/driving/car_controller2.h"
#include "machine.h"
#include "support/alloc_counter.h"

namespace excavator_test {
namespace {

using game::driving::CarController2;

// A driver sitting behind a wheel at (0, 1.2, 0.35): shoulders at ±0.2, arms 0.3 + 0.3,
// the moved targets and four grips per hand on the rim, elbow hints out to the sides.
struct Driver {
  zep::test::Harness h;
  CarController2* car;
  hands* driver;
  zep::Animator* animator;
  zep::SceneObject* wheel;
  zep::SceneObject *right[5], *left[5];  // the moved target, then grips 2 to 5
  zep::SceneObject *rightHandBone, *leftHandBone;

  zep::SceneObject& at(const std::string& name, zep::SceneObject* parent, glm::vec3 p,
                       glm::vec3 euler = {0, 0, 0}) {
    auto& o = h.app().createObject(name, parent);
    o.transform().setLocalPosition(p);
    o.transform().setLocalEulerAngles(euler);
    return o;
  }
  zep::SceneObject* arm(zep::SceneObject& body, const char* side, float x) {
    auto& upper = at(std::string(side) + "UpperArm", &body, {x, 1.4f, 0});
    auto& lower = at(std::string(side) + "LowerArm", &upper, {0, -0.2f, 0.22f});
    return &at(std::string(side) + "Hand", &lower, {0, 0, 0.3f});
  }

  Driver() {
    zep::App& app = h.app();
    auto& vehicle = app.createObject("Vehicle");
    car = &vehicle.addComponent<CarController2>();
    car->setEnabled(false);  // the tests set the wheel angle themselves
    wheel = &at("Wheel", &vehicle, {0, 1.2f, 0.35f});
    const float angles[5] = {0, 60, 100, -120, -170};  // where each grip sits on the rim
    for (int i = 0; i < 5; ++i) {
      const float r = glm::radians(angles[i]);
      right[i] = &at("Right" + std::to_string(i + 1), wheel,
                     {0.18f * std::cos(r), 0.18f * std::sin(r), 0}, {0, 0, angles[i]});
      left[i] = &at("Left" + std::to_string(i + 1), wheel,
                    {-0.18f * std::cos(r), 0.18f * std::sin(r), 0}, {0, 0, -angles[i]});
    }
    auto& body = at("Driver", &vehicle, {0, 0, 0});
    body.setActive(false);
    rightHandBone = arm(body, "Right", 0.2f);
    leftHandBone = arm(body, "Left", -0.2f);
    animator = &body.addComponent<zep::Animator>();
    animator->rightHand = rightHandBone;
    animator->rightLowerArm = rightHandBone->parent();
    animator->rightUpperArm = rightHandBone->parent()->parent();
    animator->leftHand = leftHandBone;
    animator->leftLowerArm = leftHandBone->parent();
    animator->leftUpperArm = leftHandBone->parent()->parent();
    animator->parameters.resize(2);
    animator->parameters[0].name = "rightOpen";
    animator->parameters[1].name = "leftOpen";
    driver = &body.addComponent<hands>();
    driver->arabakontrol = car;
    driver->rightIkTarget = right[0];
    driver->rightIkTarget2 = right[1];
    driver->rightIkTarget3 = right[2];
    driver->rightIkTarget4 = right[3];
    driver->rightIkTarget5 = right[4];
    driver->leftIkTarget = left[0];
    driver->leftIkTarget2 = left[1];
    driver->leftIkTarget3 = left[2];
    driver->leftIkTarget4 = left[3];
    driver->leftIkTarget5 = left[4];
    driver->hintRight = &at("HintRight", &body, {0.6f, 1.0f, 0.2f});
    driver->hintLeft = &at("HintLeft", &body, {-0.6f, 1.0f, 0.2f});
    body.setActive(true);
    h.frame();
  }
  void steer(float s) {
    car->hands_steerange = s;
    h.frame();
  }
  bool flag(const char* name) { return animator->getBool(name); }
};

// The hand flags the sweep must show at wheel angle s (after the ±340 hold).
std::pair<bool, bool> expectedFlags(float s) {
  s = std::min(340.0f, std::max(-340.0f, s));
  if (s < -190) return {false, false};
  if (s < -110) return {true, false};
  if (s < -60) return {false, true};
  if (s <= 60) return {false, false};
  if (s <= 110) return {true, false};
  if (s <= 190) return {false, true};
  return {false, false};
}

TEST(hands, SweepChangesGripsAndFlagsAtTheirAngles) {
  Driver d;
  int changes = 0;
  bool lastRight = false, lastLeft = false;
  auto at = [&](float s) {
    d.steer(s);
    const auto [right, left] = expectedFlags(s);
    ASSERT_EQ(d.flag("rightOpen"), right) << s;
    ASSERT_EQ(d.flag("leftOpen"), left) << s;
    changes += (right != lastRight) + (left != lastLeft);
    lastRight = right;
    lastLeft = left;
    EXPECT_EQ(d.driver->steerangle, std::min(340.0f, std::max(-340.0f, s)));
  };
  for (float s = -450; s <= 450; s += 2.5f) at(s);
  for (float s = 450; s >= -450; s -= 2.5f) at(s);
  EXPECT_EQ(changes, 2 * 8);  // four edges per hand each way
}

TEST(hands, PosesAtTheAnglesWhereGripsChange) {
  Driver d;
  const glm::vec3 rightStart = d.right[0]->transform().localPosition();
  const glm::vec3 leftStart = d.left[0]->transform().localPosition();

  d.steer(0);
  EXPECT_EQ(d.driver->rightHandAngle, 0);
  EXPECT_EQ(d.driver->leftHandAngle, 0);
  EXPECT_LT(glm::length(d.right[0]->transform().localPosition() - rightStart), 1e-6f);
  EXPECT_LT(glm::length(d.left[0]->transform().localPosition() - leftStart), 1e-6f);

  d.steer(-100);  // right wrist at its 60 limit; left hand from grip 2 a third of the way to 3
  EXPECT_EQ(d.driver->rightHandAngle, 60);
  EXPECT_EQ(d.driver->leftHandAngle, 0);
  const glm::vec3 want = glm::mix(d.left[1]->transform().position(),
                                  d.left[2]->transform().position(), 100.0f / 30 - 3);
  EXPECT_LT(glm::length(d.left[0]->transform().position() - want), 1e-5f);

  d.steer(75);  // half way from the start pose to grip 2
  EXPECT_EQ(d.driver->rightHandAngle, 0);
  const glm::vec3 startWorld = d.wheel->transform().transformPoint(rightStart);
  EXPECT_LT(glm::length(d.right[0]->transform().position() -
                        glm::mix(startWorld, d.right[1]->transform().position(), 0.5f)),
            1e-5f);
  EXPECT_TRUE(d.flag("rightOpen"));

  d.steer(400);  // held at 340: the grip-3 pose with no bend; the left wrist fully bent
  EXPECT_EQ(d.driver->rightHandAngle, 0);
  EXPECT_EQ(d.driver->leftHandAngle, 60);
  EXPECT_LT(glm::length(d.right[0]->transform().localPosition() - d.driver->rightHandDefaultPos3),
            1e-6f);
  EXPECT_TRUE(sameRotation(d.right[0]->transform().localRotation(), d.driver->rightHandDefaulRot3));

  for (float s : {60.0f, 110.0f, -110.0f}) {  // strict comparisons leave these steps out
    d.steer(s);
    const auto [right, left] = expectedFlags(s);
    EXPECT_EQ(d.flag("rightOpen"), right) << s;
    EXPECT_EQ(d.flag("leftOpen"), left) << s;
  }
}

TEST(hands, TheArmsFollowTheTargetsAndWarmFramesAllocateNothing) {
  Driver d;
  for (float s : {0.0f, 75.0f, 150.0f, -150.0f, -300.0f}) {
    d.steer(s);
    EXPECT_LT(
        glm::length(d.rightHandBone->transform().position() - d.right[0]->transform().position()),
        0.001f)
        << s;
    EXPECT_LT(
        glm::length(d.leftHandBone->transform().position() - d.left[0]->transform().position()),
        0.001f)
        << s;
    EXPECT_GT(std::abs(glm::dot(d.rightHandBone->transform().rotation(),
                                d.right[0]->transform().rotation())),
              1 - 1e-4f);
  }
  zep::test::AllocationCount count;
  for (float s = -340; s <= 340; s += 5) d.steer(s);
  EXPECT_EQ(count.allocations(), 0u);
}

}  // namespace
}  // namespace excavator_test
