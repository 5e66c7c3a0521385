/*
 * Keeps `pressed` as a held state rather than an event, so a reader polling at its own rate sees
 * it.
 */
#include "game/driving/button_true_false.h"

namespace game::driving {

ZEP_REGISTER(ButtonTrueFalse, "ButtonTrueFalse") { f.field("pressed", &ButtonTrueFalse::pressed); }

void ButtonTrueFalse::onPointerDown() { pressed = true; }
void ButtonTrueFalse::onPointerUp() { pressed = false; }
void ButtonTrueFalse::onDisable() { pressed = false; }

}  // namespace game::driving
