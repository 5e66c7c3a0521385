// Orientation that faces a direction: the basis of "turn to look at" for cameras and
// objects. World frame: left-handed, x right, y up, z forward. Directions need not be unit
// length. This file does not move anything; transforms apply the rotation.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace zep {

// The rotation whose +z is `forward` and whose +y is as close to `up` as possible.
// A zero `forward` gives the identity. When `forward` is parallel to `up` (or `up` is
// zero) the result is the shortest turn from +z to `forward`, so looking straight down
// keeps the object's top towards +z, and looking straight up keeps it towards -z.
glm::quat lookRotation(glm::vec3 forward, glm::vec3 up = {0, 1, 0});

}  // namespace zep
