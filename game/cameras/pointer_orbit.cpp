/*
 * Places a camera on a sphere round a target from a stored yaw x, pitch y and radius. In each late
 * update the pointer changes the angles, the pitch is limited, pitchYaw makes the rotation and the
 * position is derived from it. The camera's own transform is therefore overwritten rather than
 * read, except once in camera::start.
 */
#include "game/cameras/pointer_orbit.h"

#include "engine/app/app.h"
#include "engine/physics/rigid_body.h"
#include "game/cameras/orbit_math.h"

namespace game::cameras {

ZEP_REGISTER(CameraOrbitCar, "CameraOrbitCar") {
  f.field("target_Car", &CameraOrbitCar::target_Car);
  f.field("distance", &CameraOrbitCar::distance);
  f.field("x", &CameraOrbitCar::x);
  f.field("y", &CameraOrbitCar::y);
  f.field("xSpeed", &CameraOrbitCar::xSpeed);
  f.field("ySpeed", &CameraOrbitCar::ySpeed);
  f.field("yMinLi", &CameraOrbitCar::yMinLi);
  f.field("yMaxLi", &CameraOrbitCar::yMaxLi);
}

ZEP_REGISTER(camera, "camera") {
  f.field("cam_target", &camera::cam_target);
  f.field("cam_target_height", &camera::cam_target_height);
  f.field("cam_distance", &camera::cam_distance);
  f.field("max_cam_distance", &camera::max_cam_distance);
  f.field("min_cam_distance", &camera::min_cam_distance);
  f.field("x_speed", &camera::x_speed);
  f.field("y_speed", &camera::y_speed);
  f.field("y_min_limit", &camera::y_min_limit);
  f.field("y_max_limit", &camera::y_max_limit);
  f.field("zoom_rate", &camera::zoom_rate);
  f.field("x", &camera::x);
  f.field("y", &camera::y);
}

void lockBodyRotation(zep::SceneObject& object) {
  if (auto* body = object.getComponent<zep::RigidBody>()) body->freezeRotation = true;
}

namespace {
// The pointer's gain factor: per unit of the pointer axes, not per second.
constexpr float kPointerGain = 0.02f;
}  // namespace

float CameraOrbitCar::ClampAngle(float angle, float min, float max) {
  return clampOrbitAngle(angle, min, max);
}

void CameraOrbitCar::lateUpdate() {
  const zep::Input& in = world().input();
  if (target_Car) {
    // With the default gain, one unit of Mouse X adds 1 * 250 * 0.02 = 5 degrees of yaw.
    x += in.axis("Mouse X") * xSpeed * kPointerGain;
    y -= in.axis("Mouse Y") * ySpeed * kPointerGain;
    y = ClampAngle(y, yMinLi, yMaxLi);
    const glm::quat q = pitchYaw(y, x);
    transform().setRotation(q);
    transform().setPosition(orbitPosition(q, distance, target_Car->transform().position()));
  }
  // Read after the camera is placed, so a scroll step shows in the next frame; it also counts
  // without a target.
  const float scroll = in.axis("Mouse ScrollWheel");
  if (scroll > 0)
    distance -= 1;
  else if (scroll < 0)
    distance += 1;
  // Releasing Shift brings back the built-in gains, not the ones the scene set.
  if (in.keyDown(zep::Key::RightShift)) {
    // Zero gains cancel the pointer's movement, yet the camera still follows the target.
    xSpeed = 0;
    ySpeed = 0;
  } else if (in.keyUp(zep::Key::RightShift)) {
    xSpeed = 250;
    ySpeed = 120;
  }
}

float camera::ClampAngle(float angle, float min, float max) {
  return clampOrbitAngle(angle, min, max);
}

void camera::start() {
  const glm::vec3 e = transform().eulerAngles();
  x = e.y;
  y = e.x;
  lockBodyRotation(object());
}

void camera::lateUpdate() {
  if (!cam_target) return;
  const zep::Input& in = world().input();
  if (in.mouseButton(2)) {
    x += in.axis("Mouse X") * x_speed * kPointerGain;
    y -= in.axis("Mouse Y") * y_speed * kPointerGain;
  }
  // A scroll of 0.1 at the default rate of 20 in a 0.02 s frame changes the distance by 0.1 * -20
  // * 0.02 * 20 = -0.8.
  cam_distance += in.axis("Mouse ScrollWheel") * -20.0f * world().time().deltaTime() *
                  static_cast<float>(zoom_rate);
  // The default limits are both 12, which pins the distance until the scene sets them apart.
  cam_distance = zep::clamp(cam_distance, static_cast<float>(min_cam_distance),
                            static_cast<float>(max_cam_distance));
  y = ClampAngle(y, static_cast<float>(y_min_limit), static_cast<float>(y_max_limit));
  const glm::quat q = pitchYaw(y, x);
  const glm::vec3 centre = cam_target->transform().position();
  transform().setRotation(q);
  // Subtracting the negative height raises the camera: with no rotation, distance 12 and height 1
  // it sits at centre + (0, 1, -12).
  transform().setPosition(
      centre - (q * glm::vec3(0, 0, 1) * cam_distance + glm::vec3(0, -cam_target_height, 0)));
}

}  // namespace game::cameras
