/*
 * Poses a figure's two arms and starts clips for its boolean parameters. Each frame makes two
 * passes over the registered animators: beginFrame undoes the last arm pose and clears the goal
 * weights, then solve bends the arms to the goals set in between. arms_ holds the left arm at 0
 * and the right at 1, the order of both goal enums. applied_ runs parallel to parameters and holds
 * the value last acted on.
 */
#include "engine/anim/animator.h"

#include <algorithm>

#include "engine/anim/two_bone_ik.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/interpolation.h"

namespace zep {

void AnimatorParameter::describe(FieldList<AnimatorParameter>& f) {
  f.field("name", &AnimatorParameter::name);
  f.field("value", &AnimatorParameter::value);
  f.field("player", &AnimatorParameter::player);
  f.field("whenTrue", &AnimatorParameter::whenTrue);
  f.field("whenFalse", &AnimatorParameter::whenFalse);
}

ZEP_REGISTER(Animator, "Animator") {
  f.field("parameters", &Animator::parameters);
  f.field("leftUpperArm", &Animator::leftUpperArm);
  f.field("leftLowerArm", &Animator::leftLowerArm);
  f.field("leftHand", &Animator::leftHand);
  f.field("rightUpperArm", &Animator::rightUpperArm);
  f.field("rightLowerArm", &Animator::rightLowerArm);
  f.field("rightHand", &Animator::rightHand);
}

namespace {

glm::quat localRotationOf(const Ref<SceneObject>& bone) {
  SceneObject* o = bone.tryGet();
  return o ? o->transform().localRotation() : glm::quat(1, 0, 0, 0);
}

void restore(const Ref<SceneObject>& bone, glm::quat rotation) {
  if (SceneObject* o = bone.tryGet()) o->transform().setLocalRotation(rotation);
}

}  // namespace

void Animator::awake() {
  arms_[0].rest = {localRotationOf(leftUpperArm), localRotationOf(leftLowerArm),
                   localRotationOf(leftHand)};
  arms_[1].rest = {localRotationOf(rightUpperArm), localRotationOf(rightLowerArm),
                   localRotationOf(rightHand)};
  // -1 equals neither 0 nor 1, so the first beginFrame treats each starting value as a change and
  // plays its clip.
  applied_.assign(parameters.size(), -1);
}

void Animator::onEnable() {
  world().system<AnimatorSystem>().add(*this);
  registered_ = true;
}

void Animator::onDisable() {
  // Without a matching onEnable the system is not touched.
  if (registered_) world().system<AnimatorSystem>().remove(*this);
  registered_ = false;
}

bool Animator::getBool(std::string_view name) const {
  for (const auto& p : parameters)
    if (p.name == name) return p.value;
  return false;
}

void Animator::setBool(std::string_view name, bool value) {
  for (auto& p : parameters)
    if (p.name == name) {
      p.value = value;
      return;
    }
  world().log().write("Animator on '" + object().path() + "': no parameter '" + std::string(name) +
                      "', added");
  parameters.push_back({std::string(name), value, {}, {}, {}});
  applied_.push_back(-1);
}

void Animator::setIKPosition(AvatarIKGoal goal, glm::vec3 position) {
  arms_[static_cast<int>(goal)].target = position;
}
void Animator::setIKRotation(AvatarIKGoal goal, glm::quat rotation) {
  arms_[static_cast<int>(goal)].rotation = rotation;
}
void Animator::setIKPositionWeight(AvatarIKGoal goal, float weight) {
  arms_[static_cast<int>(goal)].positionWeight = clamp01(weight);
}
void Animator::setIKRotationWeight(AvatarIKGoal goal, float weight) {
  arms_[static_cast<int>(goal)].rotationWeight = clamp01(weight);
}
void Animator::setIKHintPosition(AvatarIKHint hint, glm::vec3 position) {
  arms_[static_cast<int>(hint)].hint = position;
}
void Animator::setIKHintPositionWeight(AvatarIKHint hint, float weight) {
  arms_[static_cast<int>(hint)].hintWeight = clamp01(weight);
}

void Animator::beginFrame() {
  const Ref<SceneObject>* bones[2][3] = {{&leftUpperArm, &leftLowerArm, &leftHand},
                                         {&rightUpperArm, &rightLowerArm, &rightHand}};
  for (int side = 0; side < 2; ++side) {
    Arm& arm = arms_[side];
    for (int i = 0; i < 3; ++i) restore(*bones[side][i], arm.rest[i]);
    // A goal lasts one frame: its weight must be set again after this point. Target, rotation and
    // hint keep their old values, which have no effect at weight 0.
    arm.positionWeight = arm.rotationWeight = arm.hintWeight = 0;
  }
  // parameters is public and can grow without setBool; the new entries start as not yet applied.
  if (applied_.size() < parameters.size()) applied_.resize(parameters.size(), -1);
  for (size_t i = 0; i < parameters.size(); ++i) {
    AnimatorParameter& p = parameters[i];
    const signed char now = p.value ? 1 : 0;
    // Only the value at this moment counts: a parameter set to true and back to false since the
    // last frame plays nothing.
    if (applied_[i] == now) continue;
    // Marked even when there is no player or clip, so a player assigned later waits for the next
    // change of value.
    applied_[i] = now;
    AnimationPlayer* player = p.player.tryGet();
    const std::string& clip = p.value ? p.whenTrue : p.whenFalse;
    if (player && !clip.empty()) player->play(clip);
  }
}

void Animator::solveArm(Arm& arm, const Ref<SceneObject>& upper, const Ref<SceneObject>& lower,
                        const Ref<SceneObject>& hand) {
  SceneObject* u = upper.tryGet();
  SceneObject* l = lower.tryGet();
  SceneObject* h = hand.tryGet();
  if (!u || !l || !h) return;
  solveTwoBoneIk(u->transform(), l->transform(), h->transform(),
                 {arm.target, arm.positionWeight, arm.hint, arm.hintWeight});
  // Comes after the arm solve because turning the upper and lower arm carries the hand along and
  // would spoil a rotation set earlier.
  if (arm.rotationWeight > 0)
    h->transform().setRotation(nlerp(h->transform().rotation(), arm.rotation, arm.rotationWeight));
}

void Animator::solve() {
  solveArm(arms_[0], leftUpperArm, leftLowerArm, leftHand);
  solveArm(arms_[1], rightUpperArm, rightLowerArm, rightHand);
}

void AnimatorSystem::animate(float) {
  for (Animator* a : animators_) a->beginFrame();
}

void AnimatorSystem::afterAnimatorIk() {
  for (Animator* a : animators_) a->solve();
}

void AnimatorSystem::add(Animator& animator) {
  // An animator listed twice would be solved twice a frame: at weight 0.5 the second solve covers
  // half of what is left, putting the hand 0.75 of the way.
  if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end())
    animators_.push_back(&animator);
}

void AnimatorSystem::remove(Animator& animator) {
  animators_.erase(std::remove(animators_.begin(), animators_.end(), &animator), animators_.end());
}

}  // namespace zep
