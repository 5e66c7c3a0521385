/*
 * Renews its object's hold on the touches at each update.
 */
#include "engine/ui/modal_overlay.h"

#include "engine/core/world.h"

namespace zep {

ZEP_REGISTER(ModalOverlay, "ModalOverlay") {}

void ModalOverlay::update() { world().holdTouchesForOverlay(&object()); }

}  // namespace zep
