#include "game/excavator/key_button.h"

#include "engine/app/app.h"

namespace game::excavator {

ZEP_REGISTER(KeyButton, "KeyButton") {
  f.field("keyAB", &KeyButton::keyAB);
  f.field("key", &KeyButton::key);
  f.field("pressed", &KeyButton::pressed);
}

void KeyButton::onPointerDown() { hold(true); }
void KeyButton::onPointerUp() { hold(false); }
void KeyButton::onDisable() { hold(false); }

void KeyButton::hold(bool held) {
  if (pressed == held) return;
  pressed = held;
  zep::Input& input = world().input();
  // The enable key goes down first and up last, as a hand on a keyboard does.
  if (held) {
    input.holdKey(keyAB, true);
    input.holdKey(key, true);
  } else {
    input.holdKey(key, false);
    input.holdKey(keyAB, false);
  }
}

}  // namespace game::excavator
