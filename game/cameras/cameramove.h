// cameramove ("camera move"): the touch orbit for looking around a parked vehicle. Every
// frame, with the other per-frame work, one finger in the control area (the middle third
// to 1/1.4 of the width, above the bottom third of the height) turns it by 0.02 × gain per
// pixel, two fingers also pinch the radius, the scroll wheel zooms relative to the radius
// within [minDistance, maxDistance], and the camera glides to its place at cameraSpeed per
// second while its rotation follows at once. It starts from the camera's own orientation
// and does nothing without a target or without a Camera on its object.
// Units: degrees, world units, pixels.
#pragma once

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace game::cameras {

class cameramove : public zep::Behaviour {
  ZEP_COMPONENT(cameramove)
 public:
  zep::Ref<zep::SceneObject> target;  // the orbit centre
  float distance = 1.5f;
  int cameraSpeed = 5;  // gliding rate of the position, per second
  float xSpeed = 175;
  float ySpeed = 75;
  float pinchSpeed = 0;
  float lastDist = 0;  // finger spacing at the previous pinch step, pixels
  float curDist = 0;
  int yMinLimit = 10;
  int yMaxLimit = 80;
  float minDistance = 0.5f;
  float maxDistance = 1.5f;
  float x = 0;  // yaw, from the camera's orientation at start
  float y = 0;  // pitch, likewise

  static float ClampAngle(float angle, float min, float max);
  void start() override;
  void update() override;
};

}  // namespace game::cameras
