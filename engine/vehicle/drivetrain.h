// Drivetrain: the engine, gearbox and clutch of a wheeled vehicle, driving its driven wheel
// contacts. It sits on the vehicle's rigid-body object (or below it) next to a
// CarController, which feeds it the driver's throttle and clutch every physics step and
// asks it to change gear; on its own it does nothing.
//
// What it reports (read by gauges and by the car controller's input component): the gear
// index and the neutral index (see Gearbox for the order of the gears), engine rpm, the
// body's forward speed and the driven tyres' tread speed in m/s, and the throttle, brake and
// clutch position of the last physics step.
//
// A gear change takes `gearbox.shiftTime`: gear() reports the new gear from the moment the
// change begins, but no drive reaches the wheels until it is through, and no other change
// is accepted meanwhile.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/fresh.h"
#include "engine/vehicle/powertrain.h"

namespace zep {

class RigidBody;
class WheelContact;

class Drivetrain : public Component {
  ZEP_COMPONENT(Drivetrain)
 public:
  VehicleEngine engine;
  Gearbox gearbox;
  std::optional<Clutch> clutch = Clutch{};  // absent: engine and gearbox are always joined
  // Wheels the engine turns; left empty, the rear wheels of the body (those behind the
  // middle of its wheelbase).
  std::vector<Ref<WheelContact>> drivenWheels;
  bool engineRunning = true;  // the engine runs from the start

  // --- gears ---
  int gear() const { return state_.gear; }
  int neutralGear() const { return gearbox.neutralGear(); }
  int gearCount() const { return gearbox.gearCount(); }
  int lastGear() const { return gearbox.gearCount() - 1; }
  bool isShifting() const { return state_.shiftLeft > 0; }
  // Begins a change to `gear`. Ignored (false) while a change goes through, for the gear
  // already engaged, and for a gear below 0 or beyond the last gear.
  bool shiftTo(int gear);

  // --- what the gauges read ---
  float rpm() const { return state_.rpm; }  // engine, rev/min (0 when stopped)
  float maxRpm() const { return engine.maxRpm; }
  float bodySpeed() const { return state_.bodySpeed; }  // m/s along the body's forward
  float tyreSpeed() const { return state_.tyreSpeed; }  // m/s, driven tyres' tread, mean
  float throttle() const { return state_.throttle; }    // 0..1 reaching the engine
  float brake() const { return state_.brake; }          // 0..1 of the driver's brake
  float clutchPosition() const { return clutch ? clutch->position : 0.0f; }

  void startEngine();
  void stopEngine();

  // One physics step of drive: throttle 0..1 as the engine gets it, the driver's clutch
  // pedal 0..1 (1 opens the clutch), the brake 0..1 only for reporting. Sets the driven
  // wheels' motor torque. Called by the car controller from its fixedUpdate.
  void drive(float dt, float throttle, float clutchPedal, float brake);

  // The rigid body the drivetrain moves (found on this object or above).
  RigidBody* body() const { return state_.body.tryGet(); }
  // The driven wheels actually in use (drivenWheels or the rear wheels found at wake-up).
  // Handles: a wheel destroyed since behaves as an empty reference.
  const std::vector<Ref<WheelContact>>& wheels() const { return state_.wheels; }
  // Finds the body and the wheels again (after wheels were added in code).
  void refreshWheels();

  void awake() override;
  void start() override;

 private:
  struct State {
    int gear = 0;
    bool gearSet = false;
    float shiftLeft = 0;
    float rpm = 0;
    float bodySpeed = 0;
    float tyreSpeed = 0;
    float throttle = 0;
    float brake = 0;
    Ref<RigidBody> body;  // empty: none found, or it is gone (found again when needed)
    std::vector<Ref<WheelContact>> wheels;
  };
  void settle();
  Fresh<State> state_;
};

}  // namespace zep
