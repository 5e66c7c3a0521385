// wheelnew ("new wheel"): keeps one visible wheel model on a wheel contact that no
// controller updates (a trailer's wheels). Every frame it finds the ground below the
// contact with a ray, sets the model on it (or hangs it at full travel), turns it with the
// steering and the spin, and while the tyre slides sideways faster than 1.5 m/s it leaves a
// copy of the skid-mark template at the contact point, once per frame.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/wheel_contact.h"

namespace zep {
class SceneObject;
}

namespace game::driving {

class wheelnew : public zep::Behaviour {
  ZEP_COMPONENT(wheelnew)
 public:
  zep::Ref<zep::WheelContact> CorrespondingCollider;
  std::string SlipPrefab;   // object template name; empty: no skid marks
  float RotationValue = 0;  // accumulated spin, degrees (not wrapped)

  void update() override;

 private:
  std::shared_ptr<zep::SceneObject> slipTemplate_;  // built on first use, then cloned
};

}  // namespace game::driving
