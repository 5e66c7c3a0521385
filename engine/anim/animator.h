// Animator: a figure's animation state — boolean parameters, and inverse-kinematics goals
// for its two hands with elbow hints. Each frame, in the animation step: the arms go back
// to their rest pose (as the figure was when the animator woke), every goal's weight goes
// back to 0 and parameters that changed play their clips; then the behaviours' IK callback
// (`onAnimatorIk`) sets this frame's goals, and the animator solves each arm with two-bone
// IK (shoulder–elbow–hand, the elbow bent towards its hint) and turns the hand towards its
// goal rotation. Goals are world positions and rotations; weights run from 0 (the pose as
// it is) to 1 (on the goal). An arm whose three bones are not all set is left alone.
#pragma once

#include <array>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_player.h"
#include "engine/core/component.h"
#include "engine/core/system.h"

namespace zep {

enum class AvatarIKGoal { LeftHand, RightHand };
enum class AvatarIKHint { LeftElbow, RightElbow };

// A boolean parameter; when it changes, `player` (if set) plays the clip for the new value.
struct AnimatorParameter {
  std::string name;
  bool value = false;
  Ref<AnimationPlayer> player;
  std::string whenTrue, whenFalse;
  static void describe(FieldList<AnimatorParameter>& f);
};

class Animator : public Component {
  ZEP_COMPONENT(Animator)
 public:
  std::vector<AnimatorParameter> parameters;
  Ref<SceneObject> leftUpperArm, leftLowerArm, leftHand;
  Ref<SceneObject> rightUpperArm, rightLowerArm, rightHand;

  // An unknown name reads false; setting one adds it (once) and logs that it was missing.
  bool getBool(std::string_view name) const;
  void setBool(std::string_view name, bool value);

  void setIKPosition(AvatarIKGoal goal, glm::vec3 position);
  void setIKRotation(AvatarIKGoal goal, glm::quat rotation);
  void setIKPositionWeight(AvatarIKGoal goal, float weight);
  void setIKRotationWeight(AvatarIKGoal goal, float weight);
  void setIKHintPosition(AvatarIKHint hint, glm::vec3 position);
  void setIKHintPositionWeight(AvatarIKHint hint, float weight);

  // The two halves of the animation step (AnimatorSystem calls them).
  void beginFrame();
  void solve();

  void awake() override;
  void onEnable() override;
  void onDisable() override;

 private:
  struct Arm {
    glm::vec3 target{0, 0, 0};
    glm::quat rotation{1, 0, 0, 0};
    float positionWeight = 0, rotationWeight = 0;
    glm::vec3 hint{0, 0, 0};
    float hintWeight = 0;
    std::array<glm::quat, 3> rest{};  // local rotations of upper arm, lower arm, hand
  };
  void solveArm(Arm& arm, const Ref<SceneObject>& upper, const Ref<SceneObject>& lower,
                const Ref<SceneObject>& hand);
  std::array<Arm, 2> arms_;
  std::vector<signed char> applied_;  // per parameter: the value whose clip plays, -1 none
  bool registered_ = false;
};

// Runs every enabled animator on an active object: beginFrame in the animation step, the
// solve after the behaviours' IK callback.
class AnimatorSystem : public System {
 public:
  explicit AnimatorSystem(World&) {}
  void animate(float dt) override;
  void afterAnimatorIk() override;
  void add(Animator& animator);
  void remove(Animator& animator);

 private:
  std::vector<Animator*> animators_;
};

}  // namespace zep
