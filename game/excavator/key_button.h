// KeyButton: an on-screen button that stands for a keyboard combination, so that the
// parts moved only by keys (the tipper's body and cover, the front bucket's tip, the thumb,
// the carriage, the doors and windows) can be worked from a phone. While the element is held
// it holds `keyAB` and `key` through the game's own key hold, exactly as a player holding
// them on a keyboard would, so the components that read them stay as they are; a tap gives
// the key's down edge once, which is what the toggling parts (cover, doors) wait for.
// Lifting the finger, or the button being hidden or switched off, lets the keys go.
#pragma once

#include "engine/core/component.h"
#include "engine/core/key_field.h"

namespace game::excavator {

class KeyButton : public zep::Behaviour {
  ZEP_COMPONENT(KeyButton)
 public:
  zep::Key keyAB = zep::Key::None;  // the enable key of the combination (none for one key)
  zep::Key key = zep::Key::None;    // the key that acts
  bool pressed = false;             // held down now (not a designer setting)

  void onPointerDown() override;
  void onPointerUp() override;
  void onDisable() override;

 private:
  void hold(bool held);
};

}  // namespace game::excavator
