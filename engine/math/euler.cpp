#include "engine/math/euler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zep {
namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;

// Below this cos(pitch) the yaw and roll axes line up (pitch ±90) and cannot be told apart;
// a little above float noise so a rotation built at exactly ±90 is recognised.
constexpr double kGimbalCos = 1e-6;

}  // namespace

float wrap360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative input becomes 360 - tiny, which rounds to 360 in float.
  if (r >= 360.0f) r = 0.0f;
  return r;
}

float deltaAngle(float from, float to) {
  float d = wrap360(to - from);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

glm::quat eulerToQuat(glm::vec3 degrees) {
  // Built in double so that table-driven round trips hold to float precision.
  const glm::dvec3 half = glm::dvec3(degrees) * (kDegToRad * 0.5);
  const glm::dquat pitch(std::cos(half.x), std::sin(half.x), 0.0, 0.0);
  const glm::dquat yaw(std::cos(half.y), 0.0, std::sin(half.y), 0.0);
  const glm::dquat roll(std::cos(half.z), 0.0, 0.0, std::sin(half.z));
  return glm::quat(yaw * pitch * roll);
}

glm::vec3 quatToEuler(glm::quat rotation) {
  glm::dquat q(rotation);
  const double len = glm::length(q);
  if (len == 0.0) return {0, 0, 0};
  q /= len;
  const double w = q.w, x = q.x, y = q.y, z = q.z;

  // Entries of R = Ry(yaw) * Rx(pitch) * Rz(roll) that the angles are read from:
  //   r12 = -sin(pitch)
  //   r02 = sin(yaw) cos(pitch),  r22 = cos(yaw) cos(pitch)
  //   r10 = sin(roll) cos(pitch), r11 = cos(roll) cos(pitch)
  const double r12 = 2.0 * (y * z - w * x);
  const double r02 = 2.0 * (x * z + w * y);
  const double r22 = 1.0 - 2.0 * (x * x + y * y);
  const double r10 = 2.0 * (x * y + w * z);
  const double r11 = 1.0 - 2.0 * (x * x + z * z);

  const double cosPitch = std::sqrt(r10 * r10 + r11 * r11);
  // atan2 keeps full precision near ±90 where asin(-r12) would not.
  const double pitch = std::atan2(-r12, cosPitch);
  double yaw, roll;
  if (cosPitch > kGimbalCos) {
    yaw = std::atan2(r02, r22);
    roll = std::atan2(r10, r11);
  } else {
    // With roll taken as 0: r00 = cos(yaw), r20 = -sin(yaw).
    const double r00 = 1.0 - 2.0 * (y * y + z * z);
    const double r20 = 2.0 * (x * z - w * y);
    yaw = std::atan2(-r20, r00);
    roll = 0.0;
  }
  return {wrap360(static_cast<float>(pitch * kRadToDeg)),
          wrap360(static_cast<float>(yaw * kRadToDeg)),
          wrap360(static_cast<float>(roll * kRadToDeg))};
}

}  // namespace zep
