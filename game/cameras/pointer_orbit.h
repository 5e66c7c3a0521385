// The pointer orbits, run after all per-frame work. Both orbit the camera on a sphere
// around a target and look at it; yaw and pitch are degrees, distances world units.
//  - CameraOrbitCar: the pointer's movement turns it every frame (gain × 0.02 per unit of
//    the pointer axes, whatever the frame rate), the scroll wheel steps the radius by 1 per
//    frame without limit, and right Shift holds the view while it is down. It starts from
//    yaw 0, pitch 0.
//  - camera: turns only while the middle button is held, zooms by the scroll wheel at a
//    frame-time rate within [min_cam_distance, max_cam_distance], and orbits a point
//    cam_target_height above the target. It starts from the camera's own orientation.
#pragma once

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace game::cameras {

class CameraOrbitCar : public zep::Behaviour {
  ZEP_COMPONENT(CameraOrbitCar)
 public:
  zep::Ref<zep::SceneObject> target_Car;  // the orbit centre
  float distance = 6;
  float x = 0;  // yaw
  float y = 0;  // pitch
  float xSpeed = 250;
  float ySpeed = 120;
  float yMinLi = -30;  // lowest pitch
  float yMaxLi = 85;   // highest pitch

  static float ClampAngle(float angle, float min, float max);
  void lateUpdate() override;
};

class camera : public zep::Behaviour {
  ZEP_COMPONENT(camera)
 public:
  zep::Ref<zep::SceneObject> cam_target;  // the orbit centre
  float cam_target_height = 1;
  float cam_distance = 12;
  int max_cam_distance = 12;
  int min_cam_distance = 12;
  float x_speed = 250;
  float y_speed = 120;
  int y_min_limit = 45;
  int y_max_limit = 45;
  int zoom_rate = 20;
  float x = 0;  // yaw, from the camera's orientation at start
  float y = 0;  // pitch, likewise

  static float ClampAngle(float angle, float min, float max);
  void start() override;
  void lateUpdate() override;
};

// Locks the rotation of a physics body on the object, so physics never turns a camera that
// a component steers.
void lockBodyRotation(zep::SceneObject& object);

}  // namespace game::cameras
