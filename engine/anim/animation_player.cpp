/*
 * Each player holds a clip index and a running time. play() and stop() only change that state; the
 * pose is written in advance(), which AnimationSystem calls for each player registered between
 * onEnable() and onDisable().
 */
#include "engine/anim/animation_player.h"

#include <algorithm>
#include <string>

#include "engine/core/world.h"
#include "engine/math/euler.h"

namespace zep {

ZEP_REGISTER(AnimationPlayer, "AnimationPlayer") { f.field("clips", &AnimationPlayer::clips); }

void AnimationPlayer::awake() {
  int dropped = 0;
  // Sampling searches the keys by time and length() reads the last one, so both need this ordering
  // before the first advance.
  for (auto& c : clips) dropped += c.normalize();
  if (dropped > 0)
    world().log().write("AnimationPlayer on '" + object().name() + "': dropped " +
                        std::to_string(dropped) + " keys whose time is not a number");
}

void AnimationPlayer::onEnable() {
  world().system<AnimationSystem>().add(*this);
  registered_ = true;
}

void AnimationPlayer::onDisable() {
  if (registered_) world().system<AnimationSystem>().remove(*this);
  registered_ = false;
}

const AnimationClip* AnimationPlayer::findClip(std::string_view name) const {
  for (const auto& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

const AnimationClip* AnimationPlayer::currentClip() const {
  // An index rather than a pointer survives addClip() growing the vector, and the range check
  // covers a list that has shrunk.
  return current_ >= 0 && current_ < static_cast<int>(clips.size()) ? &clips[current_] : nullptr;
}

bool AnimationPlayer::isPlaying(std::string_view clip) const {
  const AnimationClip* c = currentClip();
  return c && c->name == clip;
}

bool AnimationPlayer::play(std::string_view clip) {
  for (size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == clip) {
      current_ = static_cast<int>(i);
      time_ = 0;
      fresh_ = true;
      return true;
    }
  if (!missLogged_) {
    missLogged_ = true;
    world().log().write("AnimationPlayer on '" + object().name() + "' has no clip '" +
                        std::string(clip) + "'");
  }
  return false;
}

void AnimationPlayer::stop() {
  current_ = -1;
  time_ = 0;
  fresh_ = false;
}

void AnimationPlayer::addClip(AnimationClip clip) {
  clip.normalize();
  for (auto& c : clips)
    if (c.name == clip.name) {
      c = std::move(clip);
      return;
    }
  clips.push_back(std::move(clip));
}

void AnimationPlayer::advance(float dt) {
  const AnimationClip* clip = currentClip();
  if (!clip) {
    current_ = -1;  // the clip list changed under a playing clip
    return;
  }
  if (fresh_)
    fresh_ = false;
  else
    time_ += dt;
  const float length = clip->length();
  float t = time_;
  bool ended = false;
  // With a length of 2, a time of 2.2 wraps to 0.2 in a looping clip, while any other clip is
  // posed at 2 and ends. A looping clip of length 0 holds its pose and keeps playing.
  if (time_ >= length) {
    if (clip->loop && length > 0) {
      t = time_ = std::fmod(time_, length);
    } else {
      t = length;
      ended = !clip->loop;
    }
  }
  apply(*clip, t);
  // Comes after apply(), so the last pose is written before the clip is let go.
  if (ended) stop();
}

void AnimationPlayer::apply(const AnimationClip& clip, float t) {
  Transform& tr = transform();
  // sampleTrack() reads the first key unchecked, so an empty track must be skipped.
  if (!clip.positionKeys.empty()) tr.setLocalPosition(sampleTrack(clip.positionKeys, t));
  if (!clip.rotationKeys.empty())
    tr.setLocalRotation(eulerToQuat(sampleTrack(clip.rotationKeys, t)));
}

void AnimationSystem::animate(float dt) {
  for (AnimationPlayer* p : players_) p->advance(dt);
}

void AnimationSystem::add(AnimationPlayer& player) {
  // A player listed twice would advance twice per frame and run at double speed.
  if (std::find(players_.begin(), players_.end(), &player) == players_.end())
    players_.push_back(&player);
}

void AnimationSystem::remove(AnimationPlayer& player) {
  players_.erase(std::remove(players_.begin(), players_.end(), &player), players_.end());
}

}  // namespace zep
