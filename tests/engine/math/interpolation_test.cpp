/*
 * Pins down the edge behaviour of the scalar, angle and quaternion interpolation helpers:
 * clamping, wrapping, sign and which way round a turn goes. Angles are in degrees, and angle
 * results are not wrapped into 0 to 360, so 370 is a valid answer for a target of 10. The
 * quaternion cases are built from Euler angles and read back as a yaw.
 */
#include "engine/math/interpolation.h"

#include <gtest/gtest.h>

namespace zep {
namespace {

TEST(Interpolation, LerpAngleTakesTheShortWayRound) {
  struct Case {
    float a, b, t, expected;
  };
  // From 0 to 190 the short way is -170, so halfway is -85.
  const Case cases[] = {
      {350, 10, 0.5f, 360}, {350, 10, 1, 370},  {350, 10, 2, 370},  // t clamped
      {10, 350, 0.5f, 0},   {0, 180, 0.5f, 90}, {0, 190, 0.5f, -85}, {-720, 10, 1, -710},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(lerpAngle(c.a, c.b, c.t), c.expected) << c.a << " -> " << c.b << " @ " << c.t;
  }
}

TEST(Interpolation, MoveTowardsAngleStopsOnTheTarget) {
  EXPECT_FLOAT_EQ(moveTowardsAngle(350, 10, 5), 355);
  EXPECT_FLOAT_EQ(moveTowardsAngle(350, 10, 30), 370);  // lands on an angle equal to 10
  EXPECT_FLOAT_EQ(moveTowardsAngle(10, 350, 5), 5);
  EXPECT_FLOAT_EQ(moveTowards(1, 3, 5), 3);
  EXPECT_FLOAT_EQ(moveTowards(1, 3, -1), 0);  // negative step moves away
  // The distance is 5, so a step of 1 covers a fifth of (3, 4, 0).
  const glm::vec3 step = moveTowards(glm::vec3(0), glm::vec3(3, 4, 0), 1);
  EXPECT_FLOAT_EQ(step.x, 0.6f);
  EXPECT_FLOAT_EQ(step.y, 0.8f);
}

TEST(Interpolation, WrappingAndSignConventions) {
  EXPECT_FLOAT_EQ(repeat(-1, 3), 2);
  EXPECT_FLOAT_EQ(repeat(7, 3), 1);
  EXPECT_FLOAT_EQ(pingPong(4, 3), 2);
  EXPECT_FLOAT_EQ(pingPong(-1, 3), 1);
  EXPECT_EQ(sign(0.0f), 1.0f);
  EXPECT_EQ(sign(-0.0f), 1.0f);
  EXPECT_EQ(sign(-1e-30f), -1.0f);
  // Equal ends have no span to divide by, and the result is 0.
  EXPECT_FLOAT_EQ(inverseLerp(2, 2, 5), 0);
  EXPECT_FLOAT_EQ(inverseLerp(10, 20, 25), 1);
  EXPECT_FLOAT_EQ(smoothStep(10, 20, 0.5f), 15);
  // The weight is 3t² - 2t³ = 0.1875 - 0.03125 = 0.15625, and 10 + 10 * 0.15625 = 11.5625.
  EXPECT_FLOAT_EQ(smoothStep(10, 20, 0.25f), 11.5625f);
  EXPECT_TRUE(approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(approximately(0.0f, 1e-6f));
}

TEST(Interpolation, QuaternionInterpolationIsShortestAndNormalised) {
  const glm::quat a = eulerToQuat({0, 0, 0});
  const glm::quat b = eulerToQuat({0, 90, 0});
  const auto yawOf = [](glm::quat q) { return quatToEuler(q).y; };

  EXPECT_NEAR(yawOf(slerp(a, b, 0.25f)), 22.5f, 1e-3f);  // constant angular speed
  EXPECT_NEAR(yawOf(slerp(a, -b, 0.5f)), 45.0f, 1e-3f);  // -b is the same rotation
  EXPECT_NEAR(yawOf(nlerp(a, -b, 0.5f)), 45.0f, 1e-3f);
  EXPECT_NEAR(yawOf(slerp(a, b, 3.0f)), 90.0f, 1e-3f);  // t clamped
  EXPECT_NEAR(glm::length(nlerp(a, b, 0.3f)), 1.0f, 1e-6f);

  // Nearly identical rotations take the nlerp path and still interpolate.
  const glm::quat c = eulerToQuat({0, 0.5f, 0});
  EXPECT_NEAR(yawOf(slerp(a, c, 0.5f)), 0.25f, 1e-3f);
}

}  // namespace
}  // namespace zep
