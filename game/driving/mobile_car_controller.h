// MobileCarController: the truck's driver on a touch screen. Once per frame the vehicle
// package asks it for the inputs: five on-screen buttons (throttle, brake, handbrake, gear
// up, gear down) give throttle, brake, handbrake and the target gear, and the on-screen
// steering wheel's angle, read back from the text element it writes, gives the steering
// (degrees ÷ -500, so a wheel turned counter-clockwise steers left).
//
// Throttle, brake and handbrake count every touch on their button that has not ended; the
// gear buttons count only a touch in its first frame, so holding one shifts once. A held
// button's picture gets alpha 0.37, a released one 0.47. Every frame's inputs are rebuilt
// from that frame's touches; when the angle text is missing or not a number the whole step
// is skipped and the vehicle keeps the previous frame's inputs.
#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/vehicle/car_controller.h"

namespace game::driving {

class MobileCarController : public zep::CarController {
  ZEP_COMPONENT(MobileCarController)
 public:
  // One on-screen button.
  struct TouchButton {
    // Hit-tested against the touches; its colour's alpha shows whether it is held.
    zep::Ref<zep::UiImage> texture;
    static void describe(zep::FieldList<TouchButton>& f);
  };

  static constexpr float kPressedAlpha = 0.37f;
  static constexpr float kReleasedAlpha = 0.47f;
  static constexpr float kSteerDivisor = -500.0f;  // wheel degrees per full steer, left < 0

  // A button left absent (or with no picture) gives nothing; its input stays 0.
  std::optional<TouchButton> throttleButton;
  std::optional<TouchButton> brakeButton;
  std::optional<TouchButton> handbrakeButton;
  std::optional<TouchButton> gearUpButton;
  std::optional<TouchButton> gearDownButton;
  zep::Ref<zep::UiText> volante;  // "steering wheel": its angle in degrees, as text

  void GetInput(float& throttleInput, float& brakeInput, float& steerInput, float& handbrakeInput,
                float& clutchInput, bool& startEngineInput, int& targetGear) override;

 private:
  bool gearQueued_ = false;  // a gear was asked for that the gearbox has not reached yet
};

}  // namespace game::driving
