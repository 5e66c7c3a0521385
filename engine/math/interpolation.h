// Scalar, vector and rotation helpers that gameplay code leans on every frame: clamping,
// linear and angular interpolation, stepping towards a value, and a few easing forms.
// Angles are degrees. Everything here is pure and allocation-free; nothing keeps state
// between calls (smoothing with a velocity lives in smooth_damp.h).
#pragma once

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <limits>

#include "engine/math/euler.h"

namespace zep {

inline float clamp(float value, float min, float max) {
  // Checked one bound after the other, so an inverted range still gives a defined answer
  // (the upper bound wins), where std::clamp would be undefined.
  if (value < min) value = min;
  if (value > max) value = max;
  return value;
}
inline int clamp(int value, int min, int max) {
  if (value < min) value = min;
  if (value > max) value = max;
  return value;
}
inline float clamp01(float value) { return clamp(value, 0.0f, 1.0f); }

// a + (b - a) * t with t clamped to [0, 1].
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline glm::vec2 lerp(glm::vec2 a, glm::vec2 b, float t) { return a + (b - a) * clamp01(t); }
inline glm::vec3 lerp(glm::vec3 a, glm::vec3 b, float t) { return a + (b - a) * clamp01(t); }

inline float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline glm::vec2 lerpUnclamped(glm::vec2 a, glm::vec2 b, float t) { return a + (b - a) * t; }
inline glm::vec3 lerpUnclamped(glm::vec3 a, glm::vec3 b, float t) { return a + (b - a) * t; }

// Where `value` lies between a and b, clamped to [0, 1]; 0 when a == b.
inline float inverseLerp(float a, float b, float value) {
  if (a == b) return 0.0f;
  return clamp01((value - a) / (b - a));
}

// Interpolates angles the short way round: 350 -> 10 passes through 0. The result is not
// wrapped (350 -> 10 at t = 1 gives 370), so a caller accumulating a heading keeps going
// smoothly.
inline float lerpAngle(float a, float b, float t) {
  float d = wrap360(b - a);
  if (d > 180.0f) d -= 360.0f;
  return a + d * clamp01(t);
}

// Steps from current towards target by at most maxDelta; a negative maxDelta moves away.
inline float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target >= current ? maxDelta : -maxDelta);
}
inline glm::vec2 moveTowards(glm::vec2 current, glm::vec2 target, float maxDelta) {
  const glm::vec2 d = target - current;
  const float distance = glm::length(d);
  if (distance == 0.0f || (maxDelta >= 0.0f && distance <= maxDelta)) return target;
  return current + d / distance * maxDelta;
}
inline glm::vec3 moveTowards(glm::vec3 current, glm::vec3 target, float maxDelta) {
  const glm::vec3 d = target - current;
  const float distance = glm::length(d);
  if (distance == 0.0f || (maxDelta >= 0.0f && distance <= maxDelta)) return target;
  return current + d / distance * maxDelta;
}

// moveTowards for angles: turns the short way round and lands exactly on an angle
// equivalent to target (current + the shortest difference).
inline float moveTowardsAngle(float current, float target, float maxDelta) {
  const float d = deltaAngle(current, target);
  if (-maxDelta < d && d < maxDelta) return current + d;
  return moveTowards(current, current + d, maxDelta);
}

// Normalised linear interpolation of rotations, the short way round, t clamped to [0, 1].
inline glm::quat nlerp(glm::quat a, glm::quat b, float t) {
  t = clamp01(t);
  if (glm::dot(a, b) < 0.0f) b = -b;
  const glm::quat q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                    a.z + (b.z - a.z) * t);
  const float length = glm::length(q);
  return length > 0.0f ? q / length : glm::quat(1, 0, 0, 0);
}

// Spherical interpolation of rotations (constant angular speed), the short way round,
// t clamped to [0, 1].
inline glm::quat slerp(glm::quat a, glm::quat b, float t) {
  t = clamp01(t);
  float c = glm::dot(a, b);
  if (c < 0.0f) {
    b = -b;
    c = -c;
  }
  // Nearly equal rotations: the sine below would divide by ~0; nlerp is exact enough there.
  if (c > 0.9995f) return nlerp(a, b, t);
  const float angle = std::acos(c);
  const float s = std::sin(angle);
  const float wa = std::sin((1.0f - t) * angle) / s;
  const float wb = std::sin(t * angle) / s;
  return glm::normalize(a * wa + b * wb);
}

// t wrapped into [0, length); like fmod, but never negative.
inline float repeat(float t, float length) {
  return clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// t bouncing between 0 and length: 0 -> length -> 0 -> ...
inline float pingPong(float t, float length) {
  t = repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

// Equal up to float rounding: a relative tolerance of 1e-6, or a few of the smallest
// representable steps near zero.
inline bool approximately(float a, float b) {
  const float scale = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(b - a) <
         std::max(1e-6f * scale, std::numeric_limits<float>::denorm_min() * 8.0f);
}

// 1 for zero and positive values, -1 for negative ones (gameplay code multiplies by it,
// so zero must not cancel a term).
inline float sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

// Interpolates from `from` to `to` with an ease-in/ease-out curve 3t² - 2t³, t clamped to
// [0, 1]. Note the argument order: this eases between two values, it is not the shader
// smoothstep(edge0, edge1, x) that maps x into [0, 1].
inline float smoothStep(float from, float to, float t) {
  t = clamp01(t);
  t = t * t * (3.0f - 2.0f * t);
  return from + (to - from) * t;
}

}  // namespace zep
