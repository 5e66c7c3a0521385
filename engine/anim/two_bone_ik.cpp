/*
 * Bends a three-joint chain with the law of cosines. The solver blends the target by weight, picks
 * the side for the elbow, places the elbow, then turns the upper bone and after it the lower one.
 * Both turns come from fromToRotation and are applied in world space, in front of the bone's
 * present rotation.
 */
#include "engine/anim/two_bone_ik.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/transform.h"
#include "engine/math/interpolation.h"

namespace zep {
namespace {

constexpr float kTiny = 1e-6f;

// Any unit vector at right angles to `v`.
glm::vec3 perpendicular(glm::vec3 v) {
  // The cross product needs an axis well away from v; once |v.x| reaches 0.9, |v.y| is at most
  // about 0.44, so y serves.
  const glm::vec3 other = std::fabs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  return glm::normalize(glm::cross(v, other));
}

// The part of `v` at right angles to the unit vector `axis`, or zero.
glm::vec3 across(glm::vec3 v, glm::vec3 axis) { return v - axis * glm::dot(v, axis); }

}  // namespace

glm::quat fromToRotation(glm::vec3 from, glm::vec3 to) {
  from = glm::normalize(from);
  to = glm::normalize(to);
  const float c = glm::dot(from, to);
  // Opposite directions would make the quaternion below nearly zero, with no axis to normalise.
  if (c < -1.0f + kTiny) return glm::angleAxis(glm::pi<float>(), perpendicular(from));
  const glm::vec3 axis = glm::cross(from, to);
  // Normalising (1 + cos, cross) halves the angle: from x to y gives (1, 0, 0, 1), then w = 0.707
  // = cos 45°, a 90° turn.
  return glm::normalize(glm::quat(1.0f + c, axis.x, axis.y, axis.z));
}

void solveTwoBoneIk(Transform& upper, Transform& lower, Transform& end, const TwoBoneGoal& goal) {
  const float weight = clamp01(goal.weight);
  if (weight <= 0.0f) return;
  const glm::vec3 a = upper.position();
  const glm::vec3 b = lower.position();
  const glm::vec3 c = end.position();
  const float upperLength = glm::length(b - a);
  const float lowerLength = glm::length(c - b);
  if (upperLength < kTiny || lowerLength < kTiny) return;

  const glm::vec3 target = c + (goal.target - c) * weight;
  const glm::vec3 toTarget = target - a;
  const float distance = glm::length(toTarget);
  const glm::vec3 dir = distance > kTiny ? toTarget / distance : glm::normalize(c - a);

  // The side the elbow goes to: the hint's, else where it bends now, else any.
  const glm::vec3 pole = b + (goal.hint - b) * clamp01(goal.hintWeight);
  // A hint on the line from shoulder to target has no sideways part, hence the fallbacks.
  glm::vec3 bend = across(pole - a, dir);
  if (glm::length(bend) < kTiny) bend = across(b - a, dir);
  bend = glm::length(bend) < kTiny ? perpendicular(dir) : glm::normalize(bend);

  glm::vec3 elbow;
  glm::vec3 handDir;
  if (distance >= upperLength + lowerLength) {
    elbow = a + dir * upperLength;  // out of reach: straight at the target
    handDir = dir;
  } else {
    // With bones 3 and 4 and distance 5 the cosine is (9 + 25 - 16) / 30 = 0.6 and the sine 0.8,
    // so the elbow sits 1.8 along and 2.4 aside. The clamp covers targets too near for the bones
    // to fold to, and keeps the square root real.
    const float cosShoulder =
        clamp((upperLength * upperLength + distance * distance - lowerLength * lowerLength) /
                  (2.0f * upperLength * std::max(distance, kTiny)),
              -1.0f, 1.0f);
    const float sinShoulder = std::sqrt(1.0f - cosShoulder * cosShoulder);
    elbow = a + dir * (upperLength * cosShoulder) + bend * (upperLength * sinShoulder);
    handDir = target - elbow;
  }

  upper.setRotation(fromToRotation(b - a, elbow - a) * upper.rotation());
  // Read again, since turning the upper bone has moved both joints.
  const glm::vec3 newElbow = lower.position();
  const glm::vec3 newHand = end.position();
  if (glm::length(handDir) < kTiny || glm::length(newHand - newElbow) < kTiny) return;
  lower.setRotation(fromToRotation(newHand - newElbow, handDir) * lower.rotation());
}

}  // namespace zep
