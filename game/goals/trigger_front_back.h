// TriggerFrontBack: the front or the back volume of a parking bay. The front volume watches
// for the vehicle's nose marker (tag "Front"), the back volume for its tail marker (tag
// "Back"), and sets or clears tFront or tBack on the manager as the marker enters or
// leaves. A marker of the other end, or any other collider, changes nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "game/goals/parking_manager.h"

namespace game::goals {

enum class TriggerType { Front = 0, Back = 1 };

class TriggerFrontBack : public zep::Behaviour {
  ZEP_COMPONENT(TriggerFrontBack)
 public:
  zep::Ref<ParkingManager> manager;
  TriggerType triggerType = TriggerType::Front;  // any value other than Front acts as Back

  void onTriggerEnter(zep::Collider& other) override;
  void onTriggerExit(zep::Collider& other) override;

 private:
  void report(zep::Collider& other, bool inside);
};

}  // namespace game::goals

ZEP_ENUM(game::goals::TriggerType, "Front", "Back");
