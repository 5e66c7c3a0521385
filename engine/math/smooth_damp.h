// Critically damped smoothing: a value (or a position, or a heading) that glides to a moving
// target without overshoot, as chase cameras and gauges need. The caller keeps the
// velocity between frames and passes the frame time; nothing here reads a clock.
// Units: smoothTime and deltaTime in seconds, maxSpeed in units (or degrees) per second.
#pragma once

#include <glm/vec3.hpp>
#include <limits>

namespace zep {

// Pass as maxSpeed for no limit on the speed of the change.
inline constexpr float kUnlimitedSpeed = std::numeric_limits<float>::infinity();

// One step of a critically damped spring towards target, reaching it in roughly smoothTime
// (clamped to at least 0.0001 s). exp(-x) is approximated by 1 / (1 + x + 0.48x² + 0.235x³),
// which stays stable for any deltaTime. The distance the spring acts over is clamped to
// maxSpeed * smoothTime. A step that would pass the target lands on it and zeroes the
// velocity.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);

// The same for positions; the speed limit applies to the length of the change, and passing
// the target is judged along the direction of travel.
glm::vec3 smoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime,
                     float maxSpeed, float deltaTime);

// smoothDamp for angles in degrees: the target is first brought to within 180 degrees of
// current, so the spring turns the short way round. The result is not wrapped.
float smoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float maxSpeed, float deltaTime);

}  // namespace zep
