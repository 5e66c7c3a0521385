// ParkingTrigger: one corner volume of a parking bay. While a collider of the vehicle
// (tagged "Player" for the truck, "Trailer" for its trailer) is inside, the corner's flag on
// the manager is set; when it leaves, the flag is cleared. Corner tNum 1 to 4 drives t0 to
// t3; any other number drives nothing. Colliders with other tags are ignored.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/goals/parking_manager.h"

namespace game::goals {

class ParkingTrigger : public zep::Behaviour {
  ZEP_COMPONENT(ParkingTrigger)
 public:
  int tNum = 0;  // which corner, 1 to 4
  zep::Ref<ParkingManager> tManager;

  void onTriggerStay(zep::Collider& other) override;
  void onTriggerExit(zep::Collider& other) override;

 private:
  void report(zep::Collider& other, bool inside);
};

}  // namespace game::goals
