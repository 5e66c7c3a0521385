// Two-bone inverse kinematics: turns a shoulder–elbow–hand chain so the hand reaches a
// target, with the elbow bent towards a hint point. The chain is three transforms, the
// elbow's a descendant of the shoulder's and the hand's of the elbow's; bone lengths are
// the distances between their world positions. Only rotations change. A target out of
// reach gets the straight arm pointing at it. Positions are world units.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace zep {

class Transform;

// The shortest turn that takes direction `from` to direction `to` (any lengths but zero).
glm::quat fromToRotation(glm::vec3 from, glm::vec3 to);

struct TwoBoneGoal {
  glm::vec3 target{0, 0, 0};
  float weight = 1;  // 0 leaves the hand where it is, 1 puts it on the target
  glm::vec3 hint{0, 0, 0};
  float hintWeight = 0;  // 0 keeps the elbow's present side, 1 bends it towards the hint
};

void solveTwoBoneIk(Transform& upper, Transform& lower, Transform& end, const TwoBoneGoal& goal);

}  // namespace zep
