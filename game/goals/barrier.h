// Barrier: a road barrier whose arm rises and lowers in a fixed rhythm for as long as the
// level run lasts. Each movement plays a clip on the arm's animation player ("BarrierUp" or
// "BarrierDown") and then waits its whole number of seconds before the next may start, so
// the clip lengths must fit inside timeUp and timeDown. Once the run has ended no movement
// starts and the arm is held wherever its clip had got to.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

namespace zep {
class AnimationPlayer;
}

namespace game::goals {

class Barrier : public zep::Behaviour {
  ZEP_COMPONENT(Barrier)
 public:
  zep::Ref<zep::SceneObject> barrierTube;  // the arm, with the two clips on its player
  int timeUp = 5;                          // seconds a raise lasts
  int timeDown = 5;                        // seconds a lowering lasts
  bool waiting = false;                    // a movement routine is running
  std::string barrierState = "down";       // where the last started movement leads

  // The raising and lowering routines, made but not started; the caller starts them.
  zep::Routine BarrierUp();
  zep::Routine BarrierDown();

  void update() override;

 private:
  zep::AnimationPlayer& tubePlayer();
};

}  // namespace game::goals
