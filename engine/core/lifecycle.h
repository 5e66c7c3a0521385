// The frame lists of one App and the safe way to call into components.
//
// Components enter the lists when they are enabled on an active object in the scene
// (onEnable) and leave on onDisable; each list holds only the types that override that
// callback. Lists keep the order of enabling and tolerate changes while they are walked:
// a component enabled during a pass is not called in that pass, and one that has not
// started yet gets no fixedUpdate, update or lateUpdate.
//
// Every callback goes through `invoke`, which catches MissingReference (logged once per
// component: the callback stops at that step, the component is called again next time), any
// other std::exception (logged each time with its message) and anything else thrown (logged
// once per component). Nothing a component throws leaves the frame.
#pragma once

#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "engine/core/component.h"

namespace zep {

class World;
class SceneObject;

enum class FrameList { FixedUpdate, Update, LateUpdate, Gui, AnimatorIk, Count };

class Lifecycle {
 public:
  explicit Lifecycle(World& world) : world_(&world) {}

  // Calls fn(component) as a callback named `what` (for the log).
  template <class Fn>
  void invoke(Component& c, const char* what, Fn&& fn) {
    try {
      fn(c);
    } catch (const MissingReference&) {
      reportMissing(c, what);
    } catch (const std::exception& e) {
      reportError(c, what, e.what());
    } catch (...) {
      reportUnknown(c, what);
    }
  }

  // Walks a frame list (started components only), calling fn on each.
  template <class Fn>
  void forEach(FrameList list, const char* what, Fn&& fn) {
    auto& v = lists_[static_cast<int>(list)];
    ++walking_;
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = v[i];
      if (c && c->started_) invoke(*c, what, fn);
    }
    --walking_;
  }

  // Start pass: every live component that has not started yet, in enabling order,
  // including those enabled by another component's start.
  void runStarts();

  // Object activation and component enabling (called by SceneObject / Component / App).
  void objectActivated(SceneObject& root);    // subtree became active in the scene
  void objectDeactivated(SceneObject& root);  // subtree became inactive
  void componentAdded(Component& c);          // on an object already in the scene
  void componentEnabledChanged(Component& c);
  void componentDestroying(Component& c);  // onDisable (if live) then onDestroy
  // Wakes and enables a whole subtree that just entered the scene.
  void enterScene(SceneObject& root);

  // Removes empty slots left by components that left the lists (end of frame).
  void compact();

  // A whole scene is going: its components leave the lists without each being searched
  // for (one by one that is quadratic in the size of the scene), and the end of the
  // teardown empties the lists, which then held nothing but that scene.
  void beginSceneTeardown() { tearingDown_ = true; }
  void endSceneTeardown();

  void reportMissing(Component& c, const char* what);
  void reportError(Component& c, const char* what, const char* message);
  // Something that is not a std::exception: it has no message, so once per component.
  void reportUnknown(Component& c, const char* what);

 private:
  void wake(Component& c);
  void enable(Component& c);
  void disable(Component& c);
  void addToLists(Component& c);
  void removeFromLists(Component& c);

  World* world_;
  std::vector<Component*> lists_[static_cast<int>(FrameList::Count)];
  std::vector<Component*> startQueue_;
  int walking_ = 0;
  bool starting_ = false;  // inside runStarts, which walks startQueue_ by index
  bool dirty_ = false;
  bool tearingDown_ = false;
};

}  // namespace zep
