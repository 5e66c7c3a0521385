// Orbits driven by fingers on part of the screen; both face the target from `distance`
// away. Angles are degrees, distances world units, finger movement pixels.
//  - touchorbit, every frame: every finger on the right half of the screen (`margin`,
//    recomputed each frame) turns it by 0.02 × gain per pixel; the pitch has no limit.
//  - rotatecamera2, after all per-frame work: every moving finger in the central band
//    (a third to 1/1.4 of the width, above the bottom third) turns it, the pitch held in
//    [5, 90]; horizontal drags turn the other way while the camera is upside down relative
//    to the target. It starts from the camera's own orientation, placed on its orbit.
#pragma once

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/math/rect.h"

namespace game::cameras {

class touchorbit : public zep::Behaviour {
  ZEP_COMPONENT(touchorbit)
 public:
  float x = 0, y = 0;  // yaw and pitch
  float xspeed = 0, yspeed = 0;
  float distance = 10;
  zep::Ref<zep::SceneObject> target;  // the orbit centre
  zep::Rect margin;                   // the control area, screen pixels

  void update() override;
};

class rotatecamera2 : public zep::Behaviour {
  ZEP_COMPONENT(rotatecamera2)
 public:
  zep::Ref<zep::SceneObject> target;  // the orbit centre
  float distance = 10;
  float xSpeed = 250, ySpeed = 120;
  float x = 0, y = 0;  // yaw and pitch, from the camera's orientation at start
  int xsign = 1;       // -1 while the camera is upside down relative to the target

  void start() override;
  void lateUpdate() override;
};

}  // namespace game::cameras
