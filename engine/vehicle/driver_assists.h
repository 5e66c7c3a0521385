// Driver assistance of a car controller: traction control, anti-lock braking and
// stability control. Each one watches the wheels every physics step and, when it acts,
// raises its "triggered" flag for that step (the dashboard lights read the flags).
//  - Traction control cuts the throttle while a driven tyre spins faster than the road.
//  - Anti-lock braking lets go of a wheel's service brake while that wheel locks up.
//  - Stability control brakes single wheels (and halves the throttle) while the body, going
//    forward, turns faster or slower than the steering asks for: the outer front wheel
//    against too much yaw, the inner rear one against too little.
// Slip ratios compare a tyre's forward slip with the road speed under it (0.2: the tread
// runs 20 % faster or slower than the road).
#pragma once

#include "engine/core/fields.h"

namespace zep {

struct DriverAssists {
  bool tractionControl = true;
  float tractionSlip = 0.2f;  // slip ratio above which traction control cuts the throttle
  bool antiLock = true;
  float antiLockSlip = 0.2f;  // slip ratio (locking) above which a brake is let go
  bool stabilityControl = true;
  float stabilityYawError = 0.12f;        // rad/s of yaw rate error it tolerates
  float stabilityBrakeTorque = 12000.0f;  // N*m on the wheel it brakes
  // m/s: anti-lock and stability control act only above it; slip ratios never divide by
  // a slower road speed than this (so traction control works from a standstill).
  float minSpeed = 2.0f;
  static void describe(FieldList<DriverAssists>& f);
};

}  // namespace zep
