// The damped chase cameras SmoothFollow3 and SmoothFollowmy (two names, one behaviour):
// after all per-frame work the camera swings to the target's heading and rises or sinks to
// a set height above it, each at its own damping rate, stays `distance` behind it
// horizontally, and looks at it. Without a target it stays where it is.
// Units: world units; damping rates per second.
#pragma once

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace game::cameras {

class DampedChase : public zep::Behaviour {
 public:
  zep::Ref<zep::SceneObject> target;  // the object followed
  float distance = 10;                // horizontal distance behind the target
  float height = 5;                   // height above the target
  float heightDamping = 2;
  float rotationDamping = 3;

  void lateUpdate() override;

 protected:
  template <class Self>
  static void describeFields(zep::FieldList<Self>& f) {
    f.field("target", static_cast<zep::Ref<zep::SceneObject> Self::*>(&Self::target));
    f.field("distance", static_cast<float Self::*>(&Self::distance));
    f.field("height", static_cast<float Self::*>(&Self::height));
    f.field("heightDamping", static_cast<float Self::*>(&Self::heightDamping));
    f.field("rotationDamping", static_cast<float Self::*>(&Self::rotationDamping));
  }
};

class SmoothFollow3 : public DampedChase {
  ZEP_COMPONENT(SmoothFollow3)

 public:
  using DampedChase::describeFields;
};

class SmoothFollowmy : public DampedChase {
  ZEP_COMPONENT(SmoothFollowmy)

 public:
  using DampedChase::describeFields;
};

}  // namespace game::cameras
