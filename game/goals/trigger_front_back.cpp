/*
 * Enter and exit share report, which chooses the tag to look for from triggerType and stores the
 * new state directly in the manager's flag.
 */
#include "game/goals/trigger_front_back.h"

#include "engine/physics/collider.h"

namespace game::goals {

ZEP_REGISTER(TriggerFrontBack, "TriggerFrontBack") {
  f.field("manager", &TriggerFrontBack::manager);
  f.field("triggerType", &TriggerFrontBack::triggerType);
}

// Entering is reported once, not repeated while inside, so the flag keeps its value until a
// matching marker leaves.
void TriggerFrontBack::onTriggerEnter(zep::Collider& other) { report(other, true); }
void TriggerFrontBack::onTriggerExit(zep::Collider& other) { report(other, false); }

void TriggerFrontBack::report(zep::Collider& other, bool inside) {
  const zep::SceneObject& o = other.object();
  if (triggerType == TriggerType::Front) {
    if (o.compareTag("Front")) manager->tFront = inside;
  } else if (o.compareTag("Back")) {
    manager->tBack = inside;
  }
}

}  // namespace game::goals
