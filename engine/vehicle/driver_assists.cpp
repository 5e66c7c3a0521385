/*
 * Lists the driver assistance settings as named fields, the switches beside their thresholds;
 * CarController nests the whole record under its single field "assists", so these names sit one
 * level below its own.
 */
#include "engine/vehicle/driver_assists.h"

namespace zep {

void DriverAssists::describe(FieldList<DriverAssists>& f) {
  f.field("tractionControl", &DriverAssists::tractionControl);
  f.field("tractionSlip", &DriverAssists::tractionSlip);
  f.field("antiLock", &DriverAssists::antiLock);
  f.field("antiLockSlip", &DriverAssists::antiLockSlip);
  f.field("stabilityControl", &DriverAssists::stabilityControl);
  f.field("stabilityYawError", &DriverAssists::stabilityYawError);
  f.field("stabilityBrakeTorque", &DriverAssists::stabilityBrakeTorque);
  f.field("minSpeed", &DriverAssists::minSpeed);
}

}  // namespace zep
