// The core of one run that every engine module may use: the objects of the current scene,
// the frame lists, clocks, timers, routines, the log, the frame's input, the device, the
// systems that take part in the frame, and the scenes that can be loaded. The core knows
// nothing above itself: whoever drives the frame derives from World (the App,
// engine/app/app.h, adding the preference store, the GUI and the frame) and hands the
// world the services that live above the core through provide(), where code above the core
// finds them by type (engine/app's appOf does so for the App).
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/routine_frames.h"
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
#include "engine/math/rect.h"

namespace zep {

struct WorldSettings {
  Platform platform = Platform::Android;
  std::string locale = "C";  // number format
  bool logToStderr = false;
  std::string contentDir;  // empty: the build's content folder
};

class World {
 public:
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Log& log() { return log_; }
  Time& time() { return time_; }
  Input& input() { return input_; }
  NumberFormat& numberFormat() { return numberFormat_; }
  Device& device() { return device_; }
  TextureRegistry& textures() { return textures_; }
  RoutineScheduler& routines() { return routines_; }
  RoutineFramePool& routineFrames() { return routineFrames_; }
  Timers& timers() { return timers_; }
  // The run's random source (seed 0 unless reseeded, so a scripted run replays exactly).
  Random& random() { return random_; }
  Lifecycle& lifecycle() { return lifecycle_; }
  // The content folder scenes, templates, pictures and house adverts come from.
  const std::string& contentDir() const { return contentDir_; }
  // Set by a service that puts something over the whole screen (a full-screen advert):
  // while it is, from the next frame on, the game's input is withheld and only the GUI,
  // where that thing draws, gets the pointer.
  void setScreenCovered(bool covered) { screenCovered_ = covered; }
  bool screenCovered() const { return screenCovered_; }
  // Set by a service that lays views over parts of the screen (banners), in GUI pixels: from
  // the next frame on, touches that begin there are the view's, not the game's. At most
  // kMaxCoveredAreas are kept; the list is copied, so a steady frame allocates nothing.
  static constexpr size_t kMaxCoveredAreas = 8;
  void setCoveredAreas(std::span<const Rect> guiAreas) {
    coveredCount_ = std::min(guiAreas.size(), kMaxCoveredAreas);
    std::copy_n(guiAreas.begin(), coveredCount_, coveredAreas_.begin());
  }
  std::span<const Rect> coveredAreas() const { return {coveredAreas_.data(), coveredCount_}; }
  // Called in every frame an overlay is up over the game (the pause screen, a results
  // panel, a tutorial): from the next frame on the game's touch reads see no touch and
  // screen-element pointer presses reach only the elements under `overlay` (none for an
  // overlay the GUI draws: pass nullptr). What is held when it comes up is let go of by
  // the fingers staying withheld until they lift.
  void holdTouchesForOverlay(SceneObject* overlay);
  // Whether an overlay holds this frame's touches, and whether `object` belongs to it.
  bool touchOverlayUp() const { return overlayUp_; }
  bool onTouchOverlay(const SceneObject& object) const;
  // The touches an element on `object` sees: every touch while it belongs to the overlay
  // that is up, else the game's.
  std::span<const Touch> touchesFor(const SceneObject& object) const {
    return overlayUp_ && onTouchOverlay(object) ? input_.allTouches() : input_.touches();
  }

  // A frame-taking service, created on first use (also from inside the frame: it takes
  // part from the next walk over the systems on). A system is made from the World; one
  // that needs a service above the core finds it with service<T>().
  template <class S>
  S& system() {
    static_assert(std::is_constructible_v<S, World&>, "a system is constructed from a World&");
    auto it = systems_.find(std::type_index(typeid(S)));
    if (it != systems_.end()) return static_cast<S&>(*it->second);
    auto s = std::make_unique<S>(*this);
    S& ref = *s;
    systemOrder_.push_back(s.get());
    systems_.emplace(std::type_index(typeid(S)), std::move(s));
    return ref;
  }
  template <class S>
  S* findSystem() {
    auto it = systems_.find(std::type_index(typeid(S)));
    return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
  }

  // --- services from above the core ---
  // The owner of this world hands it what lives above the core (the App hands itself), so
  // that code above the core can reach it from any object. One service per type; the
  // service must outlive its use through the world.
  template <class T>
  void provide(T& service) {
    services_[std::type_index(typeid(T))] = &service;
  }
  template <class T>
  T* findService() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }
  // The service of type T; throws std::logic_error when none was provided.
  template <class T>
  T& service() const {
    if (T* s = findService<T>()) return *s;
    throw std::logic_error(std::string("no ") + typeid(T).name() + " was provided to this world");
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
  // A scene built by code that needs only the core (the scene loader's files). The App's
  // registerScene takes builders that are handed the App.
  void registerScene(std::string name, std::function<void(World&)> builder);
  bool hasScene(std::string_view name) const;
  std::vector<std::string> sceneNames() const;
  // Deferred to the end of the frame; the last request of a frame wins.
  void loadScene(std::string_view name);
  // Deferred one frame further: the frame it is asked in is finished and drawn as it
  // stands (a screen that shows its loading picture as it leaves), and the scene changes
  // at the end of the next one, unless that frame asks for another scene itself.
  void loadSceneAfterThisFrame(std::string_view name);
  // Tears the current scene down and builds the named one now (start-up and tests).
  bool loadSceneNow(std::string_view name);
  const std::string& sceneName() const { return sceneName_; }
  const std::vector<std::string>& scenesLoaded() const { return scenesLoaded_; }
  bool sceneLoadPending() const { return !pendingScene_.empty() || !laterScene_.empty(); }
  // Why the last scene load failed (unknown name, or the builder's error); empty when the
  // last load succeeded.
  const std::string& lastSceneError() const { return lastSceneError_; }

 protected:
  explicit World(WorldSettings settings);
  ~World();

  // The clocks' moves in one frame, for the frame's owner: the frame's times from its real
  // length and that length clamped; then while beginFixedStep() says a fixed step is due,
  // the step's work and endFixedStep(); last, countFrame().
  void advanceClocks(float raw, float clamped);
  bool beginFixedStep();
  void endFixedStep() { time_.inFixedStep_ = false; }
  void countFrame() { ++time_.frameCount_; }

  // Deferred destroys, list compaction, a requested scene load, then the systems' endFrame.
  void finishFrame();
  void tearDownScene();
  // Calls fn on every system in creation order. A system created by one of these calls (a
  // contact callback's first use of a service) joins from the next walk on.
  template <class Fn>
  void forEachSystem(Fn&& fn) {
    const size_t n = systemOrder_.size();
    for (size_t i = 0; i < n; ++i) fn(*systemOrder_[i]);
  }

  Log log_;
  Time time_;
  Input input_;
  NumberFormat numberFormat_;
  Device device_;
  TextureRegistry textures_;
  Lifecycle lifecycle_;
  RoutineFramePool routineFrames_;  // before routines_: it outlives every frame they hold
  RoutineScheduler routines_;
  Timers timers_;
  Random random_;
  bool screenCovered_ = false;
  std::array<Rect, kMaxCoveredAreas> coveredAreas_{};
  size_t coveredCount_ = 0;
  // Overlay requests of this frame take effect in the next (see holdTouchesForOverlay).
  bool overlayRequested_ = false, overlayUp_ = false;
  bool guiOverlayRequested_ = false, guiOverlayUp_ = false;
  std::weak_ptr<SceneObject> overlayRootRequested_, overlayRoot_;
  void takeOverlayRequests();

 private:
  friend class Lifecycle;
  friend class SceneObject;
  static void setInScene(SceneObject& object, bool inScene);
  void destroyNow(SceneObject& object);

  std::string contentDir_;
  std::map<std::type_index, void*> services_;
  std::map<std::type_index, std::unique_ptr<System>> systems_;
  std::vector<System*> systemOrder_;

  std::vector<std::shared_ptr<SceneObject>> roots_;
  std::vector<std::weak_ptr<SceneObject>> pendingDestroy_;
  std::vector<std::weak_ptr<Component>> pendingDestroyComponents_;
  std::map<std::string, std::function<void(World&)>, std::less<>> scenes_;
  std::string sceneName_;
  std::string pendingScene_;
  std::string laterScene_;  // loadSceneAfterThisFrame's, with the frames it still waits
  int laterFrames_ = 0;
  std::vector<std::string> scenesLoaded_;
  std::string lastSceneError_;
};

}  // namespace zep
