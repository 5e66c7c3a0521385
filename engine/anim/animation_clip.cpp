#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace zep {

void Vec3Key::describe(FieldList<Vec3Key>& f) {
  f.field("time", &Vec3Key::time);
  f.field("value", &Vec3Key::value);
}

void AnimationClip::describe(FieldList<AnimationClip>& f) {
  f.field("name", &AnimationClip::name);
  f.field("loop", &AnimationClip::loop);
  f.field("positionKeys", &AnimationClip::positionKeys);
  f.field("rotationKeys", &AnimationClip::rotationKeys);
}

float AnimationClip::length() const {
  float end = 0;
  if (!positionKeys.empty()) end = std::max(end, positionKeys.back().time);
  if (!rotationKeys.empty()) end = std::max(end, rotationKeys.back().time);
  return end;
}

namespace {
int normalizeTrack(std::vector<Vec3Key>& keys) {
  const auto before = keys.size();
  std::erase_if(keys, [](const Vec3Key& k) { return !std::isfinite(k.time); });
  // Stable, so two keys at the same time keep the designer's order (a step in the track).
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Vec3Key& a, const Vec3Key& b) { return a.time < b.time; });
  return static_cast<int>(before - keys.size());
}
}  // namespace

int AnimationClip::normalize() {
  return normalizeTrack(positionKeys) + normalizeTrack(rotationKeys);
}

glm::vec3 sampleTrack(const std::vector<Vec3Key>& keys, float t) {
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // First key strictly after t; the one before it is at or before t.
  const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                     [](float time, const Vec3Key& k) { return time < k.time; });
  const auto prev = next - 1;
  const float span = next->time - prev->time;
  const float u = span > 0 ? (t - prev->time) / span : 1.0f;
  return prev->value + (next->value - prev->value) * u;
}

}  // namespace zep
