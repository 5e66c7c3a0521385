/*
 * Hides the Android system bars in two steps: DisableNavUI looks up and keeps the objects on the
 * calling thread, then Run uses them on the UI thread, where Android expects view changes.
 */
#include "game/utilities/disable_system_ui.h"

#include "engine/app/app.h"

namespace game::utilities {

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
