/*
 * Turns touches into a steering angle that persists between frames, leaving the geometry and
 * arithmetic to the shared wheel functions. start() fixes the square and centre that update() and
 * onGui() then use. update() is either held, following the finger in touchId, or free, easing the
 * angle back and watching for a new touch.
 */
#include "game/driving/kontrolmobile.h"

#include "engine/app/app.h"
#include "game/driving/steering_wheel_rules.h"

namespace game::driving {

ZEP_REGISTER(kontrolmobile, "kontrolmobile") {
  f.field("maximumAngle", &kontrolmobile::maximumAngle);
  f.field("deltaPivot", &kontrolmobile::deltaPivot);
  f.field("wheelFreeSpeed", &kontrolmobile::wheelFreeSpeed);
  f.field("wheelTexture", &kontrolmobile::wheelTexture);
  f.field("wheelBeingHeld", &kontrolmobile::wheelBeingHeld);
  f.field("wheelPosition", &kontrolmobile::wheelPosition);
  f.field("wheelCenter", &kontrolmobile::wheelCenter);
  f.field("wheelTempAngle", &kontrolmobile::wheelTempAngle);
  f.field("touchId", &kontrolmobile::touchId);
  f.field("angle", &kontrolmobile::angle);
  f.field("kol", &kontrolmobile::kol);
}

void kontrolmobile::start() {
  text_.reserve(32);
  // Overrides any value the registered field was given before start.
  wheelFreeSpeed = 550.0f;
  wheelBeingHeld = false;
  const float w = static_cast<float>(world().input().screenWidth());
  const float h = static_cast<float>(world().input().screenHeight());
  // On a 1280 × 720 screen the side is min(400, 550.4) = 400, giving the square (8, 312, 400, 400)
  // and the centre (208, 208).
  wheelPosition = wheel::square(h, wheel::side(h / 1.7999999523162842f, w));
  wheelCenter = wheel::centre(wheelPosition, h);
  angle = 0;
}

void kontrolmobile::update() {
  // Written before the touches are read, so the text shows the angle the previous update left.
  wheel::writeAngle(zep::appOf(*this), *kol, text_, angle);
  const zep::Input& input = world().input();

  if (wheelBeingHeld) {
    glm::vec2 p(0, 0);
    bool found = false;
    for (const zep::Touch& t : input.touches()) {
      if (t.fingerId != touchId) continue;
      found = true;
      p = t.position;
      // The final movement still turns the wheel below; springing back begins next frame.
      if (t.phase == zep::TouchPhase::Ended || t.phase == zep::TouchPhase::Cancelled)
        wheelBeingHeld = false;
    }
    // A holding finger can vanish without an ended frame of its own (the wheel was
    // switched off while the finger lifted): let go instead of turning toward the
    // bottom-left corner, and stay free for the next finger.
    if (!found) {
      wheelBeingHeld = false;
      return;
    }
    wheel::follow(angle, wheelTempAngle, p, wheelCenter, maximumAngle);
    return;
  }

  for (const zep::Touch& t : input.touches()) {
    if (t.phase != zep::TouchPhase::Began) continue;
    if (wheelPosition.contains(input.toGui(t.position))) {
      wheelBeingHeld = true;
      // Starting from the finger's own bearing keeps the wheel from jumping when grabbed.
      wheelTempAngle = wheel::bearing(t.position, wheelCenter);
      touchId = t.fingerId;
    }
  }
  wheel::springBack(angle, wheelFreeSpeed, world().time().deltaTime());
}

void kontrolmobile::onGui(zep::Gui& gui) {
  wheel::draw(gui, wheelPosition, deltaPivot, wheelTexture, angle);
}

}  // namespace game::driving
