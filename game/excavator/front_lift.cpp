/*
 * Slides two legs between stored end positions while a button is held. Each of the four small
 * methods moves one leg one frame's distance towards one end, and update calls them in left and
 * right pairs so both legs move in the same frame. With neither button pressed nothing is written,
 * so the legs stay where they are.
 */
#include "game/excavator/front_lift.h"

#include "engine/app/app.h"
#include "engine/core/scene_object.h"
#include "game/excavator/hydraulic_pitch.h"
#include "game/excavator/mechanisms.h"

namespace game::excavator {

ZEP_REGISTER(FrontLift, "FrontLift") {
  f.field("kepceF_4ayakyukari_trueorfalse", &FrontLift::kepceF_4ayakyukari_trueorfalse);
  f.field("kepceF_4ayakasagi_trueorfalse", &FrontLift::kepceF_4ayakasagi_trueorfalse);
  f.field("targetA_L", &FrontLift::targetA_L);
  f.field("targetB_R", &FrontLift::targetB_R);
  f.field("speed", &FrontLift::speed);
  f.field("forwardPos_L", &FrontLift::forwardPos_L);
  f.field("rearPos_L", &FrontLift::rearPos_L);
  f.field("forwardPos_R", &FrontLift::forwardPos_R);
  f.field("rearPos_R", &FrontLift::rearPos_R);
  f.field("soundG", &FrontLift::soundG);
}

// The step is a distance: speed 0.5 over 0.02 s is 0.01 units. Each leg has its own ends, as the
// two sit at different places.
void FrontLift::FrontliftupL() {
  slideTowards(targetA_L->transform(), forwardPos_L, speed * world().time().deltaTime());
}
void FrontLift::FrontliftdowenL() {
  slideTowards(targetA_L->transform(), rearPos_L, speed * world().time().deltaTime());
}
void FrontLift::FrontliftupR() {
  slideTowards(targetB_R->transform(), forwardPos_R, speed * world().time().deltaTime());
}
void FrontLift::FrontliftdowenR() {
  slideTowards(targetB_R->transform(), rearPos_R, speed * world().time().deltaTime());
}

// Both button references are read here and must be set.
void FrontLift::update() {
  if (kepceF_4ayakyukari_trueorfalse->pressed) {
    FrontliftupL();
    FrontliftupR();
    soundG->audioF->pitch = kMovingPitch;
  } else if (kepceF_4ayakasagi_trueorfalse->pressed) {
    FrontliftdowenL();
    FrontliftdowenR();
    soundG->audioF->pitch = kMovingPitch;
  }
}

}  // namespace game::excavator
