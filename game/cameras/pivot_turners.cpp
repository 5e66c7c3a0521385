/*
 * Turns objects about their own axes by a rate times the frame time, so the turn per second does
 * not depend on the frame rate. Keys, outside calls and an on-screen button all go through
 * turnAboutOwnVertical with the shared kTurnRate, while Rotate applies its own vector rate
 * directly. The button finds its image in start, which must run before update uses it.
 */
#include "game/cameras/pivot_turners.h"

#include "engine/app/app.h"

namespace game::cameras {

ZEP_REGISTER(RotateCameramy, "RotateCameramy") {}
ZEP_REGISTER(Rotate, "Rotate") { f.field("speed", &Rotate::speed); }
ZEP_REGISTER(CameraDondurme, "CameraDondurme") {
  f.field("cameraTarget", &CameraDondurme::cameraTarget);
}
ZEP_REGISTER(CameraKontrolDondurme, "CameraKontrolDondurme") {
  f.field("cameraTarget", &CameraKontrolDondurme::cameraTarget);
  f.field("direction", &CameraKontrolDondurme::direction);
}

namespace {
constexpr float kTurnRate = 90;  // degrees per second
constexpr float kReleasedAlpha = 0.38f, kPressedAlpha = 0.8f;

void turnAboutOwnVertical(zep::Transform& t, float degrees) {
  t.rotate({0, degrees, 0}, zep::Space::Self);
}

void setAlpha(zep::UiImage& element, float alpha) {
  zep::Color c = element.color();
  c.a = alpha;
  element.setColor(c);
}
}  // namespace

void RotateCameramy::update() {
  const zep::Input& in = world().input();
  const float dt = world().time().deltaTime();
  // The keys are tested separately, so holding both applies +step and -step, which cancel out.
  if (in.key(zep::Key::Q)) turnAboutOwnVertical(transform(), kTurnRate * dt);
  if (in.key(zep::Key::E)) turnAboutOwnVertical(transform(), -kTurnRate * dt);
}

// The random value stands in for a time in seconds: 0.5 with a speed of 90 about y starts the
// object 45 degrees round.
void Rotate::start() { transform().rotate(speed * world().random().value(), zep::Space::Self); }

void Rotate::update() { transform().rotate(speed * world().time().deltaTime(), zep::Space::Self); }

void CameraDondurme::camera_Sag() {
  turnAboutOwnVertical(cameraTarget->transform(), kTurnRate * world().time().deltaTime());
}

void CameraDondurme::camera_Sol() {
  turnAboutOwnVertical(cameraTarget->transform(), -kTurnRate * world().time().deltaTime());
}

void CameraKontrolDondurme::start() { element_.reset(object().getComponent<zep::UiImage>()); }

void CameraKontrolDondurme::press(zep::UiImage& element) {
  setAlpha(element, kPressedAlpha);
  const float step = kTurnRate * world().time().deltaTime();
  // izquierda gets the positive step, the same sign as camera_Sag, and derecha the negative one.
  turnAboutOwnVertical(cameraTarget->transform(),
                       direction == Directions::izquierda ? step : -step);
}

void CameraKontrolDondurme::update() {
  zep::UiImage& element = *element_;
  // The released look is set first and press overrides it in the same update, so no release event
  // is tracked.
  setAlpha(element, kReleasedAlpha);
  const zep::Input& in = world().input();
  if (world().device().isMobile()) {
    // Every finger held on the button adds a step; one lifting this frame no longer does,
    // as with the driving buttons.
    for (const zep::Touch& touch : in.touches())
      if (touch.phase != zep::TouchPhase::Ended && touch.phase != zep::TouchPhase::Cancelled &&
          element.hitTest(touch.position))
        press(element);
  } else if (in.mouseButton(0) && element.hitTest(in.mousePosition())) {
    press(element);
  }
}

}  // namespace game::cameras
