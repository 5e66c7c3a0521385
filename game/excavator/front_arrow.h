// FrontArrow ("front arm"): the backhoe's front loader. Four on-screen buttons raise and
// lower the arm and tilt the bucket (`plate`). While the arm moves, the bucket and its
// linkage (`Det`) turn back by the same angle so they keep their attitude. A step that
// would leave its limits is not taken at all, so a part stops up to one step short of a
// limit. Every frame after all per-frame work the five cylinder pairs are aimed.
//
// Angles are degrees about each part's local x (read at start in [0, 360)); speeds degrees
// per second. The pitch of the loader's own sound is raised while a part moves and put back
// when one of the four keyboard keys is released.
#pragma once

#include <glm/vec3.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/key_field.h"
#include "game/driving/button_true_false.h"

namespace game::excavator {

class FrontArrow : public zep::Behaviour {
  ZEP_COMPONENT(FrontArrow)
 public:
  bool Kepceagzi_calissinmi = true;  // "should the bucket work": master enable
  zep::Ref<driving::ButtonTrueFalse> kepceYukari_trueorfalse;      // arm up
  zep::Ref<driving::ButtonTrueFalse> kepceAsagi_trueorfalse;       // arm down
  zep::Ref<driving::ButtonTrueFalse> kepceAgziYukari_trueorfalse;  // bucket tilt up
  zep::Ref<driving::ButtonTrueFalse> kepceAgziAsagi_trueorfalse;   // bucket tilt down
  zep::Key KeyFOR1 = zep::Key::None, KeyBAK1 = zep::Key::None, KeyFOR2 = zep::Key::None,
           KeyBAK2 = zep::Key::None;
  zep::Ref<zep::SceneObject> Det;  // linkage
  zep::Ref<zep::SceneObject> arm;
  zep::Ref<zep::SceneObject> plate;                               // the loader bucket
  glm::vec3 armRot{0, 0, 0}, plateRot{0, 0, 0}, DetRot{0, 0, 0};  // read at start
  float armSpeed = 0;
  float plateSpeed = 0;
  float minArmAngle = 0, maxArmAngle = 0;
  float minPlateAngle = 0, maxPlateAngle = 0;
  zep::Ref<zep::SceneObject> Pis1T, Pis2T, Pis1J, Pis2J, Pis1K, Pis2K, Pis1H, Pis2H, Pis1C, Pis2C;
  zep::Ref<zep::AudioSource> audioF;  // set at start: the source on this object

  void start() override;
  void update() override;
  void lateUpdate() override;
};

}  // namespace game::excavator
