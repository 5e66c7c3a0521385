// One run of the game: the core world (engine/core/world.h: objects, frame lists, clocks,
// log, input, systems, scenes) plus the services above it — the preference store and the
// immediate-mode GUI — and the frame that drives them all. The App provides itself to its
// world, so code above the core reaches it from any component with appOf. A new App is a new "app
// run": every game static registered with ZEP_STATIC is reset when it is constructed.
//
// One frame (App::frame), in this order:
//  1. input; 2. start pass; 3. fixed steps of 0.02 s of scaled time (fixedUpdate, physics,
//  contact callbacks); 4. update, due timers, routines whose wait is over; 5. animation;
//  6. lateUpdate; 7. render, then onGui once per queued GUI event and once to repaint;
//  8. routines waiting for the end of the frame; 9. deferred destroys, then a requested
//  scene load (the last request of the frame wins; components switched on during the
//  frame start first).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/platform_backend.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/gui.h"

namespace zep {

struct AppConfig {
  std::string prefsPath;       // empty: XDG_DATA_HOME/zepholt/prefs.sqlite (or ~/.local/share)
  bool inMemoryPrefs = false;  // tests: a store that never touches the disk
  Platform platform = Platform::Android;
  std::string locale = "C";  // number format: "C", "en_US", "de_DE", "tr_TR", …
  bool logToStderr = false;
  std::string contentDir;  // empty: the build's content folder
};

using SceneBuilder = std::function<void(App&)>;

class App : public World {
 public:
  explicit App(AppConfig config = {});
  ~App();

  // --- one frame ---
  void frame(const FrameInput& input);

  // A touch the game has acted on in this frame's update (an overlay it closed) is not also a
  // press for the GUI's controls: a control that came back under the finger when the overlay
  // closed must not take it.
  void takeTouchFromGui(const Touch& touch);

  // --- services above the core ---
  Gui& gui() { return gui_; }
  PrefStore& prefs() { return *prefs_; }
  const AppConfig& config() const { return config_; }
  // The platform backend the program chose at start-up (headless until one is set); the
  // Device's URLs and quit go to it. The App does not own it; it must outlive the App's
  // use of it.
  PlatformBackend& backend() { return *backend_; }
  void setBackend(PlatformBackend& backend) {
    backend_ = &backend;
    device_.attachBackend(backend);
  }

  // A scene built by code that is handed the App (tests, the game's own scenes).
  void registerScene(std::string name, SceneBuilder builder) {
    World::registerScene(std::move(name), [this, b = std::move(builder)](World&) { b(*this); });
  }

 private:
  void queueGuiEvents();
  void runGuiPasses();

  AppConfig config_;
  Gui gui_;
  std::unique_ptr<PrefStore> prefs_;
  std::vector<GuiEvent> guiEvents_;
  GuiEvent repaintEvent_;
  HeadlessBackend headless_;
  PlatformBackend* backend_ = &headless_;
};

// The App whose core `world` is; every world of a running game is an App's (it provides
// itself), so code above the core reaches the App from any object or component.
inline App& appOf(World& world) { return world.service<App>(); }
inline App& appOf(const SceneObject& object) { return appOf(object.world()); }
inline App& appOf(const Component& component) { return appOf(component.world()); }

}  // namespace zep
