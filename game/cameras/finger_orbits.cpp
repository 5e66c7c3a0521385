/*
 * Turns finger movement into yaw and pitch and places the camera on a sphere around its target.
 * The rotation is built first and the position derived from it, so the view line passes through
 * the target. touchorbit writes its pose every frame and so follows a moving target; rotatecamera2
 * changes its position only in start() and for moving fingers, and otherwise just turns to face
 * the target. Both need target to be assigned.
 */
#include "game/cameras/finger_orbits.h"

#include <glm/geometric.hpp>

#include "engine/app/app.h"
#include "game/cameras/orbit_math.h"

namespace game::cameras {

ZEP_REGISTER(touchorbit, "touchorbit") {
  f.field("x", &touchorbit::x);
  f.field("y", &touchorbit::y);
  f.field("xspeed", &touchorbit::xspeed);
  f.field("yspeed", &touchorbit::yspeed);
  f.field("distance", &touchorbit::distance);
  f.field("target", &touchorbit::target);
  f.field("margin", &touchorbit::margin);
}

ZEP_REGISTER(rotatecamera2, "rotatecamera2") {
  f.field("target", &rotatecamera2::target);
  f.field("distance", &rotatecamera2::distance);
  f.field("xSpeed", &rotatecamera2::xSpeed);
  f.field("ySpeed", &rotatecamera2::ySpeed);
  f.field("x", &rotatecamera2::x);
  f.field("y", &rotatecamera2::y);
  f.field("xsign", &rotatecamera2::xsign);
}

void touchorbit::update() {
  const zep::Input& in = world().input();
  const float w = static_cast<float>(in.screenWidth());
  const float h = static_cast<float>(in.screenHeight());
  // The last two values are width and height, so on a screen 1000 wide the area spans x from 500
  // to 1500, which covers the whole right half.
  margin = {w / 2.0f, 0, w, h};
  const int n = in.touchCount();
  for (int i = 0; i < n; ++i) {
    const zep::Touch& touch = in.touch(i);
    if (!margin.contains(touch.position)) continue;
    x += touch.deltaPosition.x * xspeed * 0.02f;
    y -= touch.deltaPosition.y * yspeed * 0.02f;
  }
  const glm::quat q = pitchYaw(y, x);
  transform().setRotation(q);
  transform().setPosition(orbitPosition(q, distance, target->transform().position()));
}

void rotatecamera2::start() {
  const glm::vec3 e = transform().eulerAngles();
  x = e.y;
  y = e.x;
  // Places the camera on its orbit straight away, because lateUpdate() sets a position only when a
  // finger moves.
  const glm::quat q = pitchYaw(y, x);
  transform().setRotation(q);
  transform().setPosition(orbitPosition(q, distance, target->transform().position()));
}

void rotatecamera2::lateUpdate() {
  const zep::Input& in = world().input();
  const zep::Transform& aim = target->transform();
  // A negative dot product means the two up vectors are more than 90 degrees apart; exactly 90
  // counts as upright.
  xsign = glm::dot(transform().up(), aim.up()) >= 0 ? 1 : -1;
  const float w = static_cast<float>(in.screenWidth());
  const float h = static_cast<float>(in.screenHeight());
  for (const zep::Touch& touch : in.touches()) {
    const glm::vec2 p = touch.position;
    if (!(p.x >= w / 3.0f && p.x <= w / 1.4f && p.y >= h / 3.0f)) continue;
    if (touch.phase != zep::TouchPhase::Moved) continue;
    x += xSpeed * (static_cast<float>(xsign) * touch.deltaPosition.x) * 0.02f;
    // Dragging up lowers the pitch: 10 pixels at ySpeed 120 take off 24 degrees.
    y += touch.deltaPosition.y * ySpeed * -0.02f;
    // The limits apply before the rotation is built, so no pose from a drag lies outside them.
    if (y >= 90)
      y = 90;
    else if (y <= 5)
      y = 5;
    const glm::quat q = pitchYaw(y, x);
    transform().setRotation(q);
    transform().setPosition(orbitPosition(q, distance, aim.position()));
  }
  transform().lookAt(aim.position());
}

}  // namespace game::cameras
