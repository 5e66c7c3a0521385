/*
 * Runs two joints of the same build through one shared keyboard routine. Each frame keyboardJoint
 * reads the keys, calls the owner's up or down method through a member pointer and sets the pump's
 * pitch. Those methods turn the stored angles by a signed step within the limits. The stored
 * angles are seeded at start, and the cylinder pair is aimed after the turn.
 */
#include "game/excavator/front_bucket.h"

#include "engine/app/app.h"
#include "engine/core/scene_object.h"
#include "game/excavator/hydraulic_pitch.h"
#include "game/excavator/mechanisms.h"

namespace game::excavator {

ZEP_REGISTER(FrontBucket, "FrontBucket") {
  using B = FrontBucket;
  f.field("Pis1T", &B::Pis1T);
  f.field("Pis2T", &B::Pis2T);
  f.field("KeyFOR", &B::KeyFOR);
  f.field("KeyAB", &B::KeyAB);
  f.field("KeyBAK", &B::KeyBAK);
  f.field("speed", &B::speed);
  f.field("minValue", &B::minValue);
  f.field("maxValue", &B::maxValue);
  f.field("myRotation", &B::myRotation);
  f.field("target", &B::target);
  f.field("myRotAxis", &B::myRotAxis);
  f.field("soundT", &B::soundT);
}

ZEP_REGISTER(Ticks, "Ticks") {
  using T = Ticks;
  f.field("Piston1A", &T::Piston1A);
  f.field("Piston2A", &T::Piston2A);
  f.field("KeyFOR", &T::KeyFOR);
  f.field("KeyAB", &T::KeyAB);
  f.field("KeyBAK", &T::KeyBAK);
  f.field("speed", &T::speed);
  f.field("minValue", &T::minValue);
  f.field("maxValue", &T::maxValue);
  f.field("myRotation", &T::myRotation);
  f.field("target_Ticks", &T::target_Ticks);
  f.field("myRotAxis", &T::myRotAxis);
  f.field("soundR", &T::soundR);
}

namespace {

// The shared frame of both: up on enable + forward, else a forward release resets the
// pitch; then, independently, down on enable + back, else a back release resets it.
template <class C>
void keyboardJoint(C& c, zep::Key forward, zep::Key enable, zep::Key back, void (C::*up)(),
                   void (C::*down)(), const zep::Ref<RearArron>& sound) {
  const zep::Input& in = c.world().input();
  // The two directions are tested independently: with both keys held, both methods run in one
  // frame and ask for equal and opposite steps.
  if (combination(in, enable, forward)) {
    (c.*up)();
    sound->audioF->pitch = kMovingPitch;
  } else if (in.keyUp(forward)) {
    // Reached only while this direction's combination is off.
    sound->audioF->pitch = kRestingPitch;
  }
  // This block writes the pitch last. If forward is released while back still drives the joint,
  // the resting pitch set above is raised again in the same frame.
  if (combination(in, enable, back)) {
    (c.*down)();
    sound->audioF->pitch = kMovingPitch;
  } else if (in.keyUp(back)) {
    sound->audioF->pitch = kRestingPitch;
  }
}

}  // namespace

void FrontBucket::Frontbucketfor() {
  // The enumerator's number (0, 1 or 2) serves as the axis index, so the order in RotAxis matters.
  // Speed 30 over 0.02 s asks for 0.6 degrees.
  turnClamped(myRotation, static_cast<int>(myRotAxis), speed * world().time().deltaTime(), minValue,
              maxValue, target->transform());
}
// Same limits and stored angles as the way up; only the sign of the step differs.
void FrontBucket::Frontbucketrea() {
  turnClamped(myRotation, static_cast<int>(myRotAxis), -speed * world().time().deltaTime(),
              minValue, maxValue, target->transform());
}
// Without this the first turn would start from zero angles instead of the part's scene pose.
void FrontBucket::start() { myRotation = target->transform().localEulerAngles(); }
void FrontBucket::update() {
  keyboardJoint(*this, KeyFOR, KeyAB, KeyBAK, &FrontBucket::Frontbucketfor,
                &FrontBucket::Frontbucketrea, soundT);
}
// Waits for update's turn, so the cylinders meet the bucket where it now stands.
void FrontBucket::lateUpdate() { aimPair(Pis1T, Pis2T); }

// Its step grows with frame time, so the turning rate does not depend on the frame rate.
void Ticks::Ticksup() {
  turnClamped(myRotation, static_cast<int>(myRotAxis), speed * world().time().deltaTime(), minValue,
              maxValue, target_Ticks->transform());
}
void Ticks::Ticksdowen() {
  turnClamped(myRotation, static_cast<int>(myRotAxis), -speed * world().time().deltaTime(),
              minValue, maxValue, target_Ticks->transform());
}
// Takes over the scene pose, replacing any value loaded into myRotation.
void Ticks::start() { myRotation = target_Ticks->transform().localEulerAngles(); }
// Ticks has its own keys and methods but bends the pitch by the same rules.
void Ticks::update() {
  keyboardJoint(*this, KeyFOR, KeyAB, KeyBAK, &Ticks::Ticksup, &Ticks::Ticksdowen, soundR);
}
void Ticks::lateUpdate() { aimPair(Piston1A, Piston2A); }

}  // namespace game::excavator
