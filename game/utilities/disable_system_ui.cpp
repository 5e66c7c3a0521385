#include "game/utilities/disable_system_ui.h"

#include "engine/app/app.h"
#include "engine/core/fields.h"

namespace game::utilities {

bool DisableSystemUI::registerRunState() {
  // An object is its id: the report shows the number, the reset puts back 0 (none).
  auto id = [](zep::AndroidObject& o) { return reinterpret_cast<int*>(&o.id); };
  zep::StaticRegistry::add("DisableSystemUI.activityInstance", id(activityInstance));
  zep::StaticRegistry::add("DisableSystemUI.windowInstance", id(windowInstance));
  zep::StaticRegistry::add("DisableSystemUI.viewInstance", id(viewInstance));
  // The bridge belongs to the App that set it: a later App must not call through it.
  return zep::StaticRegistry::addUnreported("DisableSystemUI.bridge_", &bridge_);
}

void DisableSystemUI::DisableNavUI(zep::App& app) {
  if (app.device().platform() != zep::Platform::Android) return;
  zep::AndroidBridge& bridge = app.device().androidBridge();
  bridge_ = &bridge;
  activityInstance = bridge.staticField(zep::kAndroidPlayerClass, "currentActivity");
  windowInstance = bridge.callObject(activityInstance, "getWindow");
  viewInstance = bridge.callObject(windowInstance, "getDecorView");
  // Posted last, because Run takes no arguments and reads bridge_ and viewInstance from the static
  // fields filled above.
  bridge.runOnUiThread(activityInstance, &DisableSystemUI::Run);
}

void DisableSystemUI::Run() {
  bridge_->callVoid(viewInstance, "setSystemUiVisibility",
                    SYSTEM_UI_FLAG_LAYOUT_STABLE | SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION |
                        SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN | SYSTEM_UI_FLAG_HIDE_NAVIGATION |
                        SYSTEM_UI_FLAG_FULLSCREEN | SYSTEM_UI_FLAG_IMMERSIVE_STICKY);
}

}  // namespace game::utilities
