// The look-around cameras TouchLook and touchlook (two names, one behaviour): every frame,
// while the first finger moves, the camera turns in place by the finger's movement times
// the sensitivity and the frame time — dragging right turns left and dragging up pitches
// up unless inverted. There is no limit on the angles. Units: degrees per pixel per second.
#pragma once

#include "engine/core/component.h"

namespace game::cameras {

class FingerLook : public zep::Behaviour {
 public:
  float sensitivityX = 5;
  float sensitivityY = 5;
  bool invertX = false;
  bool invertY = false;

  void update() override;

 protected:
  template <class Self>
  static void describeFields(zep::FieldList<Self>& f) {
    f.field("sensitivityX", static_cast<float Self::*>(&Self::sensitivityX));
    f.field("sensitivityY", static_cast<float Self::*>(&Self::sensitivityY));
    f.field("invertX", static_cast<bool Self::*>(&Self::invertX));
    f.field("invertY", static_cast<bool Self::*>(&Self::invertY));
  }
};

class TouchLook : public FingerLook {
  ZEP_COMPONENT(TouchLook)

 public:
  using FingerLook::describeFields;
};

class touchlook : public FingerLook {
  ZEP_COMPONENT(touchlook)

 public:
  using FingerLook::describeFields;
};

}  // namespace game::cameras
