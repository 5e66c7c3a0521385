// ModalOverlay: marks its object as an overlay over the game (a results panel, a tutorial's
// page). In every frame it is shown it takes the touches: from the next frame on the game's
// touch reads see none, only the screen elements under this object get pointer presses, and
// what was held under it is let go of (see World::holdTouchesForOverlay).
#pragma once

#include "engine/core/component.h"

namespace zep {

class ModalOverlay : public Behaviour {
  ZEP_COMPONENT(ModalOverlay)
 public:
  void update() override;
};

}  // namespace zep
