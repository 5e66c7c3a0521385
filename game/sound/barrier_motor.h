// BarrierMotor: the barrier's electric drive, heard while its arm moves. Every frame it
// compares the arm's turn with the last frame's and keeps its looping motor sound going
// while it changes.
#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace game::sound {

class BarrierMotor : public zep::Behaviour {
  ZEP_COMPONENT(BarrierMotor)
 public:
  zep::Ref<zep::SceneObject> arm;         // the part the barrier swings
  zep::Ref<zep::AudioSource> motorSound;  // looping motor

  void update() override;

 private:
  glm::quat last_{1, 0, 0, 0};
  bool seen_ = false;
};

}  // namespace game::sound
