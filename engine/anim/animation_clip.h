// Keyframed clips for simple part animation (a barrier arm swinging up, a door opening):
// a clip moves one object's local position and/or local rotation along keys over time,
// with linear interpolation between neighbouring keys. A track with no keys leaves that
// part of the transform alone, so a rotation-only clip never fights a position set
// elsewhere. No curves, blending or skinning here.
//
// Units: key times in seconds from the start of the clip; positions in the parent's local
// units; rotations as local Euler angles in degrees (pitch, yaw, roll of the world-frame
// convention). Rotation keys are interpolated per angle, not on the sphere, so a clip can
// spin a part through more than half a turn (0 -> 270 goes the long way, as written).
#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/fields.h"

namespace zep {

struct Vec3Key {
  float time = 0;
  glm::vec3 value{0, 0, 0};
  static void describe(FieldList<Vec3Key>& f);
};

struct AnimationClip {
  std::string name;
  bool loop = false;  // false: plays once and rests on its last pose
  std::vector<Vec3Key> positionKeys;
  std::vector<Vec3Key> rotationKeys;
  static void describe(FieldList<AnimationClip>& f);

  // The time of the last key of either track; 0 for a clip without keys.
  float length() const;
  // Orders both tracks by time and drops keys whose time is not a finite number (they
  // have no place on the timeline). Returns how many keys were dropped.
  int normalize();
};

// The track's value at time t: the first key's value before it, the last key's after it,
// linear in between. The keys must be ordered by time (AnimationClip::normalize) and the
// track must not be empty.
glm::vec3 sampleTrack(const std::vector<Vec3Key>& keys, float t);

}  // namespace zep
