// The touch turntable, SmoothFollowCameraTouch and rotatecamera (two names, one behaviour):
// every physics step, while exactly one finger drags over a collider within 50 world units
// in front of the main camera, the chosen object turns about the world vertical axis by
// rotationRate degrees per pixel of the finger's horizontal movement. layerMask holds, as
// the scene sets it, the layers the ray ignores; it is inverted at start into the layers it
// tests (the default ignores layers 2 and 8). Without a main camera nothing is hit.
#pragma once

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace game::cameras {

class TouchTurntable : public zep::Behaviour {
 public:
  zep::Ref<zep::SceneObject> targetItem;  // the object turned
  float rotationRate = 1;                 // degrees per pixel
  int layerMask = 260;                    // 32 layer bits; see above

  void start() override;
  void fixedUpdate() override;

 protected:
  template <class Self>
  static void describeFields(zep::FieldList<Self>& f) {
    f.field("targetItem", static_cast<zep::Ref<zep::SceneObject> Self::*>(&Self::targetItem));
    f.field("rotationRate", static_cast<float Self::*>(&Self::rotationRate));
    f.field("layerMask", static_cast<int Self::*>(&Self::layerMask));
  }
};

class SmoothFollowCameraTouch : public TouchTurntable {
  ZEP_COMPONENT(SmoothFollowCameraTouch)

 public:
  using TouchTurntable::describeFields;
};

class rotatecamera : public TouchTurntable {
  ZEP_COMPONENT(rotatecamera)

 public:
  using TouchTurntable::describeFields;
};

}  // namespace game::cameras
