// Joints on the real physics world: a ball keeps its anchor together, a hinge turns only
// about its axis, a fixed joint makes two bodies move as one.
#include "engine/physics/joint.h"

#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace {

using physics_test::World;

TEST(Joint, BallJointPendulumKeepsItsLengthAndSwings) {
  World w;
  auto& bob = w.body("Rod", {1, 5, 0}, {2, 0.1f, 0.1f}, 2);
  auto& j = bob.object().addComponent<zep::Joint>();
  j.kind = zep::JointKind::Ball;
  j.anchor = {-1, 0, 0};  // the world point (0, 5, 0): hung from the world
  float lowest = 5;
  for (int i = 0; i < 60; ++i) {
    w.steps(1);
    const glm::vec3 p = bob.transform().position();
    // Measured after every step, so a joint that stretches for a moment and recovers still fails.
    EXPECT_NEAR(glm::length(bob.transform().transformPoint(j.anchor) - glm::vec3(0, 5, 0)), 0.0f,
                0.03f);
    lowest = std::min(lowest, p.y);
  }
  EXPECT_TRUE(j.isConnected());
  // The rod's centre hangs 1 m from the pivot at y = 5, so the bottom of the swing is y = 4.
  EXPECT_LT(lowest, 4.1f) << "swung down through the bottom";
}

TEST(Joint, HingeTurnsOnlyAboutItsAxisWithinItsLimits) {
  World w;
  w.physics().setGravity({0, 0, 0});
  auto& frame = w.body("Frame", {0, 0, 0}, {0.2f, 2, 0.2f}, 50);
  // Kinematic, so the door's pull cannot move the frame and the hinge point stays put for the last
  // check.
  frame.isKinematic = true;
  auto& door = w.body("Door", {0.6f, 0, 0}, {1, 2, 0.1f}, 10);
  auto& j = door.object().addComponent<zep::Joint>();
  j.connectedBody = &frame;
  j.kind = zep::JointKind::Hinge;
  // In the door's own space: 0.6 - 0.5 puts the hinge at x = 0.1, on the face of the 0.2 m wide
  // frame.
  j.anchor = {-0.5f, 0, 0};
  j.axis = {0, 1, 0};
  j.useLimits = true;
  j.minAngle = -30;
  j.maxAngle = 30;
  w.steps(1);
  door.setAngularVelocity({3, 2, 1});  // a kick about every axis
  w.steps(50);
  const glm::vec3 up = door.transform().up();
  EXPECT_NEAR(up.y, 1.0f, 1e-3f) << "no turn off the hinge axis";
  const glm::vec3 across = door.transform().right();
  // A turn of t about +y takes +x to (cos t, 0, -sin t), hence the negated z: at 30 degrees that
  // is atan2(0.5, 0.866).
  const float angle = glm::degrees(std::atan2(-across.z, across.x));
  EXPECT_GT(std::abs(angle), 20.0f) << "it turned";
  // Unhindered, 2 rad/s for 50 steps of 0.02 s would be about 115 degrees, so only the limit can
  // keep it this low.
  EXPECT_LT(std::abs(angle), 31.5f) << "up to its limit";
  EXPECT_NEAR(glm::length(door.transform().transformPoint(j.anchor) - glm::vec3(0.1f, 0, 0)), 0.0f,
              0.02f);
}

TEST(Joint, FixedJointMakesTwoBodiesFallAndTumbleAsOne) {
  World w;
  w.ground();
  auto& a = w.body("A", {0, 3, 0}, {1, 1, 1}, 1);
  // The boxes leave a 0.75 m gap, so the joint alone holds them together, and B's 5 kg against 1
  // kg makes the pair tip over.
  auto& b = w.body("B", {1.5f, 3, 0}, {0.5f, 0.5f, 0.5f}, 5);
  auto& j = a.object().addComponent<zep::Joint>();
  j.connectedBody = &b;
  j.kind = zep::JointKind::Fixed;
  w.steps(150);
  // Undoing A's rotation gives the offset in A's own space, where it stays (1.5, 0) however far
  // the pair has tumbled.
  const glm::vec3 offset = glm::inverse(a.transform().rotation()) *
                           (b.transform().position() - a.transform().position());
  EXPECT_NEAR(offset.x, 1.5f, 0.05f);
  EXPECT_NEAR(offset.y, 0.0f, 0.05f);
  EXPECT_LT(a.transform().position().y, 1.0f) << "they fell";
  EXPECT_GT(glm::dot(a.transform().up(), b.transform().up()), 0.999f);
  EXPECT_GT(std::abs(a.transform().up().x) + std::abs(a.transform().up().z), 0.05f)
      << "the heavy end pulled it over, so it turned as one";
}

}  // namespace
