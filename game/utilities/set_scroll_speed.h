// SetScrollSpeed: drives the time value "_EnvTimer" of its object's material (animated
// surface effects). Every frame `timer` grows by the frame time × speed (× −1 when
// flipDirection), without bound, and the material's "_EnvTimer" is set to it.
#pragma once

#include "engine/core/component.h"

namespace game::utilities {

class SetScrollSpeed : public zep::Behaviour {
  ZEP_COMPONENT(SetScrollSpeed)
 public:
  bool flipDirection = false;
  float speed = 0;  // units per second
  float timer = 0;  // the accumulated value
  void update() override;
};

}  // namespace game::utilities
