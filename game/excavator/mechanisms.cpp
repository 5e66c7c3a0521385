/*
 * Sets part poses from what the caller passes in and keeps no state: the caller owns the angle
 * triple, while a slide reads its position back from the part.
 */
#include "game/excavator/mechanisms.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/euler.h"
#include "engine/math/interpolation.h"

namespace game::excavator {

void turnClamped(glm::vec3& angles, int axis, float step, float lower, float upper,
                 zep::Transform& part) {
  if (axis >= 0 && axis <= 2) {
    float& member = angles[axis];
    member += step;
    // One bound after the other, the lower first: with crossed limits the lower one wins.
    if (member < lower)
      member = lower;
    else if (member > upper)
      member = upper;
  }
  // Built from the caller's triple, not from angles read back, so a member can stay at -10 and
  // still compare correctly with a negative lower limit.
  part.setLocalRotation(zep::eulerToQuat(angles));
}

void slideTowards(zep::Transform& part, glm::vec3 end, float maxDistance) {
  part.setLocalPosition(zep::moveTowards(part.localPosition(), end, maxDistance));
}

void aimPair(const zep::Ref<zep::SceneObject>& body, const zep::Ref<zep::SceneObject>& rod) {
  zep::SceneObject* b = body.tryGet();
  zep::SceneObject* r = rod.tryGet();
  if (!b || !r) return;
  zep::Transform& bt = b->transform();
  zep::Transform& rt = r->transform();
  bt.lookAt(rt.position(), bt.up());
  rt.lookAt(bt.position(), rt.up());
}

}  // namespace game::excavator
