// kontrol ("control"): the on-screen steering wheel driven by the primary pointer (the left
// mouse button, or the first touch), for desktop builds and tests. Same rules as
// kontrolmobile with a 400-degree limit and a 500 degrees-per-second return; it writes its
// angle into `koltext` every frame and logs it.
#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/texture.h"
#include "engine/math/rect.h"
#include "engine/ui/ui_text.h"

namespace game::driving {

class kontrol : public zep::Behaviour {
  ZEP_COMPONENT(kontrol)
 public:
  float maximumAngle = 400.0f;
  glm::vec2 deltaPivot{0, 0};
  float wheelFreeSpeed = 500.0f;
  zep::Texture wheelTexture;
  bool wheelBeingHeld = false;
  zep::Rect wheelPosition;      // GUI pixels (origin top-left), fixed at start
  glm::vec2 wheelCenter{0, 0};  // screen pixels (origin bottom-left)
  float wheelTempAngle = 0;
  float angle = 0;
  zep::Ref<zep::UiText> koltext;  // receives the angle as text

  float GetAngle() const { return angle; }

  void start() override;
  void update() override;
  void onGui(zep::Gui& gui) override;

 private:
  std::string text_;
};

}  // namespace game::driving
