// One run of the game: time, input, the current scene, preferences, services and log.
// Components reach it through their object. A new App is a new "app run": every game
// static registered with ZEP_STATIC is reset when it is constructed.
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
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene_object.h"
#include "engine/core/system.h"
#include "engine/core/texture.h"
#include "engine/core/time.h"
#include "engine/core/timers.h"
#include "engine/device/device.h"
#include "engine/device/number_format.h"
#include "engine/input/input.h"
#include "engine/math/random.h"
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

class App {
 public:
  explicit App(AppConfig config = {});
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // --- one frame ---
  void frame(const FrameInput& input);

  // --- services ---
  Log& log() { return log_; }
  Time& time() { return time_; }
  Input& input() { return input_; }
  Gui& gui() { return gui_; }
  PrefStore& prefs() { return *prefs_; }
  NumberFormat& numberFormat() { return numberFormat_; }
  Device& device() { return device_; }
  TextureRegistry& textures() { return textures_; }
  RoutineScheduler& routines() { return routines_; }
  Timers& timers() { return timers_; }
  // The run's random source (seed 0 unless reseeded, so a scripted run replays exactly).
  Random& random() { return random_; }
  Lifecycle& lifecycle() { return lifecycle_; }
  const AppConfig& config() const { return config_; }
  // Set by a service that puts something over the whole screen (a full-screen advert):
  // while it is, from the next frame on, the game's input is withheld and only the GUI,
  // where that thing draws, gets the pointer.
  void setScreenCovered(bool covered) { screenCovered_ = covered; }
  bool screenCovered() const { return screenCovered_; }

  // A frame-taking service, created on first use.
  template <class S>
  S& system() {
    auto it = systems_.find(std::type_index(typeid(S)));
    if (it == systems_.end()) {
      auto s = std::make_unique<S>(*this);
      S& ref = *s;
      systemOrder_.push_back(s.get());
      systems_.emplace(std::type_index(typeid(S)), std::move(s));
      return ref;
    }
    return static_cast<S&>(*it->second);
  }
  template <class S>
  S* findSystem() {
    auto it = systems_.find(std::type_index(typeid(S)));
    return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
  }

  // --- scene objects ---
  // A new root object in the current scene (active, awake at once).
  SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
  // Puts a detached tree into the current scene (under parent, or as a root) and wakes it.
  SceneObject& addToScene(std::shared_ptr<SceneObject> root, SceneObject* parent = nullptr);
  // A clone of a subtree with its components; references inside the subtree point at the
  // clones. The clone is placed under parent (or at the root) and woken.
  SceneObject& instantiate(const SceneObject& original, SceneObject* parent = nullptr);
  // The same, left detached (for templates of templates).
  std::shared_ptr<SceneObject> cloneDetached(const SceneObject& original);
  // Marks an object (or a component) for destruction at the end of the frame.
  void destroy(SceneObject& object);
  void destroy(Component& component);
  // The first active object with this name (a "/"-separated path searches from the roots).
  SceneObject* find(std::string_view nameOrPath) const;
  // The object at an exact path from the roots, active or not.
  SceneObject* findPath(std::string_view path) const;
  SceneObject* findWithTag(std::string_view tag) const;
  const std::vector<std::shared_ptr<SceneObject>>& roots() const { return roots_; }

  // --- scenes ---
  void registerScene(std::string name, SceneBuilder builder);
  bool hasScene(std::string_view name) const;
  std::vector<std::string> sceneNames() const;
  // Deferred to the end of the frame; the last request of a frame wins.
  void loadScene(std::string_view name);
  // Tears the current scene down and builds the named one now (start-up and tests).
  bool loadSceneNow(std::string_view name);
  const std::string& sceneName() const { return sceneName_; }
  const std::vector<std::string>& scenesLoaded() const { return scenesLoaded_; }
  bool sceneLoadPending() const { return !pendingScene_.empty(); }
  // Why the last scene load failed (unknown name, or the builder's error); empty when the
  // last load succeeded.
  const std::string& lastSceneError() const { return lastSceneError_; }

 private:
  friend class Lifecycle;
  friend class SceneObject;
  void queueGuiEvents();
  void runGuiPasses();
  static void setInScene(SceneObject& object, bool inScene);
  void finishFrame();
  void destroyNow(SceneObject& object);
  void tearDownScene();

  AppConfig config_;
  Log log_;
  Time time_;
  Input input_;
  Gui gui_;
  std::unique_ptr<PrefStore> prefs_;
  NumberFormat numberFormat_;
  Device device_;
  TextureRegistry textures_;
  Lifecycle lifecycle_;
  RoutineScheduler routines_;
  Timers timers_;
  Random random_;
  std::map<std::type_index, std::unique_ptr<System>> systems_;
  std::vector<System*> systemOrder_;

  std::vector<std::shared_ptr<SceneObject>> roots_;
  std::vector<std::weak_ptr<SceneObject>> pendingDestroy_;
  std::vector<std::weak_ptr<Component>> pendingDestroyComponents_;
  std::map<std::string, SceneBuilder, std::less<>> scenes_;
  std::string sceneName_;
  std::string pendingScene_;
  std::vector<std::string> scenesLoaded_;
  std::string lastSceneError_;
  std::vector<GuiEvent> guiEvents_;
  GuiEvent repaintEvent_;
  bool screenCovered_ = false;
};

}  // namespace zep
