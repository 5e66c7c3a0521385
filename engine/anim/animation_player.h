// AnimationPlayer: plays keyframed clips by name on its own object's local transform.
// One clip plays at a time: play(name) starts that clip from its beginning and ends any
// other; stop() ends whatever plays and leaves the object exactly where the last sampled
// pose put it (a barrier stopped half-way stays half-way). A clip that does not loop rests
// on its last pose and reports not playing once it has reached its end.
//
// Sampling happens once per frame in the animation step of the frame (after update and the
// routines, before lateUpdate) on scaled game time, so a time scale of 0 holds every clip.
// A clip started during a frame shows its first pose in that same frame. Players on
// inactive objects, or disabled, are not sampled and keep their place in the clip.
#pragma once

#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/system.h"

namespace zep {

class AnimationPlayer : public Component {
  ZEP_COMPONENT(AnimationPlayer)
 public:
  std::vector<AnimationClip> clips;  // designer data; keys are ordered when the player wakes

  // Starts the named clip from time 0. False (and nothing changes) when there is no clip
  // of that exact name; the first such miss of a player is logged.
  bool play(std::string_view clip);
  // Stops all clips; the pose stays as it is.
  void stop();
  bool isPlaying() const { return current_ >= 0; }
  bool isPlaying(std::string_view clip) const;

  const AnimationClip* findClip(std::string_view name) const;
  // The clip that plays now, or nullptr.
  const AnimationClip* currentClip() const;
  // Seconds into the current clip (0 when nothing plays).
  float time() const { return current_ >= 0 ? time_ : 0.0f; }
  // Adds (or replaces, by name) a clip built in code; its keys are ordered.
  void addClip(AnimationClip clip);

  // Moves the current clip on by dt seconds and writes the pose (the animation step).
  void advance(float dt);

  void awake() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void apply(const AnimationClip& clip, float t);
  int current_ = -1;
  float time_ = 0;
  bool fresh_ = false;  // started this frame: the first sample is at time 0
  bool missLogged_ = false;
  bool registered_ = false;
};

// The animation step: samples every enabled player on an active object once per frame.
class AnimationSystem : public System {
 public:
  explicit AnimationSystem(World&) {}
  void animate(float dt) override;
  void add(AnimationPlayer& player);
  void remove(AnimationPlayer& player);
  size_t playerCount() const { return players_.size(); }

 private:
  std::vector<AnimationPlayer*> players_;
};

}  // namespace zep
