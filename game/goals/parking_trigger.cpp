/*
 * Both trigger callbacks funnel into report, which filters by tag and corner number before writing
 * through the pointer the manager hands back.
 */
#include "game/goals/parking_trigger.h"

#include "engine/physics/collider.h"

namespace game::goals {

ZEP_REGISTER(ParkingTrigger, "ParkingTrigger") {
  f.field("tNum", &ParkingTrigger::tNum);
  f.field("tManager", &ParkingTrigger::tManager);
}

// Stay repeats the report, so when one collider leaves and clears the flag, another still inside
// sets it again.
void ParkingTrigger::onTriggerStay(zep::Collider& other) { report(other, true); }
void ParkingTrigger::onTriggerExit(zep::Collider& other) { report(other, false); }

void ParkingTrigger::report(zep::Collider& other, bool inside) {
  const zep::SceneObject& o = other.object();
  if (!o.compareTag("Player") && !o.compareTag("Trailer")) return;
  // Must precede the dereference below: cornerFlag returns nullptr for these numbers.
  if (tNum < 1 || tNum > 4) return;
  *tManager->cornerFlag(tNum) = inside;
}

}  // namespace game::goals
