// The three mechanisms the excavator's parts are built from, shared by every equipment
// component: a rotation joint clamped between two angles, a slide between two local
// positions, and a hydraulic cylinder whose two halves keep looking at each other. All of
// them set local poses directly (no physics forces). Angles are degrees, speeds degrees or
// scene units per second, dt the frame time in seconds.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/object.h"
#include "engine/input/input.h"

namespace zep {
class SceneObject;
class Transform;
}  // namespace zep

namespace game::excavator {

// One step of a clamped rotation joint: the member of `angles` chosen by `axis` (0 x,
// 1 y, 2 z; any other value changes nothing) moves by `step` and is then clamped — below
// `lower` gives `lower`, else above `upper` gives `upper`. The part's local rotation is
// rebuilt from the whole triple every step, also when nothing changed.
void turnClamped(glm::vec3& angles, int axis, float step, float lower, float upper,
                 zep::Transform& part);

// One step of a slide: the local position moves straight towards `end` by at most
// `maxDistance` and stops exactly on it.
void slideTowards(zep::Transform& part, glm::vec3 end, float maxDistance);

// Turns each half of a cylinder to face the other: first `body` looks at the rod's world
// position (keeping its own up as the hint), then `rod` looks back at the body. A pair with
// a half missing is skipped.
void aimPair(const zep::Ref<zep::SceneObject>& body, const zep::Ref<zep::SceneObject>& rod);

// The keyboard side of a joint: the enable key held together with the direction key.
inline bool combination(const zep::Input& input, zep::Key enable, zep::Key direction) {
  return input.key(enable) && input.key(direction);
}

}  // namespace game::excavator
