// ParkingManager: the parking bay of a parking level. Six flags, driven by the bay's trigger
// volumes, say whether the four corners each hold part of the vehicle and whether its front
// and back markers are in their volumes. While all six hold, the marking is green and a
// countdown 3, 2, 1, 0 runs; after 4 uninterrupted seconds of game time the challenge is
// complete and the `parkedildi` object is switched on (it wins the run). Any flag dropping
// before that resets the count and turns the marking white again. Completion happens once;
// the manager then does nothing more.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui_text.h"

namespace game::goals {

class ParkingManager : public zep::Behaviour {
  ZEP_COMPONENT(ParkingManager)
 public:
  zep::Ref<zep::SceneObject> parkedildi;     // inactive; switched on at completion
  bool t1 = false;                           // corner 2 holds part of the vehicle
  bool t2 = false;                           // corner 3
  bool t3 = false;                           // corner 4
  bool t0 = false;                           // corner 1
  bool tFront = false;                       // the front volume holds the front marker
  bool tBack = false;                        // the back volume holds the back marker
  zep::Ref<zep::SceneObject> TimerCountMen;  // the countdown panel
  bool isFinish = false;                     // all six flags hold
  bool FinisheD = false;                     // complete: the manager stops working
  bool Score = false;                        // the completion has been carried out
  bool canLoadinnn = true;                   // show the countdown panel and text while parked
  float endTime = 0;                         // game time at which the countdown reaches 0
  zep::Ref<zep::UiText> CountDownText;
  zep::Ref<zep::MeshRenderer> ParkRenderer;  // the bay's marking

  // The corner flag a corner volume numbered tNum (1 to 4) drives; nullptr for any other.
  bool* cornerFlag(int tNum);

  void start() override;
  void update() override;
  void onDisable() override;

 private:
  zep::Routine finishCheck();
  void parked();
  void notParked();
  zep::RoutineId finishCheck_ = 0;
  bool finishPending_ = false;
};

}  // namespace game::goals
