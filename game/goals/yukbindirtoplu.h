// yukbindirtoplu ("load the cargo, all together"): the loading zone of a level whose loads
// are all alike and named "yuk". Every arrival of a "yuk" counts, the same load again too;
// the first maxyuk - 1 are counted and shown, and the maxyuk-th (and any later one) wins
// the run 3 seconds later while the display stays at maxyuk - 1. Other colliders change
// nothing. The run's end is not looked at.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/ui_text.h"
#include "game/levelflow/level_manager.h"

namespace game::goals {

class yukbindirtoplu : public zep::Behaviour {
  ZEP_COMPONENT(yukbindirtoplu)
 public:
  zep::Ref<levelflow::LevelManager> levelManager;
  int maxyuk = 0;                  // loads required
  int sayi = 0;                    // arrivals counted so far
  zep::Ref<zep::UiText> txtkargo;  // shows sayi/maxyuk

  void start() override;
  void onTriggerEnter(zep::Collider& other) override;

 private:
  zep::Routine arrival(bool isLoad);
};

}  // namespace game::goals
