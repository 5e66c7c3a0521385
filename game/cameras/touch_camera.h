// TouchCamera: after all per-frame work, a two-finger turn rolls the camera about its own
// forward axis and a two-finger pinch moves it along the world +z axis (not its own
// forward), by the gestures DetectTouchMovement computes for the frame. A gesture value
// that is not a number counts as none. Units: degrees, pixels taken as world units.
#pragma once

#include "engine/core/component.h"

namespace game::cameras {

class TouchCamera : public zep::Behaviour {
  ZEP_COMPONENT(TouchCamera)
 public:
  void lateUpdate() override;
};

}  // namespace game::cameras
