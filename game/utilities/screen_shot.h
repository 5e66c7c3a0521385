// screen_shot: the developer's screenshot. The S key saves the frame being drawn, once it
// is complete, as "SavedScreen.png" in the parent of the application's data folder. The
// file is created new: when one is already there nothing is written and the first picture
// stays. Each failure (no picture to read, no encoder, the file there or not writable)
// ends the save with a log line; the game goes on.
#pragma once

#include "engine/core/component.h"

namespace game::utilities {

class screen_shot : public zep::Behaviour {
  ZEP_COMPONENT(screen_shot)
 public:
  void update() override;
  zep::Routine save_screen();
};

}  // namespace game::utilities
