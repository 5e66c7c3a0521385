/*
 * Turns the activation of its object into a call to `Win`.
 */
#include "game/goals/parkedildi.h"

namespace game::goals {

ZEP_REGISTER(parkedildi, "parkedildi") { f.field("levelManager", &parkedildi::levelManager); }

void parkedildi::start() { levelManager->Win(); }

}  // namespace game::goals
