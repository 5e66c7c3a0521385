#include "engine/math/smooth_damp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

namespace zep {
namespace {

TEST(SmoothDamp, ConvergesWithoutOvershoot) {
  struct Case {
    float from, to, smoothTime, dt;
  };
  const Case cases[] = {
      {0, 10, 0.3f, 1.0f / 60},
      {10, -5, 0.3f, 1.0f / 60},
      {0, 10, 0.1f, 0.5f},  // frame much longer than the smoothing time
      {0, 10, 2.0f, 1.0f / 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.from << " -> " << c.to << " T " << c.smoothTime << " dt " << c.dt);
    float value = c.from, velocity = 0;
    const float direction = c.to > c.from ? 1.0f : -1.0f;
    float previous = value;
    for (int i = 0; i < 2000; ++i) {
      value = smoothDamp(value, c.to, velocity, c.smoothTime, kUnlimitedSpeed, c.dt);
      ASSERT_GE((value - previous) * direction, 0.0f) << "turned back at step " << i;
      ASSERT_LE((value - c.to) * direction, 0.0f) << "overshot at step " << i;
      previous = value;
    }
    EXPECT_NEAR(value, c.to, 1e-3f);
  }
}

TEST(SmoothDamp, CarriedVelocityIsStoppedAtTheTarget) {
  // Moving fast towards a target just ahead: the step would pass it, so it lands on it.
  float velocity = 100;
  EXPECT_EQ(smoothDamp(9.9f, 10, velocity, 0.3f, kUnlimitedSpeed, 0.1f), 10.0f);
  EXPECT_EQ(velocity, 0.0f);
}

TEST(SmoothDamp, HonoursMaxSpeed) {
  const float maxSpeed = 4, dt = 1.0f / 60;
  float value = 0, velocity = 0;
  for (int i = 0; i < 600; ++i) {
    const float next = smoothDamp(value, 100, velocity, 0.5f, maxSpeed, dt);
    ASSERT_LE(next - value, maxSpeed * dt * 1.001f) << "step " << i;
    value = next;
  }
  // Ten seconds at four units a second, less the time to get up to speed.
  EXPECT_GT(value, 35.0f);
  EXPECT_LE(value, 40.0f);

  glm::vec3 position(0), velocity3(0);
  for (int i = 0; i < 600; ++i) {
    const glm::vec3 next = smoothDamp(position, {30, 0, 40}, velocity3, 0.5f, maxSpeed, dt);
    ASSERT_LE(glm::length(next - position), maxSpeed * dt * 1.001f) << "step " << i;
    position = next;
  }
  EXPECT_GT(glm::length(position), 35.0f);
}

TEST(SmoothDamp, ZeroSmoothTimeStillMovesAndVectorsDoNotOvershoot) {
  float velocity = 0;
  const float once = smoothDamp(0, 10, velocity, 0, kUnlimitedSpeed, 1.0f / 60);
  EXPECT_NEAR(once, 10, 1e-3f);
  EXPECT_TRUE(std::isfinite(velocity));

  // A zero frame leaves everything as it was.
  velocity = 3;
  EXPECT_EQ(smoothDamp(2, 10, velocity, 0.3f, kUnlimitedSpeed, 0), 2.0f);
  EXPECT_EQ(velocity, 3.0f);

  const glm::vec3 target(1, 2, 3);
  glm::vec3 position(-5, 0, 8), velocity3(0);
  for (int i = 0; i < 600; ++i) {
    position = smoothDamp(position, target, velocity3, 0.2f, kUnlimitedSpeed, 0.25f);
    // Never on the far side of the target along the way it came.
    ASSERT_GE(glm::dot(position - target, glm::vec3(-5, 0, 8) - target), -1e-5f) << i;
  }
  EXPECT_LT(glm::length(position - target), 1e-4f);
}

TEST(SmoothDamp, AngleVersionTurnsTheShortWay) {
  float angle = 350, velocity = 0;
  float previous = angle;
  for (int i = 0; i < 600; ++i) {
    angle = smoothDampAngle(angle, 10, velocity, 0.3f, kUnlimitedSpeed, 1.0f / 60);
    ASSERT_GE(angle, previous);  // up through 360, never down through 180
    previous = angle;
  }
  EXPECT_NEAR(angle, 370, 1e-3f);
}

}  // namespace
}  // namespace zep
