// FrontLift: the two front legs of the front-lift attachment. Two on-screen buttons slide
// both legs towards their up or down ends (up wins when both are held) and raise the pitch
// of the machine's pump sound, which belongs to the machine's RearArron (`soundG`).
// Positions are local, speed scene units per second.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "game/driving/button_true_false.h"
#include "game/excavator/rear_arron.h"

namespace game::excavator {

class FrontLift : public zep::Behaviour {
  ZEP_COMPONENT(FrontLift)
 public:
  zep::Ref<driving::ButtonTrueFalse> kepceF_4ayakyukari_trueorfalse;  // front legs up
  zep::Ref<driving::ButtonTrueFalse> kepceF_4ayakasagi_trueorfalse;   // front legs down
  zep::Ref<zep::SceneObject> targetA_L;                               // left leg
  zep::Ref<zep::SceneObject> targetB_R;                               // right leg
  float speed = 0;
  glm::vec3 forwardPos_L{0, 0, 0}, rearPos_L{0, 0, 0};  // up and down ends
  glm::vec3 forwardPos_R{0, 0, 0}, rearPos_R{0, 0, 0};
  zep::Ref<RearArron> soundG;  // whose `audioF` this component bends

  void FrontliftupL();
  void FrontliftdowenL();
  void FrontliftupR();
  void FrontliftdowenR();

  void update() override;
};

}  // namespace game::excavator
