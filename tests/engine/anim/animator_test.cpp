// The animator: two-bone IK on a small jointed arm (reach, out of reach, elbow hint,
// weights), the rest pose each frame, the IK callback's place in the frame, and boolean
// parameters that play clips.
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/scene_object.h"
#include "engine/math/euler.h"
#include "support/alloc_counter.h"
#include "support/harness.h"

namespace {

// Sets the right hand's goals from the IK callback, as a game component does.
class ReachFor : public zep::Behaviour {
  ZEP_COMPONENT(ReachFor)
 public:
  glm::vec3 target{0, 0, 0}, hint{0, 0, 0};
  glm::quat rotation{1, 0, 0, 0};
  float weight = 1, rotationWeight = 0, hintWeight = 0;
  int calls = 0;
  void onAnimatorIk(int) override {
    ++calls;
    auto& a = *object().getComponent<zep::Animator>();
    a.setIKPosition(zep::AvatarIKGoal::RightHand, target);
    a.setIKPositionWeight(zep::AvatarIKGoal::RightHand, weight);
    a.setIKRotation(zep::AvatarIKGoal::RightHand, rotation);
    a.setIKRotationWeight(zep::AvatarIKGoal::RightHand, rotationWeight);
    a.setIKHintPosition(zep::AvatarIKHint::RightElbow, hint);
    a.setIKHintPositionWeight(zep::AvatarIKHint::RightElbow, hintWeight);
  }
};
ZEP_REGISTER(ReachFor, "TestReachFor") {}

// A figure whose right arm sticks out along +x from a shoulder at (0, 1.5, 0): upper arm
// 0.3, forearm 0.25, slightly bent forwards at the elbow so it has a side to bend to.
struct Figure {
  zep::test::Harness h;
  zep::SceneObject *shoulder, *elbow, *hand;
  zep::Animator* animator;
  ReachFor* reach;
  Figure() {
    zep::App& app = h.app();
    auto& body = app.createObject("Driver");
    body.setActive(false);
    shoulder = &app.createObject("UpperArm", &body);
    shoulder->transform().setLocalPosition({0, 1.5f, 0});
    elbow = &app.createObject("LowerArm", shoulder);
    elbow->transform().setLocalPosition({0.3f, 0, 0});
    elbow->transform().setLocalEulerAngles({0, -10, 0});
    hand = &app.createObject("Hand", elbow);
    hand->transform().setLocalPosition({0.25f, 0, 0});
    animator = &body.addComponent<zep::Animator>();
    animator->rightUpperArm = shoulder;
    animator->rightLowerArm = elbow;
    animator->rightHand = hand;
    reach = &body.addComponent<ReachFor>();
    body.setActive(true);
  }
  glm::vec3 at(zep::SceneObject* o) { return o->transform().position(); }
};

TEST(TwoBoneIk, ReachableTargetsAreReachedWithinAMillimetreAndBonesKeepTheirLengths) {
  const glm::vec3 targets[] = {
      {0.2f, 1.2f, 0.3f}, {0.1f, 1.5f, 0.05f}, {-0.2f, 1.8f, 0.2f}, {0.0f, 1.0f, 0.0f}};
  for (const glm::vec3& target : targets) {
    Figure f;
    f.reach->target = target;
    f.h.frame();
    EXPECT_LT(glm::length(f.at(f.hand) - target), 0.001f) << target.x << " " << target.y;
    EXPECT_NEAR(glm::length(f.at(f.elbow) - f.at(f.shoulder)), 0.3f, 1e-5f);
    EXPECT_NEAR(glm::length(f.at(f.hand) - f.at(f.elbow)), 0.25f, 1e-5f);
  }
}

TEST(TwoBoneIk, AnUnreachableTargetGetsTheStraightArmPointingAtIt) {
  Figure f;
  f.reach->target = {2, 1, 1};
  f.h.frame();
  const glm::vec3 dir = glm::normalize(glm::vec3(2, 1, 1) - f.at(f.shoulder));
  EXPECT_LT(glm::length(f.at(f.elbow) - (f.at(f.shoulder) + dir * 0.3f)), 1e-4f);
  EXPECT_LT(glm::length(f.at(f.hand) - (f.at(f.shoulder) + dir * 0.55f)), 1e-4f);
}

TEST(TwoBoneIk, TheElbowBendsTowardsItsHint) {
  for (float side : {-1.0f, 1.0f}) {
    Figure f;
    f.reach->target = {0.35f, 1.5f, 0};
    f.reach->hint = {0.2f, 1.5f + side, 0};
    f.reach->hintWeight = 1;
    f.h.frame();
    EXPECT_LT(glm::length(f.at(f.hand) - f.reach->target), 0.001f);
    EXPECT_GT((f.at(f.elbow).y - 1.5f) * side, 0.1f) << side;
  }
}

TEST(Animator, WeightZeroLeavesThePoseAndEachFrameStartsFromTheRestPose) {
  Figure f;
  f.reach->weight = 0;
  f.h.frame();
  const glm::vec3 rest = f.at(f.hand);
  f.reach->target = {0.1f, 1.2f, 0.2f};
  f.h.frame();
  EXPECT_LT(glm::length(f.at(f.hand) - rest), 1e-6f);

  f.reach->weight = 0.5f;  // half way along the way from the pose to the goal
  f.h.frame();
  EXPECT_LT(glm::length(f.at(f.hand) - (rest + (f.reach->target - rest) * 0.5f)), 0.001f);
  f.h.frame(3);  // the same every frame: no creeping from the last solve
  EXPECT_LT(glm::length(f.at(f.hand) - (rest + (f.reach->target - rest) * 0.5f)), 0.001f);

  f.reach->weight = 1;
  f.reach->rotation = zep::eulerToQuat({30, 60, 0});
  f.reach->rotationWeight = 1;
  f.h.frame();
  EXPECT_GT(std::abs(glm::dot(f.hand->transform().rotation(), f.reach->rotation)), 1 - 1e-5f);

  // A callback that stops setting goals leaves the rest pose.
  f.reach->setEnabled(false);
  f.h.frame();
  EXPECT_LT(glm::length(f.at(f.hand) - rest), 1e-5f);
  EXPECT_EQ(f.reach->calls, 7);
}

TEST(Animator, ParametersPlayTheirClipWhenTheyChange) {
  Figure f;
  auto& fingers = f.h.app().createObject("Fingers", f.hand);
  auto& player = fingers.addComponent<zep::AnimationPlayer>();
  zep::AnimationClip open, closed;
  open.name = "HandOpen";
  closed.name = "HandClosed";
  open.loop = closed.loop = true;
  open.rotationKeys = {{0, {0, 0, 0}}, {1, {0, 0, 40}}};
  closed.rotationKeys = {{0, {0, 0, 0}}, {1, {0, 0, -40}}};
  player.addClip(open);
  player.addClip(closed);
  f.animator->parameters.push_back({"rightOpen", false, &player, "HandOpen", "HandClosed"});
  f.h.frame();
  EXPECT_TRUE(player.isPlaying("HandClosed") || !player.isPlaying());
  f.animator->setBool("rightOpen", true);
  EXPECT_TRUE(f.animator->getBool("rightOpen"));
  f.h.frame();
  EXPECT_EQ(player.currentClip() ? player.currentClip()->name : "", "HandOpen");

  EXPECT_FALSE(f.animator->getBool("leftOpen"));  // unknown: false, and added when set
  f.animator->setBool("leftOpen", true);
  EXPECT_TRUE(f.animator->getBool("leftOpen"));
  EXPECT_TRUE(f.h.log().contains("no parameter 'leftOpen'"));

  f.h.frame(2);
  zep::test::AllocationCount count;
  for (int i = 0; i < 20; ++i) {
    f.animator->setBool("rightOpen", i % 2 == 0);
    f.h.frame();
  }
  EXPECT_EQ(count.allocations(), 0u);
}

}  // namespace
