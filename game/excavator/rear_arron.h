// RearArron ("rear arm"): the backhoe's rear digging arm and stabiliser legs. On-screen
// buttons (ButtonTrueFalse, read every frame) swing the arm, raise the boom and the second
// section, open and close the bucket, run the telescopic extension and move both rear legs;
// keyboard combinations (enable key + forward or back key) move each leg and the sliding
// carriage. Every frame after all per-frame work it keeps its seven hydraulic cylinders
// aimed. It bends the pitch of the machine's pump sound while a button moves a part and
// puts it back when the matching keyboard key is released; it never starts or stops it.
//
// Joints are clamped rotations of the part's local Euler angles (degrees, read at start in
// [0, 360)); legs, carriage and extension slide between two local positions. Speeds are
// degrees or scene units per second.
#pragma once

#include <glm/vec3.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/key_field.h"
#include "game/driving/button_true_false.h"

namespace game::excavator {

using driving::ButtonTrueFalse;

class RearArron : public zep::Behaviour {
  ZEP_COMPONENT(RearArron)
 public:
  // Joint axes: which member of a joint's angle triple its buttons move.
  enum class RotAxis_Arrow1 { XAxis, YAxis, ZAxis };
  enum class RotAxis_Arrow2 { XAxis, YAxis, ZAxis };
  enum class RotAxis_Arrow3 { XAxis, YAxis, ZAxis };
  enum class RotAxis_Arrow4 { XAxis, YAxis, ZAxis };

  // "kepçe" (bucket) buttons: yukarı/aşağı up/down, ağzı açma/kapama mouth open/close,
  // sola/sağa dönme swing left/right, 2. kısım second section, uzatma/kısaltma
  // lengthen/shorten, 4 ayak the legs.
  zep::Ref<ButtonTrueFalse> kepceR_Yukari_trueorfalse;
  zep::Ref<ButtonTrueFalse> kepceR_Asagi_trueorfalse;
  zep::Ref<ButtonTrueFalse> kepceR_AgziAcma_trueorfalse;
  zep::Ref<ButtonTrueFalse> kepceR_AgziKapama_trueorfalse;
  zep::Ref<ButtonTrueFalse> kepceR_Soladonem_trueorfalse;
  zep::Ref<ButtonTrueFalse> kepceR_Sagadonme_trueorfalse;
  zep::Ref<ButtonTrueFalse> kepceR_2kisimyukari_trueorfalse;
  zep::Ref<ButtonTrueFalse> kepceR_2kisimasagi_trueorfalse;
  zep::Ref<ButtonTrueFalse> kepceR_2kisimuzatma_trueorfalse;
  zep::Ref<ButtonTrueFalse> kepceR_2kisimkisaltma_trueorfalse;
  zep::Ref<ButtonTrueFalse> kepceR_4ayakyukari_trueorfalse;
  zep::Ref<ButtonTrueFalse> kepceR_4ayakasagi_trueorfalse;

  // Rear legs: slides between an up end (forwardPos) and a down end (rearPos).
  zep::Ref<zep::SceneObject> targetA_L;
  zep::Ref<zep::SceneObject> targetB_R;
  float speed = 0;
  zep::Key KeyFOR_L = zep::Key::None, KeyAB_L = zep::Key::None, KeyBAK_L = zep::Key::None;
  glm::vec3 forwardPos_L{0, 0, 0}, rearPos_L{0, 0, 0};
  zep::Key KeyFOR_R = zep::Key::None, KeyAB_R = zep::Key::None, KeyBAK_R = zep::Key::None;
  glm::vec3 forwardPos_R{0, 0, 0}, rearPos_R{0, 0, 0};

  // Sliding carriage.
  zep::Ref<zep::SceneObject> arrow0;
  zep::Key KeyFOR_Arrow = zep::Key::None, KeyAB_Arrow = zep::Key::None,
           KeyBAK_Arrow = zep::Key::None;
  glm::vec3 forwardPos_Arrow{0, 0, 0}, rearPos_Arrow{0, 0, 0};
  float speedRear_Arron = 0;

  // Swing (1), boom (2), second section (3) and bucket (4) joints.
  zep::Ref<zep::SceneObject> Arrow1;
  zep::Key KeyFOR_Arrow1 = zep::Key::None, KeyAB_Arrow1 = zep::Key::None,
           KeyBAK_Arrow1 = zep::Key::None;
  float speedRear_Arrow1 = 0, minValue_Arrow1 = 0, maxValue_Arrow1 = 0;
  glm::vec3 myRotation_Arrow1{0, 0, 0};
  RotAxis_Arrow1 myRotAxis_Arrow1 = RotAxis_Arrow1::XAxis;

  zep::Ref<zep::SceneObject> Arrow2;
  zep::Key KeyFOR_Arrow2 = zep::Key::None, KeyAB_Arrow2 = zep::Key::None,
           KeyBAK_Arrow2 = zep::Key::None;
  float speedRear_Arrow2 = 0, minValue_Arrow2 = 0, maxValue_Arrow2 = 0;
  glm::vec3 myRotation_Arrow2{0, 0, 0};
  RotAxis_Arrow2 myRotAxis_Arrow2 = RotAxis_Arrow2::XAxis;

  zep::Ref<zep::SceneObject> Arrow3;
  zep::Key KeyFOR_Arrow3 = zep::Key::None, KeyAB_Arrow3 = zep::Key::None,
           KeyBAK_Arrow3 = zep::Key::None;
  float speedRear_Arrow3 = 0, minValue_Arrow3 = 0, maxValue_Arrow3 = 0;
  glm::vec3 myRotation_Arrow3{0, 0, 0};
  RotAxis_Arrow3 myRotAxis_Arrow3 = RotAxis_Arrow3::XAxis;

  zep::Ref<zep::SceneObject> Arrow4;
  zep::Key KeyFOR_Arrow4 = zep::Key::None, KeyAB_Arrow4 = zep::Key::None,
           KeyBAK_Arrow4 = zep::Key::None;
  float speedRear_Arrow4 = 0, minValue_Arrow4 = 0, maxValue_Arrow4 = 0;
  glm::vec3 myRotation_Arrow4{0, 0, 0};
  RotAxis_Arrow4 myRotAxis_Arrow4 = RotAxis_Arrow4::XAxis;

  // Telescopic extension: forwardPos retracted, rearPos extended.
  zep::Ref<zep::SceneObject> arrow5;
  zep::Key KeyFOR_Arrow5 = zep::Key::None, KeyAB_Arrow5 = zep::Key::None,
           KeyBAK_Arrow5 = zep::Key::None;
  glm::vec3 forwardPos_Arrow5{0, 0, 0}, rearPos_Arrow5{0, 0, 0};
  float speedRear_Arron5 = 0;

  // Cylinder pairs (either half may be absent).
  zep::Ref<zep::SceneObject> Piston1F, Piston2F, Piston1G, Piston2G, Piston1B, Piston2B, Piston1D,
      Piston2D, Piston1C, Piston2C;
  zep::Ref<zep::SceneObject> Det1D, Det2D, Det1C, Det2C;

  zep::Ref<zep::AudioSource> audioF;  // set at start: the source on this object

  // One frame's step of one part each.
  void RearliftupL();
  void RearliftdowenL();
  void RearliftupR();
  void RearliftdowenR();
  void Arrow0up();
  void Arrow0dowen();
  void Arrow1up();
  void Arrow1dowen();
  void Arrow2up();
  void Arrow2dowen();
  void Arrow3up();
  void Arrow3dowen();
  void Arrow4up();
  void Arrow4dowen();
  void Arrow5up();
  void Arrow5dowen();

  void start() override;
  void update() override;
  void lateUpdate() override;

 private:
  float dt() const;
};

}  // namespace game::excavator

ZEP_ENUM(game::excavator::RearArron::RotAxis_Arrow1, "XAxis", "YAxis", "ZAxis");
ZEP_ENUM(game::excavator::RearArron::RotAxis_Arrow2, "XAxis", "YAxis", "ZAxis");
ZEP_ENUM(game::excavator::RearArron::RotAxis_Arrow3, "XAxis", "YAxis", "ZAxis");
ZEP_ENUM(game::excavator::RearArron::RotAxis_Arrow4, "XAxis", "YAxis", "ZAxis");
