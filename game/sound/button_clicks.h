// ButtonClicks: the click of every button the player touches, in any scene that holds one.
// A touch (or, on desktop, the left mouse button) that goes down on a screen button clicks
// at once; a button of the immediate-mode GUI clicks when it is pressed. A screen element
// counts as a button when something on its object acts on it: any behaviour but the pure
// layout ones (the results panel's box and stars), and not a picture that fills most of the
// screen (a menu's background). It also brings the player's sound settings in when the
// scene starts.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/system.h"
#include "engine/ui/ui_image.h"

namespace game::sound {

class ButtonClicks : public zep::Behaviour {
  ZEP_COMPONENT(ButtonClicks)
 public:
  zep::Ref<zep::AudioSource> clickSound;  // empty: the one on this object
  float volume = 0.7f;

  void awake() override;
  void update() override;

  // Whether the element is a button the player can press now (see above).
  static bool isButton(const zep::UiImage& image, int screenWidth, int screenHeight);

 private:
  bool pressedOnButton(glm::vec2 point);
  void click();
  std::vector<zep::UiImage*> images_;
};

// The GUI clicks already heard in this app run. It outlives the scenes, so a GUI button
// that opens another scene (restart, main menu) is still heard, from the next scene's
// ButtonClicks.
struct HeardClicks : zep::System {
  explicit HeardClicks(zep::World&) {}
  std::uint64_t count = 0;
};

}  // namespace game::sound
