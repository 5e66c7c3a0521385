/*
 * Orbits a target by drag, wheel and pinch. update() first gathers the frame's input into x, y and
 * distance, then limits the pitch, and only then builds the rotation from which the wanted
 * position follows. After start() the camera's orientation is never read back, so a rotation set
 * by other code is overwritten at the next update that has a target and a Camera.
 */
#include "game/cameras/cameramove.h"

#include <glm/geometric.hpp>

#include "engine/app/app.h"
#include "engine/render/camera.h"
#include "game/cameras/orbit_math.h"
#include "game/cameras/pointer_orbit.h"

namespace game::cameras {

ZEP_REGISTER(cameramove, "cameramove") {
  f.field("target", &cameramove::target);
  f.field("distance", &cameramove::distance);
  f.field("cameraSpeed", &cameramove::cameraSpeed);
  f.field("xSpeed", &cameramove::xSpeed);
  f.field("ySpeed", &cameramove::ySpeed);
  f.field("pinchSpeed", &cameramove::pinchSpeed);
  f.field("lastDist", &cameramove::lastDist);
  f.field("curDist", &cameramove::curDist);
  f.field("yMinLimit", &cameramove::yMinLimit);
  f.field("yMaxLimit", &cameramove::yMaxLimit);
  f.field("minDistance", &cameramove::minDistance);
  f.field("maxDistance", &cameramove::maxDistance);
  f.field("x", &cameramove::x);
  f.field("y", &cameramove::y);
}

float cameramove::ClampAngle(float angle, float min, float max) {
  return clampOrbitAngle(angle, min, max);
}

void cameramove::start() {
  const glm::vec3 e = transform().eulerAngles();
  // Euler y is the yaw and euler x the pitch, hence the crossed assignment.
  x = e.y;
  y = e.x;
  lockBodyRotation(object());
}

void cameramove::update() {
  if (!target || !object().getComponent<zep::Camera>()) return;
  const zep::Input& in = world().input();
  // The step scales with the radius: an axis value of 0.1 takes a distance of 1 to 1.1, before the
  // limits apply.
  distance += in.axis("Mouse ScrollWheel") * distance;
  distance = zep::clamp(distance, minDistance, maxDistance);

  const float w = static_cast<float>(in.screenWidth());
  const float h = static_cast<float>(in.screenHeight());
  // The count is read again at every step, as the touches of the frame are walked.
  for (int i = 0; i < in.touchCount(); ++i) {
    const zep::Touch& touch = in.touch(i);
    const glm::vec2 p = touch.position;
    if (!(p.x >= w / 3.0f && p.x <= w / 1.4f && p.y >= h / 3.0f)) continue;
    if (touch.phase != zep::TouchPhase::Moved) continue;
    // With xSpeed at 175, a drag of 10 pixels adds 35 degrees of yaw.
    x += touch.deltaPosition.x * xSpeed * 0.02f;
    y -= touch.deltaPosition.y * ySpeed * 0.02f;
    if (in.touchCount() >= 2) {
      const zep::Touch& a = in.touch(0);
      const zep::Touch& b = in.touch(1);
      curDist = glm::distance(a.position, b.position);
      // Opposite finger movements add up while parallel ones cancel: deltas of (5, 0) and (-5, 0)
      // give 10, equal deltas give 0. With pinchSpeed at 0 a pinch leaves the radius alone.
      const float change = glm::distance(a.deltaPosition, b.deltaPosition) * pinchSpeed;
      distance = curDist > lastDist ? distance + change / 10.0f : distance - change / 10.0f;
      lastDist = curDist;
    }
  }
  // A pinch takes effect at once and is brought back within the limits next frame.
  y = ClampAngle(y, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
  const glm::quat q = pitchYaw(y, x);
  const glm::vec3 wanted = orbitPosition(q, distance, target->transform().position());
  const float dt = world().time().deltaTime();
  // Only a share of the remaining gap is covered per frame: a tenth at cameraSpeed 5 and a frame
  // time of 0.02 s.
  transform().setPosition(
      zep::lerp(transform().position(), wanted, static_cast<float>(cameraSpeed) * dt));
  transform().setRotation(q);
}

}  // namespace game::cameras
