// arabacarpma ("car hit"): sits on the vehicle that must reach the level's goal. While the
// vehicle's collider stays in a trigger volume whose object is named "WinPoint", it wins the
// run once: Win sets gameEnded, so later physics steps find the run over and do nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/levelflow/level_manager.h"

namespace game::goals {

class arabacarpma : public zep::Behaviour {
  ZEP_COMPONENT(arabacarpma)
 public:
  zep::Ref<levelflow::LevelManager> levelManager;

  void onTriggerStay(zep::Collider& other) override;
};

}  // namespace game::goals
