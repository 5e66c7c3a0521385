/*
 * Answers what Drivetrain::drive asks each step: the engine's torque at an rpm and the signed
 * ratio from engine to wheels. Both are lookups in the designer's records and change nothing.
 */
#include "engine/vehicle/powertrain.h"

namespace zep {

void TorquePoint::describe(FieldList<TorquePoint>& f) {
  f.field("rpm", &TorquePoint::rpm);
  f.field("torque", &TorquePoint::torque);
}

void VehicleEngine::describe(FieldList<VehicleEngine>& f) {
  f.field("idleRpm", &VehicleEngine::idleRpm);
  f.field("maxRpm", &VehicleEngine::maxRpm);
  f.field("torqueCurve", &VehicleEngine::torqueCurve);
  f.field("inertia", &VehicleEngine::inertia);
  f.field("brakingTorque", &VehicleEngine::brakingTorque);
}

float VehicleEngine::torqueAt(float rpm) const {
  if (torqueCurve.empty()) return 0;
  if (rpm <= torqueCurve.front().rpm) return torqueCurve.front().torque;
  for (size_t i = 1; i < torqueCurve.size(); ++i) {
    const TorquePoint& a = torqueCurve[i - 1];
    const TorquePoint& b = torqueCurve[i];
    if (rpm <= b.rpm) {
      if (b.rpm <= a.rpm) return b.torque;
      // On the default curve 900 rpm falls between 700 and 1100: 650 + 300 * 200 / 400 = 800 N*m.
      return a.torque + (b.torque - a.torque) * (rpm - a.rpm) / (b.rpm - a.rpm);
    }
  }
  return torqueCurve.back().torque;
}

void Gearbox::describe(FieldList<Gearbox>& f) {
  f.field("reverseRatios", &Gearbox::reverseRatios);
  f.field("forwardRatios", &Gearbox::forwardRatios);
  f.field("finalDrive", &Gearbox::finalDrive);
  f.field("shiftTime", &Gearbox::shiftTime);
  f.field("efficiency", &Gearbox::efficiency);
  f.field("startGear", &Gearbox::startGear);
}

float Gearbox::overallRatio(int gear) const {
  const int reverse = static_cast<int>(reverseRatios.size());
  // The 0 also tells drive to keep the clutch open, so no torque reaches the wheels.
  if (gear < 0 || gear >= gearCount() || gear == reverse) return 0;
  if (gear < reverse) return -reverseRatios[static_cast<size_t>(gear)] * finalDrive;
  // The extra 1 skips neutral: by default index 2 reads forwardRatios[0], 6.0 * 5.3 = 31.8.
  return forwardRatios[static_cast<size_t>(gear - reverse - 1)] * finalDrive;
}

// Position stays out because drive overwrites it.
void Clutch::describe(FieldList<Clutch>& f) { f.field("engageRpm", &Clutch::engageRpm); }

}  // namespace zep
