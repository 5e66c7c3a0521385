#include "engine/math/euler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

namespace zep {
namespace {

// Same rotation: q and -q are one orientation.
bool sameRotation(glm::quat a, glm::quat b, float tolerance = 1e-5f) {
  return std::fabs(std::fabs(glm::dot(a, b)) - 1.0f) < tolerance;
}

void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Angles compared round the circle, so 359.9999 and 0 count as equal.
void expectAngles(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(deltaAngle(actual.x, expected.x), 0.0f, tolerance) << "pitch " << actual.x;
  EXPECT_NEAR(deltaAngle(actual.y, expected.y), 0.0f, tolerance) << "yaw " << actual.y;
  EXPECT_NEAR(deltaAngle(actual.z, expected.z), 0.0f, tolerance) << "roll " << actual.z;
}

TEST(Euler, AxisConventionsOfTheWorldFrame) {
  struct Case {
    glm::vec3 euler, in, out;
  };
  const Case cases[] = {
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},   // yaw turns forward to the right
      {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // pitch puts the nose down
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   // roll lifts the right side
      // Order: roll, then pitch, then yaw (each about the world axes).
      {{90, 90, 0}, {0, 1, 0}, {1, 0, 0}},  // pitch: +y -> +z, then yaw: +z -> +x
      {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},  // roll: +x -> +y, then pitch: +y -> +z
      {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},  // roll: +x -> +y, yaw keeps +y
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    expectNear(eulerToQuat(c.euler) * c.in, c.out);
  }
}

TEST(Euler, RoundTripsAndReadsBackInZeroTo360) {
  struct Case {
    glm::vec3 in, expected;  // expected: the triple read back
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{300, 200, 100}, {300, 200, 100}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{359.99f, 0.01f, 359.9f}, {359.99f, 0.01f, 359.9f}},
      {{0, -0.0001f, 0}, {0, 359.9999f, 0}},
      {{0.001f, 720.5f, 0}, {0.001f, 0.5f, 0}},
      {{89.5f, 10, 20}, {89.5f, 10, 20}},
      {{270.5f, 10, 20}, {270.5f, 10, 20}},
      // A pitch past vertical reads back as the equivalent upright triple.
      {{100, 0, 0}, {80, 180, 180}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "euler " << c.in.x << "," << c.in.y << "," << c.in.z);
    const glm::quat q = eulerToQuat(c.in);
    const glm::vec3 back = quatToEuler(q);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    expectAngles(back, c.expected);
    EXPECT_TRUE(sameRotation(eulerToQuat(back), q));
  }
}

TEST(Euler, PitchSingularityPutsTheTurnIntoYaw) {
  struct Case {
    glm::vec3 in, expected;
  };
  // At pitch +90 roll turns about -y, at -90 about +y, so yaw absorbs it with that sign.
  const Case cases[] = {
      {{90, 30, 0}, {90, 30, 0}},
      {{90, 30, 20}, {90, 10, 0}},
      {{-90, 30, 20}, {270, 50, 0}},
      {{270, 0, 45}, {270, 45, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "euler " << c.in.x << "," << c.in.y << "," << c.in.z);
    const glm::vec3 back = quatToEuler(eulerToQuat(c.in));
    expectAngles(back, c.expected, 0.05f);
    EXPECT_EQ(back.z, 0.0f);
  }
  // Just off the singularity, angles may split differently but the rotation survives.
  for (float pitch : {89.999f, 90.001f, -89.999f}) {
    const glm::quat q = eulerToQuat({pitch, 40, 25});
    EXPECT_TRUE(sameRotation(eulerToQuat(quatToEuler(q)), q, 1e-5f)) << pitch;
  }
}

TEST(Euler, WrapAndDeltaAngle) {
  EXPECT_EQ(wrap360(360), 0);
  EXPECT_EQ(wrap360(-90), 270);
  EXPECT_EQ(wrap360(725), 5);
  EXPECT_EQ(wrap360(-1e-7f), 0);  // would round to 360 without care
  EXPECT_LT(wrap360(-1e-3f), 360);

  struct Case {
    float from, to, delta;
  };
  const Case cases[] = {
      {350, 10, 20},  {10, 350, -20}, {0, 180, 180}, {180, 0, 180},
      {0, -180, 180}, {720, 1, 1},    {-10, 10, 20}, {90, 271, -179},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(deltaAngle(c.from, c.to), c.delta) << c.from << " -> " << c.to;
  }
}

}  // namespace
}  // namespace zep
