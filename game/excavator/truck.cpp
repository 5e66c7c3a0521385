/*
 * Each frame turns held keys into one clamped step of the body's angle and moves the cover part of
 * the way to a target rotation. The body is driven by angles kept in `myRotation_Ladle`, the cover
 * by the quaternion `tRotation_cover`; start reads both from the scene before update uses them.
 * The cylinders are aimed in lateUpdate, so they follow the pose update has just set.
 */
#include "game/excavator/truck.h"

#include "engine/app/app.h"
#include "engine/core/scene_object.h"
#include "engine/math/euler.h"
#include "engine/math/interpolation.h"
#include "game/excavator/mechanisms.h"

namespace game::excavator {

ZEP_REGISTER(Truck, "Truck") {
  f.field("cover", &Truck::cover);
  f.field("key_cover", &Truck::key_cover);
  f.field("angelFB_cover", &Truck::angelFB_cover);
  f.field("smooth", &Truck::smooth);
  f.field("a", &Truck::a);
  f.field("Piston1", &Truck::Piston1);
  f.field("Piston2", &Truck::Piston2);
  f.field("Ladle", &Truck::Ladle);
  f.field("KeyFOR_Ladle", &Truck::KeyFOR_Ladle);
  f.field("KeyAB_Ladle", &Truck::KeyAB_Ladle);
  f.field("KeyBAK_Ladle", &Truck::KeyBAK_Ladle);
  f.field("speedRear_Ladle", &Truck::speedRear_Ladle);
  f.field("minValue_Ladle", &Truck::minValue_Ladle);
  f.field("maxValue_Ladle", &Truck::maxValue_Ladle);
  f.field("myRotation_Ladle", &Truck::myRotation_Ladle);
  f.field("myRotAxis_Ladle", &Truck::myRotAxis_Ladle);
  f.field("audioSourceLod", &Truck::audioSourceLod);
}

// The axis enum is passed as an index (XAxis 0, YAxis 1, ZAxis 2), so its order matters.
void Truck::Ladleup() {
  turnClamped(myRotation_Ladle, static_cast<int>(myRotAxis_Ladle),
              speedRear_Ladle * world().time().deltaTime(), minValue_Ladle, maxValue_Ladle,
              Ladle->transform());
}
void Truck::Ladledowen() {
  turnClamped(myRotation_Ladle, static_cast<int>(myRotAxis_Ladle),
              -speedRear_Ladle * world().time().deltaTime(), minValue_Ladle, maxValue_Ladle,
              Ladle->transform());
}

void Truck::start() {
  // Replaces any value set through the registered field.
  myRotation_Ladle = Ladle->transform().localEulerAngles();
  // The target starts as the current pose, so the cover stays still until the first key press.
  tRotation_cover = cover->transform().localRotation();
}

void Truck::update() {
  const zep::Input& in = world().input();
  if (combination(in, KeyAB_Ladle, KeyFOR_Ladle)) {
    Ladleup();
    audioSourceLod->pitch = 1.35f;
    audioSourceLod->volume = 0.32f;
  } else if (in.keyUp(KeyAB_Ladle)) {
    // Both directions share the enable key, so its release also ends the lowering sound.
    audioSourceLod->pitch = 1.0f;
    audioSourceLod->volume = 0.18f;
  }
  if (combination(in, KeyAB_Ladle, KeyBAK_Ladle)) {
    Ladledowen();
    audioSourceLod->pitch = 1.35f;
    audioSourceLod->volume = 0.32f;
  }
  if (in.keyDown(key_cover)) {
    // A turn about the cover's own left axis (-x), one way and then back.
    const float turn = a ? angelFB_cover : -angelFB_cover;
    // Turning the target, not the half-swung hinge, keeps presses in mid-swing exact: with an
    // angle of 90 the first press adds -90 about x, the second +90, and the target is back where
    // it began.
    tRotation_cover = tRotation_cover * zep::eulerToQuat({-turn, 0, 0});
    a = !a;
  }
  zep::Transform& hinge = cover->transform();
  // With smooth 0.3 and a 0.02 s frame the factor is 0.06, so the swing slows as the gap closes.
  hinge.setLocalRotation(zep::nlerp(hinge.localRotation(), tRotation_cover,
                                    smooth * 10.0f * world().time().deltaTime()));
}

void Truck::lateUpdate() { aimPair(Piston1, Piston2); }

}  // namespace game::excavator
