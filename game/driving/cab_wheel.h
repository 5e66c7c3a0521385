// CabWheel: the steering wheel model in the cab, turned as the on-screen steering wheel is
// turned. Each frame it reads the angle the on-screen wheel writes (the car controller's
// angle text, in degrees) and sets its object's local roll to it, so the cab view shows the
// driver's hands' wheel where the player's finger put it. A missing controller or a text
// that is not a number leaves the model where it was.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game::driving {

class MobileCarController;

class CabWheel : public zep::Behaviour {
  ZEP_COMPONENT(CabWheel)
 public:
  zep::Ref<MobileCarController> carController;

  void update() override;
};

}  // namespace game::driving
