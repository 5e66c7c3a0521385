/*
 * Turns an object by a one-finger drag when a ray from the main camera through the touch hits a
 * collider.
 */
#include "game/cameras/touch_turntable.h"

#include <cstdint>

#include "engine/app/app.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"

namespace game::cameras {

ZEP_REGISTER(SmoothFollowCameraTouch, "SmoothFollowCameraTouch") {
  SmoothFollowCameraTouch::describeFields(f);
}
ZEP_REGISTER(rotatecamera, "rotatecamera") { rotatecamera::describeFields(f); }

namespace {
constexpr float kReach = 50;  // world units
}

// Must run once only: a second inversion would bring back the mask of ignored layers.
void TouchTurntable::start() { layerMask = ~layerMask; }

void TouchTurntable::fixedUpdate() {
  const zep::Input& in = world().input();
  if (in.touchCount() == 0) return;
  const zep::Touch& touch = in.touch(0);
  zep::Camera* view = zep::Camera::main(world());
  if (!view) return;
  const zep::Ray ray = view->screenPointToRay(touch.position);
  zep::RaycastHit hit;
  // Only whether something was hit matters; the collider need not belong to targetItem.
  const bool hitSomething = world().system<zep::PhysicsWorld>().raycast(
      ray.origin, ray.direction, kReach, hit, static_cast<std::uint32_t>(layerMask));
  // A second finger stops the turn even while the first is still dragging.
  if (!hitSomething || in.touchCount() > 1) return;
  if (touch.phase == zep::TouchPhase::Moved)
    targetItem->transform().rotate({0, touch.deltaPosition.x * rotationRate, 0}, zep::Space::World);
}

}  // namespace game::cameras
