// CarController2: drives a wheeled vehicle straight through its wheel contacts, without a
// drivetrain (the excavator and the truck of the excavator scenes). Two on-screen buttons
// give the drive input (forward wins over back), the steering wheel's angle text gives the
// steering. Each physics step it steers the front contacts, puts motor and brake torque on
// the rear ones, turns the cab's steering-wheel model, and keeps the wheel models on the
// ground and spinning; every frame it bends the engine sound's pitch toward idle or drive.
//
// Reverse takes hold 0.7 s late: each step with back held starts a `beklet` ("wait")
// routine that sets the reverse torque after that delay. Torques are the wheel contact's
// (N·m), angles degrees, the steering text degrees of the on-screen wheel (÷ -500).
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_contact.h"
#include "engine/ui/ui_text.h"
#include "game/driving/button_true_false.h"

namespace zep {
class SceneObject;
}

namespace game::driving {

class CarController2 : public zep::Behaviour {
  ZEP_COMPONENT(CarController2)
 public:
  // One visible wheel and the contact it sits on.
  struct WheelData {
    zep::Ref<zep::SceneObject> wheelTransform;
    zep::Ref<zep::WheelContact> col;
    glm::vec3 wheelStartPos{0, 0, 0};  // the model's local position at start
    float rotation = 0;                // spin angle, degrees in [0, 360)
    static void describe(zep::FieldList<WheelData>& f);
  };

  float hands_steerange = 0;  // "hands' steering angle": the cab wheel model's turn, degrees
  zep::Ref<zep::SceneObject> steerr_wheell;  // the cab's steering-wheel model
  zep::Ref<ButtonTrueFalse> ileri_Button;    // "forward"
  zep::Ref<ButtonTrueFalse> geri_Button;     // "back"
  zep::Ref<zep::UiText> volante;             // "steering wheel": its angle as text
  zep::Ref<zep::RigidBody> rg;
  std::vector<zep::Ref<zep::WheelContact>> WColForward;  // steered
  std::vector<zep::Ref<zep::WheelContact>> WColBack;     // driven (first two) and braked
  std::vector<zep::Ref<zep::SceneObject>> wheelsF;       // models, in contact order
  std::vector<zep::Ref<zep::SceneObject>> wheelsB;
  float wheelOffset = 0.1f;  // drop of a model whose contact touches nothing
  float wheelRadius = 0.13f;
  float maxSteer = 30.0f;
  float maxAccel = 25.0f;
  float maxBrake = 50.0f;
  zep::Ref<zep::SceneObject> COM;  // centre-of-mass marker
  std::vector<WheelData> wheels;   // front wheels first, then rear; built at start
  float startPitch = 1.0f;
  float minPitch = 0.0f;
  float maxPitch = 0.0f;
  zep::Ref<zep::AudioSource> audioSourceCar;
  float starSCar = 0;         // drive input of the last physics step: -1, 0 or 1
  glm::quat rot{1, 0, 0, 0};  // the steering-wheel model's local rotation at start

  static WheelData SetupWheels(zep::SceneObject& wheel, zep::WheelContact& col);
  void CarMove(float accel, float steer);
  void UpdateWheels();
  void SoundCar();
  zep::Routine beklet(zep::Ref<zep::WheelContact> col, zep::Ref<zep::WheelContact> col2,
                      float accel);

  void start() override;
  void fixedUpdate() override;
  void update() override;
  // A vehicle the player leaves (the panel switches its drive off) stands braked with no
  // motor torque and no reverse waiting to take hold, instead of driving on by itself.
  void onDisable() override;

 private:
  std::string line_;  // the drive log line, reused so that a held button allocates nothing
  std::string number_;
};

}  // namespace game::driving
