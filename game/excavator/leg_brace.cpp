#include "game/excavator/leg_brace.h"

#include "engine/app/app.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"

namespace game::excavator {

ZEP_REGISTER(LegBrace, "LegBrace") {
  f.field("body", &LegBrace::body);
  f.field("pads", &LegBrace::pads);
  f.field("reach", &LegBrace::reach);
  f.field("braced", &LegBrace::braced);
}

bool LegBrace::onAllLegs() const {
  if (pads.empty()) return false;
  auto& physics = world().system<zep::PhysicsWorld>();
  for (const auto& ref : pads) {
    const zep::SceneObject* pad = ref.tryGet();
    if (!pad || !pad->activeInHierarchy()) return false;
    // From the pad's middle (a ray starting inside a box does not meet it) down past its
    // bottom; the machine's own colliders are not ground.
    const auto& t = pad->transform();
    const float half = t.lossyScale().y * 0.5f;
    zep::RaycastHit hit;
    if (!physics.raycast(t.position(), {0, -1, 0}, half + reach, hit)) return false;
    if (hit.rigidbody == body.tryGet()) return false;
  }
  return true;
}

void LegBrace::fixedUpdate() { hold(onAllLegs()); }

void LegBrace::onDisable() { hold(false); }

void LegBrace::hold(bool now) {
  zep::RigidBody* b = body.tryGet();
  if (!b || now == braced) return;
  braced = now;
  if (!braced)
    b->isKinematic = false;
  else {
    b->setVelocity({0, 0, 0});
    b->setAngularVelocity({0, 0, 0});
    b->isKinematic = true;
  }
  b->wakeUp();
}

}  // namespace game::excavator
