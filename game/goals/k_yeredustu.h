// k_yeredustu ("fell to the ground"): sits on a piece of cargo. When a collision of the
// cargo begins with an object named "Terrain" (the ground) or "yasak" ("forbidden"), and the
// run has not ended yet, the run is lost with "Cargo !! Crashed!". Contacts that go on or
// end are not looked at, so cargo resting on the ground ends nothing by itself.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/levelflow/level_manager.h"

namespace game::goals {

class k_yeredustu : public zep::Behaviour {
  ZEP_COMPONENT(k_yeredustu)
 public:
  zep::Ref<levelflow::LevelManager> levelManager;

  void onCollisionEnter(const zep::Collision& collision) override;
};

}  // namespace game::goals
