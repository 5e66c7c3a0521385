// HudLayout: lays a level's HUD out from the screen size so that on every phone shape,
// portrait included, nothing it shows lies over a touch control or over another HUD text,
// and all of it is on the screen. It sizes the clock, the task line and the description
// line under it, and the scene's cargo counter ("CargoCount") between the pause and camera
// buttons, and places the dashboard's on-screen gauges (the DashBoard fields the gauges
// leave to the designer: positions, docking, dimension, label font sizes) in free room
// round the controls, as near the top centre as there is room. It runs again whenever the
// screen size, the shown controls or the texts change, and otherwise costs a comparison a
// frame. Sizes are from the shorter screen side: u = min(W, H) / 720.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/rect.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/driving/dash_board.h"
#include "game/driving/kontrolmobile.h"

namespace game::driving {

class HudLayout : public zep::Behaviour {
  ZEP_COMPONENT(HudLayout)
 public:
  zep::Ref<zep::UiText> timer, task, description;
  zep::Ref<zep::UiImage> pauseButton, cameraButton;
  zep::Ref<zep::UiImage> topViewButton;  // may be absent

  // Lays everything out now for a W × H screen (GUI pixels); what tests call too.
  void layOut(int W, int H);
  // What the last layout placed, GUI pixels: every HUD text and gauge, and whether the
  // gauges found room (they are hidden when they did not).
  const std::vector<zep::Rect>& placed() const { return placed_; }
  // Everything the last layout kept clear: the shown controls, the wheel, the countdown,
  // the HUD texts and the gauges (GUI pixels), for HUD parts placed as the game goes.
  const std::vector<zep::Rect>& occupied() const { return occupied_; }

  void start() override;
  void lateUpdate() override;

 private:
  struct Signature {
    int W = 0, H = 0, shown = 0;
    size_t taskLength = 0, descriptionLength = 0;
    zep::Rect wheels;
    bool operator==(const Signature&) const = default;
  };
  Signature signature() const;
  std::vector<zep::Rect> controlRects(int W, int H) const;
  void placeTopViewButton(int W, int H, std::vector<zep::Rect>& taken);
  void placeTexts(int W, int H, std::vector<zep::Rect>& taken);
  bool placeGauges(int W, int H, float scale, std::vector<zep::Rect>& taken);

  zep::Ref<DashBoard> dashboard_;  // the truck's, found when the layout starts
  std::vector<zep::Ref<kontrolmobile>> wheels_;
  zep::Ref<zep::UiText> cargoCounter_;
  zep::Ref<zep::SceneObject> results_;    // the results panel, never in the way of driving
  zep::Ref<zep::SceneObject> countdown_;  // the parking countdown in the screen's centre
  Signature last_;
  std::vector<zep::Rect> placed_;
  std::vector<zep::Rect> occupied_;
};

}  // namespace game::driving
