// TopDownView: the view for parking, on a screen-space button beside the level's camera
// button. Each touch that begins on the button switches between the camera button's views
// and a camera high above the truck looking straight down, the truck's heading up the
// screen, high enough that the truck and a trailer near it both fit on the screen with room
// round them. While the top view is up the camera button's two cameras are not drawn and the
// truck's body is shown (the front view hides it); a tap on the camera button leaves the top
// view for the view that button then chose, so its own two views work as before. Hiding the
// button (the run has ended) leaves the top view too.
#pragma once

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_image.h"
#include "game/cameras/camerakontrolondis.h"

namespace game::cameras {

class TopDownView : public zep::Behaviour {
  ZEP_COMPONENT(TopDownView)
 public:
  zep::Ref<camerakontrolondis> cameraButton;  // whose views this one stands in for
  zep::Ref<zep::SceneObject> view;            // the top-down camera; inactive until used
  float minHeight = 26;                       // metres above the truck, at the least
  float margin = 9;                           // metres of ground kept round the rig on every side
  float turnTime = 0.35f;                     // seconds the heading takes to follow the truck's
  float trailerReach = 30;  // metres: a trailer nearer than this is kept in the view too
  bool on = false;          // the top view is up

  void toggle();

  void start() override;
  void update() override;
  void lateUpdate() override;
  void onDisable() override;

 private:
  void enter();
  void leave();
  void place(bool snap);
  void showMainCameras(bool shown);

  zep::Ref<zep::UiImage> element_;
  zep::Ref<zep::SceneObject> truck_, trailer_;
  int cameraState_ = 0;  // the camera button's view when the top view came up
  float yaw_ = 0, yawVelocity_ = 0, height_ = 0;
};

}  // namespace game::cameras
