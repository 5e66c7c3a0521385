// The parts a drivetrain is described with: the engine and its torque curve, the gearbox and
// the clutch. These are designer records (set in a scene or template); the Drivetrain
// component turns them into motion. Units: revolutions per minute, newton-metres, seconds;
// gear ratios are plain numbers (input turns per output turn), always positive — reverse
// gears turn the wheels backwards by their position in the gearbox, not by their sign.
#pragma once

#include <vector>

#include "engine/core/fields.h"

namespace zep {

// One point of the engine's full-throttle torque curve.
struct TorquePoint {
  float rpm = 0;
  float torque = 0;  // N*m at full throttle
  static void describe(FieldList<TorquePoint>& f);
};

struct VehicleEngine {
  float idleRpm = 700;  // the engine never turns slower while it runs
  float maxRpm = 2600;  // rev limiter: no drive torque at or above it
  // Full-throttle torque by rpm, in rising rpm order, linear between points and flat
  // beyond the ends. The default is a light truck's diesel: strong and flat low down.
  std::vector<TorquePoint> torqueCurve = {
      {700, 650}, {1100, 950}, {1500, 1000}, {2000, 900}, {2600, 650}};
  float inertia = 2.5f;          // kg*m^2 of crank and flywheel, for revving free
  float brakingTorque = 300.0f;  // N*m the engine drags with at maxRpm off throttle

  // Full-throttle torque at an rpm.
  float torqueAt(float rpm) const;
  static void describe(FieldList<VehicleEngine>& f);
};

// Gear indices run reverse gears first, then neutral, then the forward gears:
//   0 .. R-1         reverse (R = reverseRatios.size())
//   R                neutral
//   R+1 .. R+F       forward gears, first to last
struct Gearbox {
  std::vector<float> reverseRatios = {6.0f};
  std::vector<float> forwardRatios = {6.0f, 4.2f, 3.0f, 2.1f, 1.45f, 1.0f};
  float finalDrive = 5.3f;
  float shiftTime = 0.4f;   // s without drive while a gear change goes through
  float efficiency = 0.9f;  // share of the engine's torque that reaches the wheels
  int startGear = -1;       // gear index when the vehicle wakes; -1: the first forward gear

  int neutralGear() const { return static_cast<int>(reverseRatios.size()); }
  int gearCount() const {
    return static_cast<int>(reverseRatios.size() + 1 + forwardRatios.size());
  }
  // Signed overall ratio from engine to wheels for a gear index: negative in reverse, 0 in
  // neutral or out of range.
  float overallRatio(int gear) const;
  static void describe(FieldList<Gearbox>& f);
};

// The clutch between engine and gearbox. It works by itself (the driver never has to touch
// it): open while a gear change goes through and in neutral, slipping while pulling away
// until the gearbox input reaches `engageRpm`, closed above. The driver's clutch pedal can
// only open it further.
struct Clutch {
  float engageRpm = 1100;  // gearbox input rpm at which the clutch is fully closed
  // How closed the clutch is: 1 fully closed (engine drives the wheels), 0 open. Written by
  // the drivetrain every physics step; not a designer value.
  float position = 1;
  static void describe(FieldList<Clutch>& f);
};

}  // namespace zep
