/*
 * Works out both hand targets afresh from one wheel angle each frame and passes them to the
 * animator in the IK callback. start() has to store the start poses first, because update() builds
 * on them and not on last frame's hand pose. rightHand() and leftHand() mirror each other with the
 * sign of s reversed. Their ranges interlock: for positive s the right hand is open from 60 to 110
 * and the left from 110 to 190, so at no angle are both flags true.
 */
#include "game/excavator/hands.h"

#include "engine/core/scene_object.h"
#include "engine/math/euler.h"
#include "engine/math/interpolation.h"

namespace game::excavator {

ZEP_REGISTER(hands, "hands") {
  f.field("anim", &hands::anim);
  f.field("arabakontrol", &hands::arabakontrol);
  f.field("ikWeightLeft1", &hands::ikWeightLeft1);
  f.field("ikWeightRight1", &hands::ikWeightRight1);
  f.field("leftIkTarget", &hands::leftIkTarget);
  f.field("leftIkTarget2", &hands::leftIkTarget2);
  f.field("leftIkTarget3", &hands::leftIkTarget3);
  f.field("leftIkTarget4", &hands::leftIkTarget4);
  f.field("leftIkTarget5", &hands::leftIkTarget5);
  f.field("rightIkTarget", &hands::rightIkTarget);
  f.field("rightIkTarget2", &hands::rightIkTarget2);
  f.field("rightIkTarget3", &hands::rightIkTarget3);
  f.field("rightIkTarget4", &hands::rightIkTarget4);
  f.field("rightIkTarget5", &hands::rightIkTarget5);
  f.field("hintLeft", &hands::hintLeft);
  f.field("hintRight", &hands::hintRight);
  f.field("steerangle", &hands::steerangle);
  f.field("rightHandAngle", &hands::rightHandAngle);
  f.field("leftHandAngle", &hands::leftHandAngle);
  // start() overwrites this position and the five below with what it reads from the targets.
  f.field("rightHandDefaultPos", &hands::rightHandDefaultPos);
  f.field("leftHandDefaultPos", &hands::leftHandDefaultPos);
  f.field("rightHandDefaultPos3", &hands::rightHandDefaultPos3);
  f.field("leftHandDefaultPos3", &hands::leftHandDefaultPos3);
  f.field("rightHandDefaultPos5", &hands::rightHandDefaultPos5);
  f.field("leftHandDefaultPos5", &hands::leftHandDefaultPos5);
}

namespace {

// The result is multiplied onto the right of a stored rotation, so the bend turns about the
// target's own axes.
glm::quat R(float x, float y, float z) { return zep::eulerToQuat({x, y, z}); }

// Puts `target` on the way from `from` to `to` (world pose), t clamped to [0, 1].
void lerpPose(zep::Transform& target, const zep::Transform& from, const zep::Transform& to,
              float t) {
  // Blends world poses, so the hand and a grip may have different parents. Both new values are
  // computed before the call writes them, which lets `target` and `from` be the same transform.
  target.setPositionAndRotation(zep::lerp(from.position(), to.position(), t),
                                zep::nlerp(from.rotation(), to.rotation(), t));
}

void setLocal(zep::Transform& t, glm::quat rotation, glm::vec3 position) {
  t.setLocalRotation(rotation);
  t.setLocalPosition(position);
}

}  // namespace

void hands::start() {
  anim = object().getComponent<zep::Animator>();
  auto read = [](const zep::Ref<zep::SceneObject>& o, glm::quat& rotation, glm::vec3& position) {
    rotation = o->transform().localRotation();
    position = o->transform().localPosition();
  };
  read(rightIkTarget, rightHandDefaulRot, rightHandDefaultPos);
  read(leftIkTarget, leftHandDefaulRot, leftHandDefaultPos);
  read(rightIkTarget3, rightHandDefaulRot3, rightHandDefaultPos3);
  read(leftIkTarget3, leftHandDefaulRot3, leftHandDefaultPos3);
  read(rightIkTarget5, rightHandDefaulRot5, rightHandDefaultPos5);
  read(leftIkTarget5, leftHandDefaulRot5, leftHandDefaultPos5);
}

void hands::update() {
  const float s = zep::clamp(arabakontrol->hands_steerange, -340.0f, 340.0f);
  steerangle = s;
  rightHand(s);
  leftHand(s);
}

// Comparisons are strict; a later step overrides an earlier one in the same frame.
void hands::rightHand(float s) {
  zep::Transform& hand = rightIkTarget->transform();
  zep::Animator& animator = *anim;

  // The wrist bends twice. s = -70 gives -40 + 70 = 30 degrees, and 60 is reached at -100; past
  // -190 the offset changes, so the bend is 0 down to -280 and 30 at -310. The change does not
  // show on the hand, which the lerp towards grip 4 has fully taken over by then.
  const float b = s < -190 ? -280.0f : -40.0f;
  const float rha = zep::clamp(b - s, 0.0f, 60.0f);
  rightHandAngle = rha;
  // Starts again from the stored pose, so the lerps that begin at the hand itself do not add up
  // over the frames.
  setLocal(hand, rightHandDefaulRot * R(-rha, 0, rha / 2),
           rightHandDefaultPos - glm::vec3(0.0013f * rha, 0, 0));

  if (s > 60) {
    lerpPose(hand, hand, rightIkTarget2->transform(), s / 30 - 2);
    animator.setBool("rightOpen", true);
  } else {
    animator.setBool("rightOpen", false);
  }
  if (s > 90) lerpPose(hand, rightIkTarget2->transform(), rightIkTarget3->transform(), s / 30 - 3);
  if (s > 110) {
    animator.setBool("rightOpen", false);
    const zep::Transform& grip = rightIkTarget3->transform();
    // Copies a local pose, so the hand meets the grip only if both have the same parent. The 0.078
    // is 0.0013 * 60, the shift that u = -60 gives below, so nothing jumps at s = 200 while grip 3
    // keeps its start pose.
    setLocal(hand, grip.localRotation() * R(-60, 0, 30),
             grip.localPosition() + glm::vec3(0, 0, 0.078f));
  }
  if (s < -110) {
    animator.setBool("rightOpen", true);
    lerpPose(hand, hand, rightIkTarget4->transform(), s / -50 - 2);
  }
  // Begins at grip 4, which the step above has reached with t = 1; s = -175 gives t = 0.5.
  if (s < -150) lerpPose(hand, hand, rightIkTarget5->transform(), s / -50 - 3);
  if (s < -190) {
    animator.setBool("rightOpen", false);
    // From here grip 5 itself bends and carries the hand. The lerp above has already read it for
    // this frame.
    setLocal(rightIkTarget5->transform(), rightHandDefaulRot5 * R(-rha, 0, rha / 2),
             rightHandDefaultPos5 - glm::vec3(0, 0, 0.0016f * rha));
  }
  if (s > 200) {
    const float u = zep::clamp(s - 260, -60.0f, 0.0f);
    rightHandAngle = u;
    setLocal(hand, rightHandDefaulRot3 * R(u, 0, -u / 2),
             rightHandDefaultPos3 - glm::vec3(0, 0, 0.0013f * u));
  }
}

void hands::leftHand(float s) {
  zep::Transform& hand = leftIkTarget->transform();
  zep::Animator& animator = *anim;

  const float b = s > 190 ? -280.0f : -40.0f;
  // Mirror of the right hand: s = 70 gives 30, and past 190 s = 310 gives 310 - 280 = 30 again.
  const float lha = zep::clamp(s + b, 0.0f, 60.0f);
  leftHandAngle = lha;
  setLocal(hand, leftHandDefaulRot * R(-lha, 0, -lha / 2),
           leftHandDefaultPos + glm::vec3(0.0013f * lha, 0, 0));

  if (s < -60) {
    lerpPose(hand, hand, leftIkTarget2->transform(), s / -30 - 2);
    animator.setBool("leftOpen", true);
  } else {
    animator.setBool("leftOpen", false);
  }
  if (s < -90) lerpPose(hand, leftIkTarget2->transform(), leftIkTarget3->transform(), s / -30 - 3);
  if (s < -110) {
    animator.setBool("leftOpen", false);
    const zep::Transform& grip = leftIkTarget3->transform();
    setLocal(hand, grip.localRotation() * R(-60, 0, -30),
             grip.localPosition() + glm::vec3(0, 0, 0.078f));
  }
  if (s > 110) {
    animator.setBool("leftOpen", true);
    lerpPose(hand, hand, leftIkTarget4->transform(), s / 50 - 2);
  }
  if (s > 150) lerpPose(hand, hand, leftIkTarget5->transform(), s / 50 - 3);
  if (s > 190) {
    animator.setBool("leftOpen", false);
    setLocal(leftIkTarget5->transform(), leftHandDefaulRot5 * R(-lha, 0, -lha / 2),
             leftHandDefaultPos5 - glm::vec3(0, 0, 0.0016f * lha));
  }
  if (s < -200) {
    // s = -230 gives 30, and from -260 on the hand rests on grip 3's start pose. The bend is
    // stored as a positive number, while rightHand() stores its u as a negative one.
    const float t = zep::clamp(s + 260, 0.0f, 60.0f);
    leftHandAngle = t;
    setLocal(hand, leftHandDefaulRot3 * R(-t, 0, -t / 2),
             leftHandDefaultPos3 + glm::vec3(0, 0, 0.0013f * t));
  }
}

void hands::onAnimatorIk(int) {
  zep::Animator& a = *anim;
  a.setIKHintPositionWeight(zep::AvatarIKHint::LeftElbow, ikWeightLeft1);
  a.setIKHintPosition(zep::AvatarIKHint::LeftElbow, hintLeft->transform().position());
  a.setIKHintPositionWeight(zep::AvatarIKHint::RightElbow, ikWeightRight1);
  a.setIKHintPosition(zep::AvatarIKHint::RightElbow, hintRight->transform().position());

  a.setIKPositionWeight(zep::AvatarIKGoal::LeftHand, ikWeightLeft1);
  a.setIKRotationWeight(zep::AvatarIKGoal::LeftHand, ikWeightLeft1);
  a.setIKPosition(zep::AvatarIKGoal::LeftHand, leftIkTarget->transform().position());
  a.setIKRotation(zep::AvatarIKGoal::LeftHand, leftIkTarget->transform().rotation());

  a.setIKPositionWeight(zep::AvatarIKGoal::RightHand, ikWeightRight1);
  a.setIKRotationWeight(zep::AvatarIKGoal::RightHand, ikWeightRight1);
  a.setIKPosition(zep::AvatarIKGoal::RightHand, rightIkTarget->transform().position());
  a.setIKRotation(zep::AvatarIKGoal::RightHand, rightIkTarget->transform().rotation());
}

}  // namespace game::excavator
