// CarController: the driver's seat of a vehicle on wheel contacts and a Drivetrain. Once per
// frame it asks its input component for the driver's inputs through GetInput (a game's
// touch or keyboard controller derives from CarController and overrides it), then changes
// gear: if the gearbox is not already changing gear and the target gear differs from the
// current one, it shifts to the target; a target below 0 or beyond the last gear is
// ignored. Every physics step it steers the front wheel contacts, brakes all wheels with
// the brake and the rear ones with the handbrake, runs the driver assistance and feeds the
// drivetrain the throttle and clutch.
//
// The inputs GetInput fills are kept between frames: what it leaves untouched stays as it
// was (an input component that gives up part-way through a frame leaves the vehicle doing
// what it did). Ranges: throttle, brake, handbrake and clutch 0..1; steer -1..1 (negative
// steers left); targetGear a gear index (see Gearbox).
//
// A derived class that overrides awake, start, update or fixedUpdate calls the base's.
// Derived types register the base's designer fields with describeFields(f).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/fresh.h"
#include "engine/vehicle/driver_assists.h"
#include "engine/vehicle/drivetrain.h"

namespace zep {

class RigidBody;
class SceneObject;
class WheelContact;

class CarController : public Behaviour {
  ZEP_COMPONENT(CarController)
 public:
  // The drivetrain this controller drives; left empty, the one on this object or above.
  Ref<Drivetrain> drivetrain;
  // Steered wheels and handbrake wheels; left empty, the wheel contacts under the body
  // ahead of (front) and behind (rear) the middle of its wheelbase.
  std::vector<Ref<WheelContact>> frontWheels;
  std::vector<Ref<WheelContact>> rearWheels;
  // A marker object whose position becomes the body's centre of mass when it starts.
  Ref<SceneObject> centerOfMass;
  float maxSteerAngle = 35.0f;       // degrees at full steer
  float steerSpeed = 0.0f;           // degrees per second the wheels turn; 0: at once
  float brakeTorque = 15000.0f;      // N*m per wheel at full brake
  float handbrakeTorque = 20000.0f;  // N*m per rear wheel at full handbrake
  // Road load while on the wheels: air resistance in N per (m/s)^2 and the share of the
  // weight that rolling on the tyres costs.
  float airResistance = 3.5f;
  float rollingResistance = 0.012f;
  DriverAssists assists;

  // The driver's inputs, as GetInput left them.
  float throttleInput = 0;
  float brakeInput = 0;
  float steerInput = 0;
  float handbrakeInput = 0;
  float clutchInput = 0;
  bool startEngineInput = false;
  int targetGear = 0;  // set to the drivetrain's gear when the controller starts

  // The input operation, called once per frame. The base leaves every value as it is, so a
  // plain CarController is driven by writing the input members directly.
  virtual void GetInput(float& throttleInput, float& brakeInput, float& steerInput,
                        float& handbrakeInput, float& clutchInput, bool& startEngineInput,
                        int& targetGear);

  // What the vehicle did in the last physics step.
  float throttle() const { return state_.throttle; }      // 0..1 reaching the engine
  float brake() const { return state_.brake; }            // 0..1 of the driver's brake
  float steerAngle() const { return state_.steerAngle; }  // degrees on the front wheels
  bool tractionControlTriggered() const { return state_.tractionTriggered; }
  bool antiLockTriggered() const { return state_.antiLockTriggered; }
  bool stabilityControlTriggered() const { return state_.stabilityTriggered; }

  // The body and wheels found when it started, as handles: one destroyed since behaves as
  // an empty reference (the step that uses it stops there, logged once).
  RigidBody* body() const { return state_.body.tryGet(); }
  const std::vector<Ref<WheelContact>>& steeredWheels() const { return state_.front; }
  const std::vector<Ref<WheelContact>>& handbrakeWheels() const { return state_.rear; }

  void awake() override;
  void start() override;
  void update() override;
  void fixedUpdate() override;

  template <class T>
  static void describeFields(FieldList<T>& f) {
    f.field("drivetrain", &CarController::drivetrain);
    f.field("frontWheels", &CarController::frontWheels);
    f.field("rearWheels", &CarController::rearWheels);
    f.field("centerOfMass", &CarController::centerOfMass);
    f.field("maxSteerAngle", &CarController::maxSteerAngle);
    f.field("steerSpeed", &CarController::steerSpeed);
    f.field("brakeTorque", &CarController::brakeTorque);
    f.field("handbrakeTorque", &CarController::handbrakeTorque);
    f.field("airResistance", &CarController::airResistance);
    f.field("rollingResistance", &CarController::rollingResistance);
    f.field("assists", &CarController::assists);
  }

 private:
  struct State {
    Ref<RigidBody> body;
    bool hasBody = false;  // a body was found (an empty `body` then means it is gone)
    std::vector<Ref<WheelContact>> front, rear, all;
    float wheelbase = 0;
    float throttle = 0;
    float brake = 0;
    float steerAngle = 0;
    float tractionCut = 0;  // 0..1 of the throttle traction control takes away
    bool tractionTriggered = false;
    bool antiLockTriggered = false;
    bool stabilityTriggered = false;
    bool ready = false;
  };
  void prepare();
  // The body, or nullptr when there never was one; throws MissingReference when it is gone.
  RigidBody* checkedBody() const { return state_.hasBody ? state_.body.get() : nullptr; }
  void applyInputs(float dt);
  Fresh<State> state_;
};

}  // namespace zep
