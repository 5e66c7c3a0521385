// Keyframed clips: track sampling, playing by name on game time, resting on the last pose,
// stopping mid-way, holding while paused or inactive, and allocation-free sampling.
#include "engine/anim/animation_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/euler.h"
#include "support/alloc_counter.h"
#include "support/harness.h"

namespace {

using zep::AnimationClip;
using zep::AnimationPlayer;
using zep::Vec3Key;

constexpr float kEps = 1e-3f;

// Angle about z (roll) of an object whose rotation is a pure roll.
float rollOf(const zep::SceneObject& o) { return o.transform().localEulerAngles().z; }

AnimationClip swing(const char* name, float from, float to, float seconds, bool loop = false) {
  AnimationClip c;
  c.name = name;
  c.loop = loop;
  c.rotationKeys = {{0, {0, 0, from}}, {seconds, {0, 0, to}}};
  return c;
}

TEST(AnimationTrack, SamplesClampedAtTheEndsAndLinearBetween) {
  const std::vector<Vec3Key> keys = {
      {1, {0, 0, 0}}, {2, {10, 0, 0}}, {2, {20, 0, 0}}, {4, {0, 0, 0}}};
  struct Case {
    float t, x;
  } cases[] = {{-5, 0}, {1, 0}, {1.5f, 5}, {2, 20}, {3, 10}, {4, 0}, {9, 0}};
  // Two keys at one time make a step: just before it the first, from it on the second.
  for (const auto& c : cases) EXPECT_NEAR(zep::sampleTrack(keys, c.t).x, c.x, kEps) << c.t;
  EXPECT_NEAR(zep::sampleTrack(keys, 1.999f).x, 9.99f, kEps);
}

TEST(AnimationTrack, NormalizeOrdersKeysAndDropsTimesThatAreNotNumbers) {
  AnimationClip c;
  c.positionKeys = {{2, {2, 0, 0}},
                    {std::numeric_limits<float>::quiet_NaN(), {9, 9, 9}},
                    {0, {0, 0, 0}},
                    {std::numeric_limits<float>::infinity(), {9, 9, 9}}};
  EXPECT_EQ(c.normalize(), 2);
  ASSERT_EQ(c.positionKeys.size(), 2u);
  EXPECT_EQ(c.positionKeys[0].time, 0);
  EXPECT_EQ(c.length(), 2);
  EXPECT_EQ(AnimationClip{}.length(), 0);
}

class AnimationPlayerTest : public ::testing::Test {
 protected:
  zep::test::Harness h;
  zep::SceneObject* arm = nullptr;
  AnimationPlayer* player = nullptr;

  void SetUp() override {
    arm = &h.app().createObject("Arm");
    arm->transform().setLocalPosition({1, 2, 3});
    player = &arm->addComponent<AnimationPlayer>();
    player->addClip(swing("Up", 0, 90, 1));
    player->addClip(swing("Down", 90, 0, 1));
    AnimationClip slide;
    slide.name = "Slide";
    slide.positionKeys = {{0, {0, 0, 0}}, {2, {4, 0, 0}}};
    player->addClip(slide);
    h.frame();
  }
};

TEST_F(AnimationPlayerTest, PlaysOnGameTimeFromTheFirstPoseAndRestsOnTheLast) {
  EXPECT_TRUE(player->play("Up"));
  h.frame();  // the frame it was started in shows the first pose
  EXPECT_NEAR(rollOf(*arm), 0, kEps);
  EXPECT_TRUE(player->isPlaying("Up"));
  h.frame(30);
  EXPECT_NEAR(rollOf(*arm), 45, 0.1f);
  EXPECT_EQ(arm->transform().localPosition(), glm::vec3(1, 2, 3))
      << "a rotation clip leaves the position";
  h.frame(31);
  EXPECT_NEAR(rollOf(*arm), 90, kEps);
  EXPECT_FALSE(player->isPlaying()) << "a clip that does not loop ends on its last pose";
  h.seconds(1);
  EXPECT_NEAR(rollOf(*arm), 90, kEps);
}

TEST_F(AnimationPlayerTest, StopLeavesThePartWhereItWasAndPlayReplacesTheClip) {
  player->play("Up");
  h.frame(31);
  const float halfway = rollOf(*arm);
  EXPECT_NEAR(halfway, 45, 0.1f);
  player->stop();
  h.seconds(2);
  EXPECT_FLOAT_EQ(rollOf(*arm), halfway);
  EXPECT_FALSE(player->isPlaying());

  // An unknown name changes nothing and is logged once per player.
  player->play("Slide");
  h.frame(16);
  EXPECT_FALSE(player->play("up"));
  EXPECT_FALSE(player->play("Missing"));
  EXPECT_TRUE(player->isPlaying("Slide"));
  EXPECT_EQ(h.log().count("has no clip"), 1u);

  player->play("Down");  // one clip at a time: Slide ends where it got to
  EXPECT_FALSE(player->isPlaying("Slide"));
  h.frame();
  EXPECT_NEAR(rollOf(*arm), 90, kEps) << "Down starts from its own first key";
  EXPECT_NEAR(arm->transform().localPosition().x, 0.5f, 0.01f) << "where Slide had got to";
}

TEST_F(AnimationPlayerTest, TimeScaleZeroAndAnInactiveObjectHoldTheClip) {
  player->play("Slide");
  h.frame(31);  // half a second in
  const float x = arm->transform().localPosition().x;
  h.app().time().setTimeScale(0);
  h.seconds(3);
  EXPECT_FLOAT_EQ(arm->transform().localPosition().x, x);
  h.app().time().setTimeScale(1);

  arm->setActive(false);
  h.seconds(3);
  arm->setActive(true);
  EXPECT_TRUE(player->isPlaying("Slide"));
  EXPECT_NEAR(player->time(), 0.5f, 0.02f) << "it keeps its place in the clip";
  h.seconds(1.5f);
  EXPECT_NEAR(arm->transform().localPosition().x, 4, kEps);
}

TEST_F(AnimationPlayerTest, LoopingClipWrapsAndRotationKeysMayTurnMoreThanHalfATurn) {
  player->addClip(swing("Spin", 0, 270, 1, /*loop=*/true));
  player->play("Spin");
  h.frame(31);
  EXPECT_NEAR(rollOf(*arm), 135, 0.5f)
      << "keys are interpolated per angle, the long way as written";
  h.frame(45);  // 1.25 s in
  EXPECT_TRUE(player->isPlaying("Spin"));
  EXPECT_NEAR(player->time(), 0.25f, 0.02f);
}

TEST_F(AnimationPlayerTest, SamplingAllocatesNothing) {
  player->addClip(swing("Spin", 0, 360, 1, /*loop=*/true));
  player->play("Spin");
  h.frame(10);
  zep::test::AllocationCount count;
  h.frame(120);
  player->play("Up");
  player->stop();
  EXPECT_EQ(count.allocations(), 0u);
}

}  // namespace
