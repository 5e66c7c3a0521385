/*
 * Turns the camera by rotating a parent placed at the pivot, so after start() this code no longer
 * writes the camera's own transform. Touch and mouse are handled one after the other in update()
 * and share oldInputPosition: each step turns by the distance from it, then moves it to the
 * current pointer. A press sets it first, or the turn would jump from where the last drag ended.
 */
#include "game/cameras/camera_tumble.h"

#include "engine/app/app.h"

namespace game::cameras {

ZEP_REGISTER(CameraTumble, "CameraTumble") {
  f.field("tumbleSensitivity", &CameraTumble::tumbleSensitivity);
  f.field("pivotPoint", &CameraTumble::pivotPoint);
  f.field("naturalMotion", &CameraTumble::naturalMotion);
  f.field("camParent", &CameraTumble::camParent);
  f.field("oldInputPosition", &CameraTumble::oldInputPosition);
}

void CameraTumble::start() {
  const glm::vec3 pivot = pivotPoint->transform().position();
  zep::SceneObject* formerParent = object().parent();
  zep::SceneObject& holder = world().createObject("camParent");
  // The holder has to stand at the pivot before the camera is attached, since moving it later
  // would carry the camera along.
  holder.transform().setPosition(pivot);
  object().setParent(&holder, true);
  holder.setParent(formerParent, true);
  camParent.reset(&holder);
}

void CameraTumble::turnTo(float pointerX) {
  // Dragging from 400 to 410 at sensitivity 0.3 turns by 3 degrees, or by -3 without
  // naturalMotion.
  float d = pointerX - oldInputPosition.x;
  if (!naturalMotion) d = -d;
  if (d != 0) camParent->transform().rotate({0, d * tumbleSensitivity, 0}, zep::Space::Self);
}

void CameraTumble::update() {
  const zep::Input& in = world().input();
  const float w = static_cast<float>(in.screenWidth());
  for (const zep::Touch& touch : in.touches()) {
    if (touch.position.x < w * 0.25f || touch.fingerId != 0) continue;
    switch (touch.phase) {
      case zep::TouchPhase::Began: oldInputPosition = touch.position; break;
      case zep::TouchPhase::Moved:
      case zep::TouchPhase::Stationary:
        turnTo(touch.position.x);
        oldInputPosition = touch.position;
        break;
      case zep::TouchPhase::Ended: oldInputPosition = touch.position; break;
      case zep::TouchPhase::Cancelled: break;
    }
  }
  const glm::vec2 pointer = in.mousePosition();
  if (in.mouseButtonDown(0)) oldInputPosition = pointer;
  if (in.mouseButton(0) && pointer.x >= w * 0.25f && pointer.x <= w / 1.4f) {
    turnTo(pointer.x);
    oldInputPosition = pointer;
  }
  if (in.mouseButtonUp(0)) oldInputPosition = pointer;
}

}  // namespace game::cameras
