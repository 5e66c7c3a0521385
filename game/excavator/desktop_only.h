// DesktopOnly: hides its object on a phone when it starts. The panel's key list, and the
// button that shows it, name keyboard keys a phone player does not have.
#pragma once

#include "engine/core/component.h"

namespace game::excavator {

class DesktopOnly : public zep::Behaviour {
  ZEP_COMPONENT(DesktopOnly)
 public:
  void awake() override;
};

}  // namespace game::excavator
