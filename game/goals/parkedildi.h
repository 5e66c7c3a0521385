// parkedildi ("it was parked"): kept on an inactive object that the parking challenge
// switches on once the vehicle has been held in the bay. The first frame its object is
// active, it wins the run — whether or not the run has already ended.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/levelflow/level_manager.h"

namespace game::goals {

class parkedildi : public zep::Behaviour {
  ZEP_COMPONENT(parkedildi)
 public:
  zep::Ref<levelflow::LevelManager> levelManager;

  void start() override;
};

}  // namespace game::goals
