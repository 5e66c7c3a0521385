// The speed-adaptive chase cameras SmoothFollow2 and smootfolowcamera (two names, one
// behaviour): like the damped chase, but the heading follows a critically damped spring
// and the distance behind the target grows with the speed of a physics body, smoothed by
// the same spring. After all per-frame work the camera is placed and looks at a point
// `lookAtHeight` above the target's origin. There is no test for the references: while
// `target` or `parentRigidbody` is empty the step stops where it first needs one (logged
// once by the engine) and the camera does not move.
// Units: world units, seconds, world units per second.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigid_body.h"

namespace game::cameras {

class SpeedChase : public zep::Behaviour {
 public:
  zep::Ref<zep::SceneObject> target;  // the object followed
  float distance = 20;                // base distance behind the target
  float height = 5;
  float heightDamping = 2;
  float lookAtHeight = 0;
  zep::Ref<zep::RigidBody> parentRigidbody;  // whose speed lengthens the distance
  float rotationSnapTime = 0.3f;
  float distanceSnapTime = 0;
  float distanceMultiplier = 0;  // extra distance per unit of speed
  // State kept between frames.
  glm::vec3 lookAtVector{0, 0, 0};
  float usedDistance = 0;
  float wantedRotationAngle = 0;
  float wantedHeight = 0;
  float currentRotationAngle = 0;
  float currentHeight = 0;
  glm::vec3 wantedPosition{0, 0, 0};
  float yVelocity = 0;
  float zVelocity = 0;

  void start() override;
  void lateUpdate() override;

 protected:
  template <class Self>
  static void describeFields(zep::FieldList<Self>& f);
};

class SmoothFollow2 : public SpeedChase {
  ZEP_COMPONENT(SmoothFollow2)

 public:
  using SpeedChase::describeFields;
};

class smootfolowcamera : public SpeedChase {  // "smooth follow camera"
  ZEP_COMPONENT(smootfolowcamera)

 public:
  using SpeedChase::describeFields;
};

template <class Self>
void SpeedChase::describeFields(zep::FieldList<Self>& f) {
  auto F = [](float SpeedChase::*m) { return static_cast<float Self::*>(m); };
  auto V = [](glm::vec3 SpeedChase::*m) { return static_cast<glm::vec3 Self::*>(m); };
  f.field("target", static_cast<zep::Ref<zep::SceneObject> Self::*>(&SpeedChase::target));
  f.field("distance", F(&SpeedChase::distance));
  f.field("height", F(&SpeedChase::height));
  f.field("heightDamping", F(&SpeedChase::heightDamping));
  f.field("lookAtHeight", F(&SpeedChase::lookAtHeight));
  f.field("parentRigidbody",
          static_cast<zep::Ref<zep::RigidBody> Self::*>(&SpeedChase::parentRigidbody));
  f.field("rotationSnapTime", F(&SpeedChase::rotationSnapTime));
  f.field("distanceSnapTime", F(&SpeedChase::distanceSnapTime));
  f.field("distanceMultiplier", F(&SpeedChase::distanceMultiplier));
  f.field("lookAtVector", V(&SpeedChase::lookAtVector));
  f.field("usedDistance", F(&SpeedChase::usedDistance));
  f.field("wantedRotationAngle", F(&SpeedChase::wantedRotationAngle));
  f.field("wantedHeight", F(&SpeedChase::wantedHeight));
  f.field("currentRotationAngle", F(&SpeedChase::currentRotationAngle));
  f.field("currentHeight", F(&SpeedChase::currentHeight));
  f.field("wantedPosition", V(&SpeedChase::wantedPosition));
  f.field("yVelocity", F(&SpeedChase::yVelocity));
  f.field("zVelocity", F(&SpeedChase::zVelocity));
}

}  // namespace game::cameras
