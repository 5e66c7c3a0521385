// ButtonTrueFalse: whether the on-screen element it sits on is held down. The simple car
// controller and the excavator controls read `pressed` through a reference.
#pragma once

#include "engine/core/component.h"

namespace game::driving {

class ButtonTrueFalse : public zep::Behaviour {
  ZEP_COMPONENT(ButtonTrueFalse)
 public:
  bool pressed = false;

  void onPointerDown() override;
  void onPointerUp() override;
  // A button hidden (its panel switched off) while held is let go of: it must not keep
  // driving what it moves until it is shown again.
  void onDisable() override;
};

}  // namespace game::driving
