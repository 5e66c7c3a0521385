// The calculations the follow and orbit cameras share: the one-wrap angle clamp of the
// orbits, the critically damped heading spring of the speed-adaptive chase, and orbit
// placement. Angles are degrees in the world frame (pitch about x, yaw about y); distances
// are world units; dt is the frame time in seconds.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/math/euler.h"
#include "engine/math/interpolation.h"
#include "engine/math/smooth_damp.h"

namespace game::cameras {

// Wraps once each way (below -360 adds 360, then above 360 subtracts 360) and clamps:
// -730 becomes -370, then the lower limit. The orbits keep unbounded yaw and pitch, so one
// wrap is all they ever need.
inline float clampOrbitAngle(float angle, float min, float max) {
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return zep::clamp(angle, min, max);
}

// One step of the heading spring: the wanted value is first brought within 180 of the
// current one, the smoothing time is at least 0.0001 s, and there is no speed limit.
inline float springAngle(float current, float wanted, float& velocity, float smoothTime, float dt) {
  return zep::smoothDampAngle(current, wanted, velocity, smoothTime, zep::kUnlimitedSpeed, dt);
}

// The rotation of pitch p then world yaw w (no roll).
inline glm::quat pitchYaw(float pitch, float yaw) { return zep::eulerToQuat({pitch, yaw, 0}); }

// Where a camera with rotation q stands to look at centre from `radius` away.
inline glm::vec3 orbitPosition(glm::quat q, float radius, glm::vec3 centre) {
  return q * glm::vec3(0, 0, -radius) + centre;
}

}  // namespace game::cameras
