// Two components share the name yazicozunurluk ("yazı çözünürlük": text resolution), so each
// lives in a namespace of its own:
//  - text_scale::yazicozunurluk scales the screen-space text on its own object when it
//    starts: font size W / 800 × 22 (truncated); a text named "ResultLabel" is also moved
//    to the screen fraction (0.5, (H / 1.37) / H), horizontally centred at about 0.73 of
//    the height, depth 0.
//  - label::yazicozunurluk stores the screen size when it starts and draws the label
//    "Hello World!" 10 pixels in from the bottom-right corner with it, not refreshed later.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/component.h"

namespace game::menus {

namespace text_scale {
class yazicozunurluk : public zep::Behaviour {
  ZEP_COMPONENT(yazicozunurluk)
 public:
  void start() override;
};
}  // namespace text_scale

namespace label {
class yazicozunurluk : public zep::Behaviour {
  ZEP_COMPONENT(yazicozunurluk)
 public:
  glm::vec2 screenResolution{0, 0};  // screen width and height in pixels, at start
  void start() override;
  void onGui(zep::Gui& gui) override;
};
}  // namespace label

}  // namespace game::menus
