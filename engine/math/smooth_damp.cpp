/*
 * Advances a value by one frame of damped spring motion. Both smoothDamp forms take their
 * coefficients from spring, pull in the target if it is too far off, step velocity and position
 * together, then compare the result with the real target. The only state between frames is the
 * caller's velocity, so each smoothed value needs its own variable.
 */
#include "engine/math/smooth_damp.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/math/euler.h"

namespace zep {
namespace {

struct Spring {
  float omega;  // 2 / smoothTime: the spring's natural frequency for critical damping
  float decay;  // approximation of exp(-omega * deltaTime)
};

Spring spring(float smoothTime, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // With smoothTime 0.5 and deltaTime 0.25, omega is 4, x is 1 and decay is 1 / 2.715, about
  // 0.368.
  return {omega, 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x)};
}

}  // namespace

float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  const Spring s = spring(smoothTime, deltaTime);
  const float originalTarget = target;

  const float maxChange = maxSpeed * smoothTime;
  float change = current - target;
  change = std::min(std::max(change, -maxChange), maxChange);
  // From 0 towards 10 with maxSpeed 4 and smoothTime 0.5, change is cut from -10 to -2, so this
  // step aims at 2.
  target = current - change;

  const float temp = (velocity + s.omega * change) * deltaTime;
  velocity = (velocity - s.omega * temp) * s.decay;
  float output = target + (change + temp) * s.decay;

  // Landing on or past the target (on the far side of where it started) snaps to it.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    velocity = 0.0f;
  }
  return output;
}

glm::vec3 smoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime,
                     float maxSpeed, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  const Spring s = spring(smoothTime, deltaTime);
  const glm::vec3 originalTarget = target;

  const float maxChange = maxSpeed * smoothTime;
  glm::vec3 change = current - target;
  const float length2 = glm::dot(change, change);
  if (length2 > maxChange * maxChange) change *= maxChange / std::sqrt(length2);
  target = current - change;

  const glm::vec3 temp = (velocity + s.omega * change) * deltaTime;
  velocity = (velocity - s.omega * temp) * s.decay;
  glm::vec3 output = target + (change + temp) * s.decay;

  // A positive dot product means output lies beyond the target as seen from current.
  if (glm::dot(originalTarget - current, output - originalTarget) > 0.0f) {
    output = originalTarget;
    velocity = glm::vec3(0);
  }
  return output;
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float maxSpeed, float deltaTime) {
  // From 350 towards 10 the spring aims at 370.
  target = current + deltaAngle(current, target);
  return smoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace zep
