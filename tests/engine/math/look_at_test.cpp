#include "engine/math/look_at.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/math/euler.h"

namespace zep {
namespace {

void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(LookRotation, FacesForwardWithUpAsCloseAsPossible) {
  struct Case {
    glm::vec3 forward, up;
  };
  const Case cases[] = {
      {{0, 0, 1}, {0, 1, 0}},           {{1, 0, 0}, {0, 1, 0}},  {{0, 0, -3}, {0, 1, 0}},
      {{1, -2, 0.5f}, {0, 1, 0}},       {{-4, 1, 7}, {0, 2, 0}}, {{0, 1, 1}, {1, 0, 0}},
      {{0.3f, 0.9f, -0.1f}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "forward " << c.forward.x << "," << c.forward.y << "," << c.forward.z);
    const glm::quat q = lookRotation(c.forward, c.up);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    const glm::vec3 x = q * glm::vec3(1, 0, 0), y = q * glm::vec3(0, 1, 0),
                    z = q * glm::vec3(0, 0, 1);
    expectNear(z, glm::normalize(c.forward));
    // Orthonormal and right-handed in the algebraic sense (no mirror).
    EXPECT_NEAR(glm::dot(x, y), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(y, z), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(x, z), 0.0f, 1e-5f);
    expectNear(glm::cross(x, y), z);
    // Up lies in the plane of forward and up, on up's side: right is level.
    EXPECT_NEAR(glm::dot(x, c.up), 0.0f, 1e-5f);
    EXPECT_GT(glm::dot(y, c.up), 0.0f);
  }
}

TEST(LookRotation, MatchesTheEulerConventions) {
  const auto same = [](glm::quat a, glm::quat b) {
    return std::fabs(std::fabs(glm::dot(a, b)) - 1.0f) < 1e-5f;
  };
  EXPECT_TRUE(same(lookRotation({1, 0, 0}), eulerToQuat({0, 90, 0})));
  EXPECT_TRUE(same(lookRotation({0, -1, 1}), eulerToQuat({45, 0, 0})));
  EXPECT_TRUE(same(lookRotation({-1, 0, -1}), eulerToQuat({0, 225, 0})));
}

TEST(LookRotation, DegenerateInputs) {
  const glm::quat identity(1, 0, 0, 0);
  EXPECT_EQ(lookRotation({0, 0, 0}), identity);

  // Looking straight down or up along the up vector: still faces forward, top towards +z
  // when looking down, towards -z when looking up.
  const glm::quat down = lookRotation({0, -2, 0});
  expectNear(down * glm::vec3(0, 0, 1), {0, -1, 0});
  expectNear(down * glm::vec3(0, 1, 0), {0, 0, 1});
  const glm::quat up = lookRotation({0, 5, 0});
  expectNear(up * glm::vec3(0, 0, 1), {0, 1, 0});
  expectNear(up * glm::vec3(0, 1, 0), {0, 0, -1});

  // A zero up vector falls back the same way instead of producing NaN.
  const glm::quat noUp = lookRotation({1, 0, 0}, {0, 0, 0});
  expectNear(noUp * glm::vec3(0, 0, 1), {1, 0, 0});
  // Forward along -z with up along z: a half turn, not NaN.
  const glm::quat back = lookRotation({0, 0, -1}, {0, 0, 1});
  expectNear(back * glm::vec3(0, 0, 1), {0, 0, -1});
}

}  // namespace
}  // namespace zep
