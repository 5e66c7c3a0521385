// SmoothLookAtmy: a camera that stays where it is and, after all per-frame work, turns to
// face its target — gradually (a spherical step of damping × dt per frame) or at once.
// A physics body on the camera has its rotation locked at start. Without a target it keeps
// its rotation.
#pragma once

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace game::cameras {

class SmoothLookAtmy : public zep::Behaviour {
  ZEP_COMPONENT(SmoothLookAtmy)
 public:
  zep::Ref<zep::SceneObject> target;  // the object looked at
  float damping = 6;                  // turning rate per second when smooth
  bool smooth = true;

  void start() override;
  void lateUpdate() override;
};

}  // namespace game::cameras
