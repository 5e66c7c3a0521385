// TiltSwitch: steering by tilting, chosen on the pause screen, where the device can steer by
// tilting (its program says so; elsewhere nothing shows and the wheel is turned by touch
// alone). One button beside the sound switch, in its look, steps through the ways to steer:
// "Steer: Wheel", the on-screen wheel turned by a finger (the default), then the wheel
// turned by the device's tilt, "Tilt: Gentle", "Tilt: Medium" and "Tilt: Sharp" (the device
// tipped 45, 30 or 15 degrees turns it all the way), then the wheel again. The choice is
// kept in the preference store, "tiltsteering" (1: tilt) and "tiltsensitivity" (those
// degrees), and handed to the device when the level starts, so it holds from the first
// frame of every run. The device hears too when the level is being driven (not paused, not
// ended): only then does the tilt turn the wheel.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "game/levelflow/pausemenu.h"
#include "game/menus/menu_look.h"

namespace zep {
class App;
}
namespace game::driving {
class kontrolmobile;
}

namespace game::levelflow {

inline constexpr const char* kTiltKey = "tiltsteering";
inline constexpr const char* kTiltDegreesKey = "tiltsensitivity";

class TiltSwitch : public zep::Behaviour {
  ZEP_COMPONENT(TiltSwitch)
 public:
  zep::Ref<pausemenu> pauseMenu;

  // The tilt that turns the wheel fully, gentle to sharp, and their names.
  static constexpr int kDegrees[] = {45, 30, 15};
  static constexpr std::string_view kNames[] = {"Tilt: Gentle", "Tilt: Medium", "Tilt: Sharp"};

  // The stored choice, handed to the device: tilt steering on or off and its degrees (30
  // when none is stored; a stored one outside 5 to 90 is taken as the nearer end).
  static void applyStored(zep::App& app);
  // Which of kDegrees is nearest to a tilt for a full turn.
  static int nearestStep(float degrees);

  void start() override;
  void update() override;
  void onDisable() override;
  void onDestroy() override;
  void onGui(zep::Gui& gui) override;

 private:
  menus::MenuLook look_;
  zep::GuiStyle style_;
  std::vector<driving::kontrolmobile*> wheels_;
};

}  // namespace game::levelflow
