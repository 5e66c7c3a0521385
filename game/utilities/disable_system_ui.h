// DisableSystemUI: on Android, hides the status and navigation bars (sticky immersive
// full-screen). DisableNavUI, on the game thread, reads the running activity from the
// engine's player class, its window and the window's decor view, keeps them, and posts Run
// to the activity's UI thread; Run sets the view's system-UI visibility to 5894. On any
// other platform it does nothing. No lock: Run only reads the view kept before it was
// posted. The platform is reached through the App's device (there are no hidden globals).
#pragma once

#include "engine/device/android_bridge.h"

namespace zep {
class App;
}

namespace game::utilities {

class DisableSystemUI {
 public:
  static constexpr int SYSTEM_UI_FLAG_HIDE_NAVIGATION = 2;
  static constexpr int SYSTEM_UI_FLAG_FULLSCREEN = 4;
  static constexpr int SYSTEM_UI_FLAG_LAYOUT_STABLE = 256;
  static constexpr int SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION = 512;
  static constexpr int SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN = 1024;
  static constexpr int SYSTEM_UI_FLAG_IMMERSIVE = 2048;
  static constexpr int SYSTEM_UI_FLAG_IMMERSIVE_STICKY = 4096;

  static inline zep::AndroidObject activityInstance, windowInstance, viewInstance;

  static void DisableNavUI(zep::App& app);
  static void Run();

 private:
  static inline zep::AndroidBridge* bridge_ = nullptr;  // the bridge Run calls through
  // Registers the kept objects and the bridge for the per-App reset (the objects by id).
  static bool registerRunState();
  static inline const bool registered_ = registerRunState();
};

}  // namespace game::utilities
