#include "game/driving/mobile_car_controller.h"

#include <algorithm>
#include <limits>

#include "engine/app/app.h"
#include "engine/input/input.h"
#include "engine/physics/wheel_contact.h"

namespace game::driving {

void MobileCarController::TouchButton::describe(zep::FieldList<TouchButton>& f) {
  f.field("texture", &TouchButton::texture);
}

ZEP_REGISTER(MobileCarController, "MobileCarController") {
  zep::CarController::describeFields(f);
  f.field("throttleButton", &MobileCarController::throttleButton);
  f.field("brakeButton", &MobileCarController::brakeButton);
  f.field("handbrakeButton", &MobileCarController::handbrakeButton);
  f.field("gearUpButton", &MobileCarController::gearUpButton);
  f.field("gearDownButton", &MobileCarController::gearDownButton);
  f.field("volante", &MobileCarController::volante);
}

namespace {

// The button's picture, or nullptr when the record or its picture is absent.
zep::UiImage* pictureOf(const std::optional<MobileCarController::TouchButton>& button) {
  return button ? button->texture.tryGet() : nullptr;
}

bool hit(const std::optional<MobileCarController::TouchButton>& button, const zep::Touch& touch) {
  zep::UiImage* picture = pictureOf(button);
  // An absent record or picture counts as not hit, so an unassigned button needs no special case
  // in the touch loop.
  return picture && picture->hitTest(touch.position);
}

void setAlpha(zep::UiImage& picture, float alpha) {
  zep::Color c = picture.color();
  c.a = alpha;
  picture.setColor(c);
}

// A button that is hit shows the pressed look and reports it.
bool press(const std::optional<MobileCarController::TouchButton>& button, const zep::Touch& touch) {
  // A hit implies that both the record and its picture exist, which the dereferences in the next
  // line rely on.
  if (!hit(button, touch)) return false;
  setAlpha(*button->texture, MobileCarController::kPressedAlpha);
  return true;
}

// Touches the picture only when the button is not held; the pressed look was already set by
// press() in the same call.
void releaseLook(const std::optional<MobileCarController::TouchButton>& button, bool held) {
  zep::UiImage* picture = pictureOf(button);
  if (picture && !held) setAlpha(*picture, MobileCarController::kReleasedAlpha);
}

// Throttle, brake and handbrake read as released below the smallest positive float.
bool isHeld(float input) { return input >= std::numeric_limits<float>::denorm_min(); }

}  // namespace

void MobileCarController::GetInput(float& throttleInput, float& brakeInput, float& steerInput,
                                   float& handbrakeInput, float& clutchInput,
                                   bool& startEngineInput, int& targetGear) {
  clutchInput = 0;
  startEngineInput = false;

  // A text that is not a number leaves every other input as the last frame left it.
  const std::optional<float> angle = world().numberFormat().parseFloat(volante->text());
  if (!angle) return;
  steerInput = *angle / kSteerDivisor;

  throttleInput = 0;
  brakeInput = 0;
  handbrakeInput = 0;
  bool gearUpPressed = false;
  bool gearDownPressed = false;

  for (const zep::Touch& touch : world().input().touches()) {
    if (touch.phase != zep::TouchPhase::Ended) {
      if (press(throttleButton, touch)) throttleInput = 1;
      if (press(brakeButton, touch)) brakeInput = 1;
      if (press(handbrakeButton, touch)) handbrakeInput = 1;
    }
    if (touch.phase == zep::TouchPhase::Began) {
      if (press(gearUpButton, touch)) gearUpPressed = true;
      if (press(gearDownButton, touch)) gearDownPressed = true;
    }
  }

  // While a change goes through (or one asked for is still to come) a press builds on the
  // gear asked for, not the one engaged, so quick taps each count: the gearbox takes one
  // change at a time and would otherwise drop the taps that come during a change.
  const int gear = drivetrain->gear();
  const bool queued = drivetrain->isShifting() || (gearQueued_ && targetGear != gear);
  int next = queued ? targetGear : gear;
  if (gearUpPressed && !gearDownPressed) next += 1;
  if (gearDownPressed && !gearUpPressed) next -= 1;
  if (queued) next = std::clamp(next, 0, drivetrain->lastGear());
  gearQueued_ = next != gear;
  targetGear = next;

  releaseLook(throttleButton, isHeld(throttleInput));
  releaseLook(brakeButton, isHeld(brakeInput));
  releaseLook(handbrakeButton, isHeld(handbrakeInput));
  releaseLook(gearUpButton, gearUpPressed);
  releaseLook(gearDownButton, gearDownPressed);
}

}  // namespace game::driving
