#include "game/levelflow/tilt_switch.h"

#include <algorithm>
#include <cmath>

#include "engine/app/app.h"
#include "engine/device/device.h"
#include "game/driving/kontrolmobile.h"
#include "game/levelflow/level_manager.h"

namespace game::levelflow {

ZEP_REGISTER(TiltSwitch, "TiltSwitch") { f.field("pauseMenu", &TiltSwitch::pauseMenu); }

void TiltSwitch::applyStored(zep::App& app) {
  zep::TiltSteering& tilt = app.device().tiltSteering();
  tilt.chosen = app.prefs().getInt(kTiltKey, 0) == 1;
  const int degrees = app.prefs().getInt(kTiltDegreesKey, 0);
  tilt.fullTurnDegrees = degrees <= 0 ? 30.0f : static_cast<float>(std::clamp(degrees, 5, 90));
}

int TiltSwitch::nearestStep(float degrees) {
  int best = 0;
  for (int i = 1; i < static_cast<int>(std::size(kDegrees)); ++i)
    if (std::abs(degrees - static_cast<float>(kDegrees[i])) <
        std::abs(degrees - static_cast<float>(kDegrees[best])))
      best = i;
  return best;
}

void TiltSwitch::start() {
  look_.load(zep::appOf(*this).textures());
  applyStored(zep::appOf(*this));
}

void TiltSwitch::update() {
  zep::TiltSteering& tilt = world().device().tiltSteering();
  const bool driving = !pauseMenu->pausemi && !LevelManager::gameEnded;
  // The tilt turns the wheel as a finger that took hold of it turns it: letting go for the
  // pause screen, where the held clock keeps the wheel from springing back, it leaves the
  // wheel straight, so that taking hold again on resuming turns it to the tilt's angle and
  // not past it.
  if (tilt.driving && !driving && tilt.chosen && tilt.available) {
    wheels_.clear();
    for (const auto& root : world().roots()) root->getComponentsInChildren(wheels_);
    for (driving::kontrolmobile* wheel : wheels_) wheel->angle = 0;
  }
  tilt.driving = driving;
}

void TiltSwitch::onDisable() { world().device().tiltSteering().driving = false; }
void TiltSwitch::onDestroy() { world().device().tiltSteering().driving = false; }

void TiltSwitch::onGui(zep::Gui& gui) {
  zep::App& app = zep::appOf(*this);
  zep::TiltSteering& tilt = app.device().tiltSteering();
  if (!pauseMenu->pausemi || !tilt.available) return;
  const int w = gui.screenWidth(), h = gui.screenHeight();
  const std::span<const zep::Rect> places = pauseMenu->settingPlaces(w, h);
  // After the sound switch; the device may have told its tilt only after the screen was
  // laid out.
  if (places.size() < 2) {
    pauseMenu->settingsChanged();
    return;
  }
  const int step = nearestStep(tilt.fullTurnDegrees);
  // The largest size at which the longest text fits, at most the sound switch's.
  const int most = static_cast<int>(static_cast<float>(w) / 800.0f * 25.0f);
  const int size = menus::MenuLook::fitted(12, places[1].width * 0.85f, places[1].height, most);
  look_.button(style_, size, w, h);
  gui.setDepth(kPauseScreenDepth);
  if (!gui.button(places[1], tilt.chosen ? kNames[step] : "Steer: Wheel", style_)) return;
  // The wheel, then each tilt from the gentlest, then the wheel again.
  const int steps = static_cast<int>(std::size(kDegrees));
  const int next = tilt.chosen ? step + 1 : 0;
  tilt.chosen = next < steps;
  app.prefs().setInt(kTiltKey, tilt.chosen ? 1 : 0);
  if (tilt.chosen) {
    tilt.fullTurnDegrees = static_cast<float>(kDegrees[next]);
    app.prefs().setInt(kTiltDegreesKey, kDegrees[next]);
  }
}

}  // namespace game::levelflow
