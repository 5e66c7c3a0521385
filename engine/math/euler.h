// Euler angles of the world frame and the quaternions they stand for.
//
// World frame: left-handed, x right, y up, z forward. Angles are degrees: pitch about x,
// yaw about y, roll about z, applied roll first, then pitch, then yaw, so a rotation is
// q = yaw * pitch * roll acting on column vectors. Positive yaw turns +z towards +x,
// positive pitch turns +z towards -y (nose down), positive roll turns +x towards +y.
// Angles read back lie in [0, 360). This file does not deal with transforms or parenting.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace zep {

// Brings any finite angle in degrees into [0, 360).
float wrap360(float degrees);

// Shortest signed turn from `from` to `to` in degrees, in (-180, 180]; exactly opposite
// angles give +180.
float deltaAngle(float from, float to);

// Rotation for (pitch, yaw, roll) in degrees.
glm::quat eulerToQuat(glm::vec3 degrees);

// (pitch, yaw, roll) in degrees, each in [0, 360). With pitch at ±90 degrees only the sum of
// yaw and roll is defined; roll then reads 0 and yaw carries the whole turn.
glm::vec3 quatToEuler(glm::quat rotation);

}  // namespace zep
