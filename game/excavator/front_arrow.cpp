/*
 * Turns button presses into three stored Euler triples and writes these to the arm, bucket and
 * linkage every frame. The triples are the state: the transforms are read once at start, so a
 * local rotation set elsewhere is overwritten by the next update. The arm is handled before the
 * bucket, whose limits are therefore checked against an angle that already includes the arm's
 * compensation. The cylinders follow in lateUpdate.
 */
#include "game/excavator/front_arrow.h"

#include <utility>

#include "engine/app/app.h"
#include "engine/core/scene_object.h"
#include "game/excavator/hydraulic_pitch.h"
#include "game/excavator/mechanisms.h"

namespace game::excavator {

ZEP_REGISTER(FrontArrow, "FrontArrow") {
  using F = FrontArrow;
  f.field("Kepceagzi_calissinmi", &F::Kepceagzi_calissinmi);
  f.field("kepceYukari_trueorfalse", &F::kepceYukari_trueorfalse);
  f.field("kepceAsagi_trueorfalse", &F::kepceAsagi_trueorfalse);
  f.field("kepceAgziYukari_trueorfalse", &F::kepceAgziYukari_trueorfalse);
  f.field("kepceAgziAsagi_trueorfalse", &F::kepceAgziAsagi_trueorfalse);
  f.field("KeyFOR1", &F::KeyFOR1);
  f.field("KeyBAK1", &F::KeyBAK1);
  f.field("KeyFOR2", &F::KeyFOR2);
  f.field("KeyBAK2", &F::KeyBAK2);
  f.field("Det", &F::Det);
  f.field("arm", &F::arm);
  f.field("plate", &F::plate);
  f.field("armRot", &F::armRot);
  f.field("plateRot", &F::plateRot);
  f.field("DetRot", &F::DetRot);
  f.field("armSpeed", &F::armSpeed);
  f.field("plateSpeed", &F::plateSpeed);
  f.field("minArmAngle", &F::minArmAngle);
  f.field("maxArmAngle", &F::maxArmAngle);
  f.field("minPlateAngle", &F::minPlateAngle);
  f.field("maxPlateAngle", &F::maxPlateAngle);
  f.field("Pis1T", &F::Pis1T);
  f.field("Pis2T", &F::Pis2T);
  f.field("Pis1J", &F::Pis1J);
  f.field("Pis2J", &F::Pis2J);
  f.field("Pis1K", &F::Pis1K);
  f.field("Pis2K", &F::Pis2K);
  f.field("Pis1H", &F::Pis1H);
  f.field("Pis2H", &F::Pis2H);
  f.field("Pis1C", &F::Pis1C);
  f.field("Pis2C", &F::Pis2C);
  f.field("audioF", &F::audioF);
}

namespace {
// Both ends are included, so a step that lands exactly on a limit is taken.
bool within(float value, float lower, float upper) { return value >= lower && value <= upper; }
}  // namespace

// A part resting at -10 degrees is read as 350, and the limits must be given to match. Later steps
// do not wrap: 350 plus 20 is kept as 370.
void FrontArrow::start() {
  armRot = arm->transform().localEulerAngles();
  plateRot = plate->transform().localEulerAngles();
  DetRot = Det->transform().localEulerAngles();
  audioF = object().getComponent<zep::AudioSource>();
}

void FrontArrow::update() {
  // With the lower limit above the upper, within would refuse every step, so reversed limits are
  // put in order first.
  if (minArmAngle > maxArmAngle) std::swap(minArmAngle, maxArmAngle);
  if (minPlateAngle > maxPlateAngle) std::swap(minPlateAngle, maxPlateAngle);
  const float dt = world().time().deltaTime();
  zep::Log& log = world().log();

  // The arm; the bucket and the linkage turn back by the same angle, outside the bucket's
  // own limits if need be.
  const float armStep = armSpeed * dt;
  // At 44.5 with a step of 1 and a limit of 45 the step is refused and the arm stays at 44.5. If
  // both buttons are held, up is tried only when the down step is refused.
  if (kepceAsagi_trueorfalse->pressed && Kepceagzi_calissinmi &&
      within(armRot.x + armStep, minArmAngle, maxArmAngle)) {
    armRot.x += armStep;
    plateRot.x -= armStep;
    DetRot.x -= armStep;
    audioF->pitch = kMovingPitch;
    log.write("on kepçe aşağı indir");
  } else if (kepceYukari_trueorfalse->pressed && Kepceagzi_calissinmi &&
             within(armRot.x - armStep, minArmAngle, maxArmAngle)) {
    armRot.x -= armStep;
    plateRot.x += armStep;
    DetRot.x += armStep;
    audioF->pitch = kMovingPitch;
    log.write("on kepçe yukari kaldir");
  }

  // Separate from the arm's branch, so arm and bucket can move in the same frame.
  const float plateStep = plateSpeed * dt;
  if (kepceAgziAsagi_trueorfalse->pressed && Kepceagzi_calissinmi &&
      within(plateRot.x + plateStep, minPlateAngle, maxPlateAngle)) {
    plateRot.x += plateStep;
    audioF->pitch = kMovingPitch;
    log.write("on kepçe ağzını aşağı indir");
  } else if (kepceAgziYukari_trueorfalse->pressed && Kepceagzi_calissinmi &&
             within(plateRot.x - plateStep, minPlateAngle, maxPlateAngle)) {
    plateRot.x -= plateStep;
    audioF->pitch = kMovingPitch;
    log.write("on kepçe ağzını yukari kaldir");
  }

  const zep::Input& in = world().input();
  // Comes after the movement, so a key released in this frame sets the resting pitch even if a
  // part has just moved.
  if (in.keyUp(KeyFOR1) || in.keyUp(KeyBAK1) || in.keyUp(KeyFOR2) || in.keyUp(KeyBAK2))
    audioF->pitch = kRestingPitch;

  arm->transform().setLocalEulerAngles(armRot);
  plate->transform().setLocalEulerAngles(plateRot);
  Det->transform().setLocalEulerAngles(DetRot);
}

// Runs once update has posed the parts; aimed earlier, the cylinders would follow the previous
// frame's pose.
void FrontArrow::lateUpdate() {
  aimPair(Pis1T, Pis2T);
  aimPair(Pis1J, Pis2J);
  aimPair(Pis1H, Pis2H);
  aimPair(Pis1K, Pis2K);
  aimPair(Pis1C, Pis2C);
}

}  // namespace game::excavator
