/*
 * Moves components through awake, onEnable, start, onDisable and onDestroy, and keeps the
 * per-callback lists that forEach walks. Activating an object, adding a component or switching it
 * on leads to wake and then enable, which joins the lists and queues a pending start; disable
 * undoes this. Flags on the component turn repeated calls into no-ops. Callbacks can re-enter this
 * code during a walk, so leaving a list only nulls the slot, and compact closes the gaps once no
 * walk is running.
 */
#include "engine/core/lifecycle.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace zep {

namespace {

bool wants(std::uint32_t mask, FrameList list) {
  switch (list) {
    case FrameList::FixedUpdate: return mask & kFixedUpdate;
    case FrameList::Update: return mask & kUpdate;
    case FrameList::LateUpdate: return mask & kLateUpdate;
    case FrameList::Gui: return mask & kOnGui;
    case FrameList::AnimatorIk: return mask & kAnimatorIk;
    case FrameList::Count: break;
  }
  return false;
}

// Pre-order walk of the part of a subtree that is active in the hierarchy, given that
// `root` itself is (or was) active.
template <class Fn>
void walkActive(SceneObject& root, Fn&& fn) {
  fn(root);
  // Copy-free walk: children may be re-parented by callbacks, so walk by index and stop
  // at the current size.
  for (size_t i = 0; i < root.children().size(); ++i) {
    SceneObject& child = *root.children()[i];
    // Tested after the parent's own visit, so a child that the parent's callback has just switched
    // off is skipped.
    if (child.activeSelf()) walkActive(child, fn);
  }
}

}  // namespace

void Lifecycle::wake(Component& c) {
  if (c.awoken_) return;
  // Set before the call: awake runs at most once, even if it throws or leads back here.
  c.awoken_ = true;
  if (c.type().callbacks & kAwake) invoke(c, "awake", [](Component& x) { x.awake(); });
}

void Lifecycle::enable(Component& c) {
  if (c.live_ || c.destroyed_) return;
  // State and lists are settled before onEnable runs, so a component that disables itself there is
  // taken out again properly.
  c.live_ = true;
  addToLists(c);
  if (!c.started_) startQueue_.push_back(&c);
  if (c.type().callbacks & kOnEnable) invoke(c, "onEnable", [](Component& x) { x.onEnable(); });
}

void Lifecycle::disable(Component& c) {
  if (!c.live_) return;
  c.live_ = false;
  removeFromLists(c);
  if (c.type().callbacks & kOnDisable) invoke(c, "onDisable", [](Component& x) { x.onDisable(); });
}

void Lifecycle::addToLists(Component& c) {
  const std::uint32_t mask = c.type().callbacks;
  // A type with kUpdate and kOnGui, for example, joins lists 1 and 3 only.
  for (int i = 0; i < static_cast<int>(FrameList::Count); ++i)
    if (wants(mask, static_cast<FrameList>(i))) lists_[i].push_back(&c);
}

void Lifecycle::removeFromLists(Component& c) {
  if (tearingDown_) return;  // endSceneTeardown empties the lists
  const std::uint32_t mask = c.type().callbacks;
  for (int i = 0; i < static_cast<int>(FrameList::Count); ++i) {
    if (!wants(mask, static_cast<FrameList>(i))) continue;
    auto& v = lists_[i];
    auto it = std::find(v.begin(), v.end(), &c);
    // Erasing would shift the entries under a running forEach. If A disables and re-enables B
    // while [A, B, C] is walked, the list becomes [A, null, C, B]; the walk still ends after three
    // slots, so B waits for the next pass.
    if (it != v.end()) {
      *it = nullptr;
      dirty_ = true;
    }
  }
  auto it = std::find(startQueue_.begin(), startQueue_.end(), &c);
  if (it != startQueue_.end()) *it = nullptr;
}

void Lifecycle::runStarts() {
  // Index walk: a start may enable further components, which start in this same pass.
  starting_ = true;
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    // During a scene teardown disabled components keep their slots, so live_ has to be checked as
    // well as null.
    if (!c || c->started_ || !c->live_) continue;
    c->started_ = true;
    if (c->type().callbacks & kStart) invoke(*c, "start", [](Component& x) { x.start(); });
  }
  starting_ = false;
  startQueue_.clear();
}

void Lifecycle::endSceneTeardown() {
  tearingDown_ = false;
  // A list being walked (a scene loaded from inside a callback) keeps its length until
  // the walk is over; empty slots are skipped and compacted later.
  for (auto& v : lists_) {
    if (walking_ > 0) {
      std::fill(v.begin(), v.end(), nullptr);
      dirty_ = true;
    } else {
      v.clear();
    }
  }
  // Clearing here would make runStarts lose components: at index 2, three new entries would land
  // in slots 0 to 2, be passed over and then be dropped by its final clear.
  if (starting_)
    std::fill(startQueue_.begin(), startQueue_.end(), nullptr);
  else
    startQueue_.clear();
}

void Lifecycle::enterScene(SceneObject& root) {
  if (!root.activeInHierarchy()) return;
  objectActivated(root);
}

void Lifecycle::objectActivated(SceneObject& root) {
  walkActive(root, [this](SceneObject& o) {
    for (size_t i = 0; i < o.components().size(); ++i) {
      Component& c = *o.components()[i];
      if (c.destroyed_) continue;
      wake(c);
      // Checked again because awake may have disabled the component or deactivated its object. A
      // disabled component is still woken.
      if (c.enabled_ && o.activeInHierarchy()) enable(c);
    }
  });
}

void Lifecycle::objectDeactivated(SceneObject& root) {
  walkActive(root, [this](SceneObject& o) {
    for (size_t i = 0; i < o.components().size(); ++i) {
      Component& c = *o.components()[i];
      disable(c);
      // Comes after onDisable, so routines started there are covered too. Merely disabling a
      // component does not stop its routines.
      world_->routines().stopAll(c);
    }
  });
}

void Lifecycle::componentAdded(Component& c) {
  if (!c.object().activeInHierarchy()) return;
  wake(c);
  if (c.enabled_ && c.object().activeInHierarchy()) enable(c);
}

void Lifecycle::componentEnabledChanged(Component& c) {
  if (!c.object().activeInHierarchy()) return;
  if (c.enabled_) {
    wake(c);
    enable(c);
  } else {
    disable(c);
  }
}

void Lifecycle::componentDestroying(Component& c) {
  if (c.destroyed_) return;
  disable(c);
  // A component that was never woken gets no onDestroy.
  if (c.awoken_ && (c.type().callbacks & kOnDestroy))
    invoke(c, "onDestroy", [](Component& x) { x.onDestroy(); });
  c.destroyed_ = true;
  world_->routines().stopAll(c);
  world_->timers().cancelAll(c);
}

void Lifecycle::compact() {
  // When a walk is running dirty_ stays set, so a later call does the work.
  if (!dirty_ || walking_ > 0) return;
  for (auto& v : lists_) v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
  dirty_ = false;
}

void Lifecycle::reportMissing(Component& c, const char* what) {
  if (c.missingLogged_) return;
  // One flag serves all callbacks: a miss in update also silences a later one in onDisable.
  c.missingLogged_ = true;
  world_->log().write("MissingReference: " + c.type().name + " on '" + c.object().path() +
                      "' used an empty reference in " + what + "; the callback stopped there");
}

void Lifecycle::reportUnknown(Component& c, const char* what) {
  if (c.unknownErrorLogged_) return;
  c.unknownErrorLogged_ = true;
  world_->log().write("Error: " + c.type().name + " on '" + c.object().path() + "' in " + what +
                      ": something that is not an exception was thrown; the callback stopped "
                      "there (said once for this component)");
}

void Lifecycle::reportError(Component& c, const char* what, const char* message) {
  world_->log().write("Error: " + c.type().name + " on '" + c.object().path() + "' in " + what +
                      ": " + message);
}

}  // namespace zep
