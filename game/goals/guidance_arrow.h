// GuidanceArrow: shows where to go. While the level runs and its current target is off the
// screen, an arrow near the screen's edge points at it, with the distance from the truck
// in metres under it; when the target is on the screen the arrow goes. The target is the
// trailer while the level asks for one that is not yet coupled, else the parking bay, the
// delivery zone or the goal ("WinPoint"), whichever the scene has, in that order. The
// arrow keeps clear of the controls and the HUD as the level's HudLayout placed them.
#pragma once

#include <array>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/texture.h"
#include "game/driving/hud_layout.h"
#include "game/driving/trailer_hitch.h"

namespace game::goals {

class GuidanceArrow : public zep::Behaviour {
  ZEP_COMPONENT(GuidanceArrow)
 public:
  zep::Ref<driving::HudLayout> layout;  // what to keep clear of

  static constexpr float kSize = 64;  // arrow picture, GUI pixels at u = 1

  // What the last GUI pass showed: whether the arrow was up, where (GUI pixels), the way it
  // pointed (degrees, clockwise from the screen's right) and the distance text.
  bool shown = false;
  zep::Rect arrowRect;
  float angle = 0;
  const char* distanceText() const { return distance_.data(); }

  // The world point the arrow leads to now, if any.
  const zep::SceneObject* target() const;

  void start() override;
  void onGui(zep::Gui& gui) override;

 private:
  bool place(int W, int H, glm::vec2 toward, float size);
  zep::Ref<zep::SceneObject> truck_, trailer_, goal_;
  zep::Ref<driving::TrailerHitch> hitch_;
  zep::Texture picture_;
  std::array<char, 16> distance_{};
};

}  // namespace game::goals
