#include "game/driving/kontrol.h"

#include "engine/app/app.h"
#include "game/driving/steering_wheel_rules.h"

namespace game::driving {

ZEP_REGISTER(kontrol, "kontrol") {
  f.field("maximumAngle", &kontrol::maximumAngle);
  f.field("deltaPivot", &kontrol::deltaPivot);
  f.field("wheelFreeSpeed", &kontrol::wheelFreeSpeed);
  f.field("wheelTexture", &kontrol::wheelTexture);
  f.field("wheelBeingHeld", &kontrol::wheelBeingHeld);
  f.field("wheelPosition", &kontrol::wheelPosition);
  f.field("wheelCenter", &kontrol::wheelCenter);
  f.field("wheelTempAngle", &kontrol::wheelTempAngle);
  f.field("angle", &kontrol::angle);
  f.field("koltext", &kontrol::koltext);
}

namespace {

// The primary pointer: the first touch when a finger is down (touch screens), otherwise the
// mouse and its left button.
struct Pointer {
  glm::vec2 position{0, 0};
  bool down = false;  // went down this frame
  bool up = false;    // went up this frame
  bool held = false;  // down now, or going up in this frame
};

Pointer primaryPointer(const zep::Input& input) {
  Pointer p;
  if (input.touchCount() > 0) {
    const zep::Touch& t = input.touch(0);
    p.position = t.position;
    p.down = t.phase == zep::TouchPhase::Began;
    p.up = t.phase == zep::TouchPhase::Ended || t.phase == zep::TouchPhase::Cancelled;
    p.held = true;
    return p;
  }
  p.position = input.mousePosition();
  p.down = input.mouseButtonDown(0);
  p.up = input.mouseButtonUp(0);
  p.held = input.mouseButton(0) || p.up;
  return p;
}

}  // namespace

void kontrol::start() {
  text_.reserve(32);
  wheelFreeSpeed = 500.0f;
  wheelBeingHeld = false;
  const float w = static_cast<float>(world().input().screenWidth());
  const float h = static_cast<float>(world().input().screenHeight());
  wheelPosition = wheel::square(h, wheel::side(h * 0.5f, w));
  wheelCenter = wheel::centre(wheelPosition, h);
  angle = 0;
}

void kontrol::update() {
  wheel::writeAngle(zep::appOf(*this), *koltext, text_, angle);
  world().log().write("---------   :   " + text_);
  const zep::Input& input = world().input();
  const Pointer pointer = primaryPointer(input);

  if (wheelBeingHeld) {
    // A release that happened while the wheel was switched off is never seen as an edge:
    // a pointer that is simply not down any more lets go without turning the wheel.
    if (!pointer.held) {
      wheelBeingHeld = false;
      return;
    }
    wheel::follow(angle, wheelTempAngle, pointer.position, wheelCenter, maximumAngle);
    if (pointer.up) wheelBeingHeld = false;
    return;
  }

  const float h = static_cast<float>(input.screenHeight());
  if (pointer.down && wheelPosition.contains({pointer.position.x, h - pointer.position.y})) {
    wheelBeingHeld = true;
    wheelTempAngle = wheel::bearing(pointer.position, wheelCenter);
  }
  wheel::springBack(angle, wheelFreeSpeed, world().time().deltaTime());
}

void kontrol::onGui(zep::Gui& gui) {
  wheel::draw(gui, wheelPosition, deltaPivot, wheelTexture, angle);
}

}  // namespace game::driving
