// LoadLevel: the loading scene's component. When it starts it begins a fresh attempt count
// ("carpmak" = 1) and opens the level scene the progress view names in levelToLoad.
#pragma once

#include "engine/core/component.h"

namespace game::levelflow {

class LoadLevel : public zep::Behaviour {
  ZEP_COMPONENT(LoadLevel)
 public:
  void start() override;
};

}  // namespace game::levelflow
