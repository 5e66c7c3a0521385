// kontrolmobile ("mobile control"): the on-screen steering wheel for touch screens, drawn
// in the bottom-left corner. A finger that begins on the wheel holds it and turns it like a
// real wheel (up to ±maximumAngle degrees, positive counter-clockwise); released, it springs
// back to 0 at wheelFreeSpeed degrees per second. Every frame it writes its angle as text
// into `kol`, which the driving input reads and divides by -500.
#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/texture.h"
#include "engine/math/rect.h"
#include "engine/ui/ui_text.h"

namespace game::driving {

class kontrolmobile : public zep::Behaviour {
  ZEP_COMPONENT(kontrolmobile)
 public:
  float maximumAngle = 500.0f;
  glm::vec2 deltaPivot{0, 0};  // rotation pivot offset from the square's centre, GUI pixels
  float wheelFreeSpeed = 550.0f;
  zep::Texture wheelTexture;
  bool wheelBeingHeld = false;
  zep::Rect wheelPosition;      // GUI pixels (origin top-left), fixed at start
  glm::vec2 wheelCenter{0, 0};  // screen pixels (origin bottom-left)
  float wheelTempAngle = 0;     // bearing of the holding finger in the previous frame
  int touchId = -1;
  float angle = 0;
  zep::Ref<zep::UiText> kol;  // "arm": receives the angle as text

  float GetAngle() const { return angle; }

  void start() override;
  void update() override;
  void onGui(zep::Gui& gui) override;

 private:
  std::string text_;  // the angle text, kept so that writing it allocates nothing
};

}  // namespace game::driving
