// hands: keeps the driver's hands on the steering wheel of a vehicle on CarController2.
// Every frame it reads the wheel angle s (`hands_steerange`, degrees, held to ±340) and
// places one target per hand: a wrist bend from the start pose, then lerps towards fixed
// grip poses on the wheel as s passes fixed angles, so the hands change grip hand over
// hand; it also sets the animator flags "rightOpen" and "leftOpen" that open and close each
// hand. In the animator's IK callback it hands the targets and the elbow hints over as the
// frame's goals. Angles are degrees, offsets scene units.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "game/driving/car_controller2.h"

namespace game::excavator {

class hands : public zep::Behaviour {
  ZEP_COMPONENT(hands)
 public:
  zep::Ref<zep::Animator> anim;                    // set at start: the animator on this object
  zep::Ref<driving::CarController2> arabakontrol;  // "araba kontrol": car control
  float ikWeightLeft1 = 1, ikWeightRight1 = 1;
  zep::Ref<zep::SceneObject> leftIkTarget;  // moved every frame
  zep::Ref<zep::SceneObject> leftIkTarget2, leftIkTarget3, leftIkTarget4, leftIkTarget5;
  zep::Ref<zep::SceneObject> rightIkTarget;
  zep::Ref<zep::SceneObject> rightIkTarget2, rightIkTarget3, rightIkTarget4, rightIkTarget5;
  zep::Ref<zep::SceneObject> hintLeft, hintRight;  // elbow hints
  float steerangle = 0;                            // this frame's s
  float rightHandAngle = 0, leftHandAngle = 0;     // this frame's wrist bends
  // Start poses (local) of the moved targets and of grips 3 and 5; rotations are state only.
  glm::quat rightHandDefaulRot{1, 0, 0, 0};
  glm::vec3 rightHandDefaultPos{0, 0, 0};
  glm::quat leftHandDefaulRot{1, 0, 0, 0};
  glm::vec3 leftHandDefaultPos{0, 0, 0};
  glm::quat rightHandDefaulRot3{1, 0, 0, 0};
  glm::vec3 rightHandDefaultPos3{0, 0, 0};
  glm::quat leftHandDefaulRot3{1, 0, 0, 0};
  glm::vec3 leftHandDefaultPos3{0, 0, 0};
  glm::quat rightHandDefaulRot5{1, 0, 0, 0};
  glm::vec3 rightHandDefaultPos5{0, 0, 0};
  glm::quat leftHandDefaulRot5{1, 0, 0, 0};
  glm::vec3 leftHandDefaultPos5{0, 0, 0};

  void start() override;
  void update() override;
  void onAnimatorIk(int layer) override;

 private:
  void rightHand(float s);
  void leftHand(float s);
};

}  // namespace game::excavator
