// FrontBucket and Ticks: one clamped rotation joint each, moved by a keyboard combination
// (the enable key `KeyAB` held with `KeyFOR` turns it up, with `KeyBAK` down), with one
// cylinder pair aimed every frame after all per-frame work. FrontBucket is the front-bucket
// attachment's bucket, Ticks one extra rotating part. Both bend the pitch of the pump
// sound of the machine's RearArron. Angles are degrees in the part's local Euler triple
// (read at start in [0, 360)), speed degrees per second.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/key_field.h"
#include "game/excavator/rear_arron.h"

namespace game::excavator {

class FrontBucket : public zep::Behaviour {
  ZEP_COMPONENT(FrontBucket)
 public:
  enum class RotAxis { XAxis, YAxis, ZAxis };

  zep::Ref<zep::SceneObject> Pis1T, Pis2T;
  zep::Key KeyFOR = zep::Key::None, KeyAB = zep::Key::None, KeyBAK = zep::Key::None;
  float speed = 0, minValue = 0, maxValue = 0;
  glm::vec3 myRotation{0, 0, 0};
  zep::Ref<zep::SceneObject> target;
  RotAxis myRotAxis = RotAxis::XAxis;
  zep::Ref<RearArron> soundT;

  void Frontbucketfor();
  void Frontbucketrea();

  void start() override;
  void update() override;
  void lateUpdate() override;
};

class Ticks : public zep::Behaviour {
  ZEP_COMPONENT(Ticks)
 public:
  enum class RotAxis { XAxis, YAxis, ZAxis };

  zep::Ref<zep::SceneObject> Piston1A, Piston2A;
  zep::Key KeyFOR = zep::Key::None, KeyAB = zep::Key::None, KeyBAK = zep::Key::None;
  float speed = 0, minValue = 0, maxValue = 0;
  glm::vec3 myRotation{0, 0, 0};
  zep::Ref<zep::SceneObject> target_Ticks;
  RotAxis myRotAxis = RotAxis::XAxis;
  zep::Ref<RearArron> soundR;

  void Ticksup();
  void Ticksdowen();

  void start() override;
  void update() override;
  void lateUpdate() override;
};

}  // namespace game::excavator

ZEP_ENUM(game::excavator::FrontBucket::RotAxis, "XAxis", "YAxis", "ZAxis");
ZEP_ENUM(game::excavator::Ticks::RotAxis, "XAxis", "YAxis", "ZAxis");
