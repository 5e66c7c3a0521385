// Truck: the tipper's body and cover. A keyboard combination tips the body (`Ladle`, a
// clamped rotation joint: enable key with forward raises it, with back lowers it) and makes
// the tipping sound higher and louder while it moves; a key opens and closes the hinged
// cover, which swings smoothly towards its target. Every frame after all per-frame work
// the body's cylinder pair is aimed. Angles are degrees, speeds degrees per second.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/key_field.h"

namespace game::excavator {

class Truck : public zep::Behaviour {
  ZEP_COMPONENT(Truck)
 public:
  enum class RotAxis_Ladle { XAxis, YAxis, ZAxis };

  zep::Ref<zep::SceneObject> cover;
  zep::Key key_cover = zep::Key::None;    // toggles the cover
  float angelFB_cover = 0;                // the cover's opening angle
  float smooth = 0.3f;                    // hinge smoothing: factor smooth × 10 × dt per frame
  glm::quat tRotation_cover{1, 0, 0, 0};  // target local rotation, read at start (not a field)
  bool a = true;  // the next press turns the cover by +angle (true) or -angle (false)
  zep::Ref<zep::SceneObject> Piston1, Piston2;
  zep::Ref<zep::SceneObject> Ladle;  // "ladle": the tipping body
  zep::Key KeyFOR_Ladle = zep::Key::None, KeyAB_Ladle = zep::Key::None,
           KeyBAK_Ladle = zep::Key::None;
  float speedRear_Ladle = 0, minValue_Ladle = 0, maxValue_Ladle = 0;
  glm::vec3 myRotation_Ladle{0, 0, 0};
  RotAxis_Ladle myRotAxis_Ladle = RotAxis_Ladle::XAxis;
  zep::Ref<zep::AudioSource> audioSourceLod;  // the tipping sound

  void Ladleup();
  void Ladledowen();

  void start() override;
  void update() override;
  void lateUpdate() override;
};

}  // namespace game::excavator

ZEP_ENUM(game::excavator::Truck::RotAxis_Ladle, "XAxis", "YAxis", "ZAxis");
