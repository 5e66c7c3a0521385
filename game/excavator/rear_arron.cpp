/*
 * Moves the joints and slides of a rear arm from on-screen buttons and key combinations, and keeps
 * its piston pairs aimed at each other. Each frame update checks its inputs one after another, and
 * an active one calls a small step method that slides a part towards a stored end position or
 * turns it within its limits. The steps share one frame time, and the inputs share one sound
 * source, whose pitch rises on movement and falls back when a key is released. start must run
 * first, because it fetches that source and the turning joints' starting angles. lateUpdate then
 * aims the pistons at the poses the frame has produced.
 */
#include "game/excavator/rear_arron.h"

#include "engine/app/app.h"
#include "engine/core/scene_object.h"
#include "game/excavator/hydraulic_pitch.h"
#include "game/excavator/mechanisms.h"

namespace game::excavator {

ZEP_REGISTER(RearArron, "RearArron") {
  using R = RearArron;
  f.field("kepceR_Yukari_trueorfalse", &R::kepceR_Yukari_trueorfalse);
  f.field("kepceR_Asagi_trueorfalse", &R::kepceR_Asagi_trueorfalse);
  f.field("kepceR_AgziAcma_trueorfalse", &R::kepceR_AgziAcma_trueorfalse);
  f.field("kepceR_AgziKapama_trueorfalse", &R::kepceR_AgziKapama_trueorfalse);
  f.field("kepceR_Soladonem_trueorfalse", &R::kepceR_Soladonem_trueorfalse);
  f.field("kepceR_Sagadonme_trueorfalse", &R::kepceR_Sagadonme_trueorfalse);
  f.field("kepceR_2kisimyukari_trueorfalse", &R::kepceR_2kisimyukari_trueorfalse);
  f.field("kepceR_2kisimasagi_trueorfalse", &R::kepceR_2kisimasagi_trueorfalse);
  f.field("kepceR_2kisimuzatma_trueorfalse", &R::kepceR_2kisimuzatma_trueorfalse);
  f.field("kepceR_2kisimkisaltma_trueorfalse", &R::kepceR_2kisimkisaltma_trueorfalse);
  f.field("kepceR_4ayakyukari_trueorfalse", &R::kepceR_4ayakyukari_trueorfalse);
  f.field("kepceR_4ayakasagi_trueorfalse", &R::kepceR_4ayakasagi_trueorfalse);
  f.field("targetA_L", &R::targetA_L);
  f.field("targetB_R", &R::targetB_R);
  f.field("speed", &R::speed);
  f.field("KeyFOR_L", &R::KeyFOR_L);
  f.field("KeyAB_L", &R::KeyAB_L);
  f.field("KeyBAK_L", &R::KeyBAK_L);
  f.field("forwardPos_L", &R::forwardPos_L);
  f.field("rearPos_L", &R::rearPos_L);
  f.field("KeyFOR_R", &R::KeyFOR_R);
  f.field("KeyAB_R", &R::KeyAB_R);
  f.field("KeyBAK_R", &R::KeyBAK_R);
  f.field("forwardPos_R", &R::forwardPos_R);
  f.field("rearPos_R", &R::rearPos_R);
  f.field("arrow0", &R::arrow0);
  f.field("KeyFOR_Arrow", &R::KeyFOR_Arrow);
  f.field("KeyAB_Arrow", &R::KeyAB_Arrow);
  f.field("KeyBAK_Arrow", &R::KeyBAK_Arrow);
  f.field("forwardPos_Arrow", &R::forwardPos_Arrow);
  f.field("rearPos_Arrow", &R::rearPos_Arrow);
  f.field("speedRear_Arron", &R::speedRear_Arron);
  f.field("Arrow1", &R::Arrow1);
  f.field("KeyFOR_Arrow1", &R::KeyFOR_Arrow1);
  f.field("KeyAB_Arrow1", &R::KeyAB_Arrow1);
  f.field("KeyBAK_Arrow1", &R::KeyBAK_Arrow1);
  f.field("speedRear_Arrow1", &R::speedRear_Arrow1);
  f.field("minValue_Arrow1", &R::minValue_Arrow1);
  f.field("maxValue_Arrow1", &R::maxValue_Arrow1);
  // The scene's value for this triple does not last: start overwrites it, and those of Arrow2 to
  // Arrow4, with the part's actual local angles.
  f.field("myRotation_Arrow1", &R::myRotation_Arrow1);
  f.field("myRotAxis_Arrow1", &R::myRotAxis_Arrow1);
  f.field("Arrow2", &R::Arrow2);
  f.field("KeyFOR_Arrow2", &R::KeyFOR_Arrow2);
  f.field("KeyAB_Arrow2", &R::KeyAB_Arrow2);
  f.field("KeyBAK_Arrow2", &R::KeyBAK_Arrow2);
  f.field("speedRear_Arrow2", &R::speedRear_Arrow2);
  f.field("minValue_Arrow2", &R::minValue_Arrow2);
  f.field("maxValue_Arrow2", &R::maxValue_Arrow2);
  f.field("myRotation_Arrow2", &R::myRotation_Arrow2);
  f.field("myRotAxis_Arrow2", &R::myRotAxis_Arrow2);
  f.field("Arrow3", &R::Arrow3);
  f.field("KeyFOR_Arrow3", &R::KeyFOR_Arrow3);
  f.field("KeyAB_Arrow3", &R::KeyAB_Arrow3);
  f.field("KeyBAK_Arrow3", &R::KeyBAK_Arrow3);
  f.field("speedRear_Arrow3", &R::speedRear_Arrow3);
  f.field("minValue_Arrow3", &R::minValue_Arrow3);
  f.field("maxValue_Arrow3", &R::maxValue_Arrow3);
  f.field("myRotation_Arrow3", &R::myRotation_Arrow3);
  f.field("myRotAxis_Arrow3", &R::myRotAxis_Arrow3);
  f.field("Arrow4", &R::Arrow4);
  f.field("KeyFOR_Arrow4", &R::KeyFOR_Arrow4);
  f.field("KeyAB_Arrow4", &R::KeyAB_Arrow4);
  f.field("KeyBAK_Arrow4", &R::KeyBAK_Arrow4);
  f.field("speedRear_Arrow4", &R::speedRear_Arrow4);
  f.field("minValue_Arrow4", &R::minValue_Arrow4);
  f.field("maxValue_Arrow4", &R::maxValue_Arrow4);
  f.field("myRotation_Arrow4", &R::myRotation_Arrow4);
  f.field("myRotAxis_Arrow4", &R::myRotAxis_Arrow4);
  f.field("arrow5", &R::arrow5);
  f.field("KeyFOR_Arrow5", &R::KeyFOR_Arrow5);
  f.field("KeyAB_Arrow5", &R::KeyAB_Arrow5);
  f.field("KeyBAK_Arrow5", &R::KeyBAK_Arrow5);
  f.field("forwardPos_Arrow5", &R::forwardPos_Arrow5);
  f.field("rearPos_Arrow5", &R::rearPos_Arrow5);
  f.field("speedRear_Arron5", &R::speedRear_Arron5);
  f.field("Piston1F", &R::Piston1F);
  f.field("Piston2F", &R::Piston2F);
  f.field("Piston1G", &R::Piston1G);
  f.field("Piston2G", &R::Piston2G);
  f.field("Piston1B", &R::Piston1B);
  f.field("Piston2B", &R::Piston2B);
  f.field("Piston1D", &R::Piston1D);
  f.field("Piston2D", &R::Piston2D);
  f.field("Piston1C", &R::Piston1C);
  f.field("Piston2C", &R::Piston2C);
  f.field("Det1D", &R::Det1D);
  f.field("Det2D", &R::Det2D);
  f.field("Det1C", &R::Det1C);
  f.field("Det2C", &R::Det2C);
  f.field("audioF", &R::audioF);
}

float RearArron::dt() const { return world().time().deltaTime(); }

// The two sides have their own end positions but share `speed`. A slide stops exactly on its end,
// so calling a step again there changes nothing.
void RearArron::RearliftupL() { slideTowards(targetA_L->transform(), forwardPos_L, speed * dt()); }
void RearArron::RearliftdowenL() { slideTowards(targetA_L->transform(), rearPos_L, speed * dt()); }
void RearArron::RearliftupR() { slideTowards(targetB_R->transform(), forwardPos_R, speed * dt()); }
void RearArron::RearliftdowenR() { slideTowards(targetB_R->transform(), rearPos_R, speed * dt()); }
// Slides start from the part's current local position, so unlike the turning joints they keep no
// pose of their own between frames.
void RearArron::Arrow0up() {
  slideTowards(arrow0->transform(), forwardPos_Arrow, speedRear_Arron * dt());
}
void RearArron::Arrow0dowen() {
  slideTowards(arrow0->transform(), rearPos_Arrow, speedRear_Arron * dt());
}
void RearArron::Arrow5up() {
  slideTowards(arrow5->transform(), forwardPos_Arrow5, speedRear_Arron5 * dt());
}
void RearArron::Arrow5dowen() {
  slideTowards(arrow5->transform(), rearPos_Arrow5, speedRear_Arron5 * dt());
}

// The angle is accumulated in myRotation_Arrow1, not read back from the part, so a local rotation
// set elsewhere is overwritten by the next step. With a maximum of 45, an angle of 44 and a step
// of 3 give 45, not 47. The axis enum is passed as a number, so its order must stay x, y, z to
// match turnClamped.
void RearArron::Arrow1up() {
  turnClamped(myRotation_Arrow1, static_cast<int>(myRotAxis_Arrow1), speedRear_Arrow1 * dt(),
              minValue_Arrow1, maxValue_Arrow1, Arrow1->transform());
}
// Only the sign of the step differs from Arrow1up; both directions work on the same triple and the
// same two limits, so either can undo the other.
void RearArron::Arrow1dowen() {
  turnClamped(myRotation_Arrow1, static_cast<int>(myRotAxis_Arrow1), -speedRear_Arrow1 * dt(),
              minValue_Arrow1, maxValue_Arrow1, Arrow1->transform());
}
// Arrow2 to Arrow4 follow the same scheme, each with its own triple, axis, speed and limits, so a
// change to one joint's stepping has to be repeated in the others.
void RearArron::Arrow2up() {
  turnClamped(myRotation_Arrow2, static_cast<int>(myRotAxis_Arrow2), speedRear_Arrow2 * dt(),
              minValue_Arrow2, maxValue_Arrow2, Arrow2->transform());
}
void RearArron::Arrow2dowen() {
  turnClamped(myRotation_Arrow2, static_cast<int>(myRotAxis_Arrow2), -speedRear_Arrow2 * dt(),
              minValue_Arrow2, maxValue_Arrow2, Arrow2->transform());
}
void RearArron::Arrow3up() {
  turnClamped(myRotation_Arrow3, static_cast<int>(myRotAxis_Arrow3), speedRear_Arrow3 * dt(),
              minValue_Arrow3, maxValue_Arrow3, Arrow3->transform());
}
void RearArron::Arrow3dowen() {
  turnClamped(myRotation_Arrow3, static_cast<int>(myRotAxis_Arrow3), -speedRear_Arrow3 * dt(),
              minValue_Arrow3, maxValue_Arrow3, Arrow3->transform());
}
void RearArron::Arrow4up() {
  turnClamped(myRotation_Arrow4, static_cast<int>(myRotAxis_Arrow4), speedRear_Arrow4 * dt(),
              minValue_Arrow4, maxValue_Arrow4, Arrow4->transform());
}
void RearArron::Arrow4dowen() {
  turnClamped(myRotation_Arrow4, static_cast<int>(myRotAxis_Arrow4), -speedRear_Arrow4 * dt(),
              minValue_Arrow4, maxValue_Arrow4, Arrow4->transform());
}

void RearArron::start() {
  // Replaces whatever source the scene assigned. update writes the pitch through it unchecked, so
  // this object needs an AudioSource.
  audioF = object().getComponent<zep::AudioSource>();
  // Takes over the pose the scene gave the joint, so the first step continues from it. An angle
  // outside the joint's limits is pulled to the limit by that first step: 50 with a maximum of 45
  // and a step of 1 goes straight to 45.
  myRotation_Arrow1 = Arrow1->transform().localEulerAngles();
  myRotation_Arrow2 = Arrow2->transform().localEulerAngles();
  myRotation_Arrow3 = Arrow3->transform().localEulerAngles();
  myRotation_Arrow4 = Arrow4->transform().localEulerAngles();
}

// The checks are independent, so several parts can move in one frame. They all write the same
// pitch and the last write wins: a key released in a later row sets it to 1.0 even if an earlier
// row has just raised it, until that row raises it again in the next frame.
void RearArron::update() {
  const zep::Input& in = world().input();
  zep::Log& log = world().log();
  // Each row: a button (or key combination) moves its part and raises the pump's pitch;
  // otherwise releasing the row's keyboard key puts the pitch back. A held touch button
  // leaves the pitch raised after it is let go.
  auto moving = [&] { audioF->pitch = kMovingPitch; };
  // Tells the caller whether the key came up, for the rows that also log it; the other rows ignore
  // the result.
  auto released = [&](zep::Key key) {
    if (!in.keyUp(key)) return false;
    audioF->pitch = kRestingPitch;
    return true;
  };

  // Moves both sides at once. While the button is held, the release of KeyFOR_L is not looked at,
  // so it cannot lower the pitch during the movement.
  if (kepceR_4ayakasagi_trueorfalse->pressed) {
    RearliftdowenR();
    RearliftdowenL();
    moving();
    // Written in every frame the button is held, whereas the message in the other branch comes
    // only with the key's release.
    log.write("Bulunamadi");
  } else if (released(KeyFOR_L)) {
    log.write("mouse Sag Click");
  }
  // With this button and the one above held together, both steps run in the same frame and cancel
  // out for a part on the line between its two ends.
  if (kepceR_4ayakyukari_trueorfalse->pressed) {
    RearliftupR();
    RearliftupL();
    moving();
  } else {
    released(KeyBAK_R);
  }
  // A combination moves one side alone. Its step adds to that of a held button: at a speed of 2
  // and a frame of 0.02 s the left side slides 0.04, or 0.08 with the lowering button held too.
  if (combination(in, KeyAB_L, KeyBAK_L)) {
    RearliftdowenL();
    moving();
    log.write("Bulunamadi");
  } else if (released(KeyBAK_L)) {
    log.write("mouse Sol Click");
  }
  if (combination(in, KeyAB_R, KeyFOR_R)) {
    RearliftupR();
    moving();
  } else {
    released(KeyFOR_R);
  }
  // Only the direction key's release resets the pitch. Letting go of the enable key first stops
  // the slide, but the pitch stays raised until the direction key comes up.
  if (combination(in, KeyAB_Arrow, KeyFOR_Arrow)) {
    Arrow0up();
    moving();
  } else {
    released(KeyFOR_Arrow);
  }
  if (combination(in, KeyAB_Arrow, KeyBAK_Arrow)) {
    Arrow0dowen();
    moving();
  } else {
    released(KeyBAK_Arrow);
  }

  // The button rows: each joint's two buttons, then the key whose release resets the pitch.
  struct Row {
    // A reference to the component's own member, which is fine because the rows live only for this
    // call.
    const zep::Ref<ButtonTrueFalse>& button;
    void (RearArron::*step)();
    zep::Key key;
  };
  // Rows run from top to bottom, opposite directions of a joint next to each other. The keys here
  // move nothing; the button alone starts a step. For Arrow5, kepceR_2kisimkisaltma leads to
  // forwardPos_Arrow5 and kepceR_2kisimuzatma to rearPos_Arrow5, so swapping those two positions
  // swaps what the buttons do.
  const Row rows[] = {
      {kepceR_Soladonem_trueorfalse, &RearArron::Arrow1up, KeyFOR_Arrow1},
      {kepceR_Sagadonme_trueorfalse, &RearArron::Arrow1dowen, KeyBAK_Arrow1},
      {kepceR_Yukari_trueorfalse, &RearArron::Arrow2up, KeyFOR_Arrow2},
      {kepceR_Asagi_trueorfalse, &RearArron::Arrow2dowen, KeyBAK_Arrow2},
      {kepceR_2kisimyukari_trueorfalse, &RearArron::Arrow3up, KeyFOR_Arrow3},
      {kepceR_2kisimasagi_trueorfalse, &RearArron::Arrow3dowen, KeyBAK_Arrow3},
      {kepceR_AgziAcma_trueorfalse, &RearArron::Arrow4up, KeyFOR_Arrow4},
      {kepceR_AgziKapama_trueorfalse, &RearArron::Arrow4dowen, KeyBAK_Arrow4},
      {kepceR_2kisimkisaltma_trueorfalse, &RearArron::Arrow5up, KeyFOR_Arrow5},
      {kepceR_2kisimuzatma_trueorfalse, &RearArron::Arrow5dowen, KeyBAK_Arrow5},
  };
  for (const Row& row : rows) {
    // Each row reads its button in every frame, so all ten must be assigned in the scene.
    if (row.button->pressed) {
      (this->*row.step)();
      moving();
    } else {
      released(row.key);
    }
  }
}

// Runs whether or not anything moved in update, so the pairs also follow parts moved by other
// code. Aiming inside the step methods would leave a piston facing an old position whenever a
// later step moved its other half. A pair with an unassigned half is skipped, so a machine may
// leave some of them out.
void RearArron::lateUpdate() {
  aimPair(Piston1F, Piston2F);
  aimPair(Piston1G, Piston2G);
  aimPair(Piston1B, Piston2B);
  aimPair(Piston1C, Piston2C);
  aimPair(Piston1D, Piston2D);
  aimPair(Det1D, Det2D);
  aimPair(Det1C, Det2C);
}

}  // namespace game::excavator
