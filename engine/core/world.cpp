#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/clone.h"

namespace zep {

World::World(WorldSettings settings)
    : lifecycle_(*this),
      routines_(*this),
      timers_(*this),
      contentDir_(settings.contentDir.empty() ? std::string(ZEPHOLT_CONTENT_DIR)
                                              : std::move(settings.contentDir)) {
  if (settings.logToStderr) log_.echoTo(stderr);
  device_.setPlatform(settings.platform);
  device_.setLogSink([this](std::string_view line) { log_.write(std::string(line)); });
  numberFormat_.setLocale(settings.locale);
}

World::~World() {
  tearDownScene();
  // Done here rather than left to the members' destructors: systems_ is declared after routines_
  // and would be destroyed first.
  routines_.stopEverything();
}

void World::advanceClocks(float raw, float clamped) {
  const float scaled = clamped * time_.timeScale_;
  if (time_.frameCount_ > 0) {
    time_.unscaledTime_ += raw;
    time_.time_ += scaled;
  }
  time_.unscaledDeltaTime_ = raw;
  time_.deltaTime_ = scaled;
}

bool World::beginFixedStep() {
  // While the fixed clock is behind the game clock.
  if (time_.fixedTime_ + time_.fixedDeltaTime_ > time_.time_) return false;
  time_.fixedTime_ += time_.fixedDeltaTime_;
  time_.inFixedStep_ = true;
  return true;
}

void World::finishFrame() {
  // By index, copying each entry out: an onDestroy may destroy more, which goes in this
  // same pass.
  for (size_t i = 0; i < pendingDestroyComponents_.size(); ++i)
    if (auto c = std::weak_ptr<Component>(pendingDestroyComponents_[i]).lock()) {
      lifecycle_.componentDestroying(*c);
      auto& list = c->object().components_;
      list.erase(std::remove(list.begin(), list.end(), c), list.end());
    }
  pendingDestroyComponents_.clear();
  for (size_t i = 0; i < pendingDestroy_.size(); ++i)
    if (auto o = std::weak_ptr<SceneObject>(pendingDestroy_[i]).lock()) destroyNow(*o);
  pendingDestroy_.clear();
  lifecycle_.compact();
  if (!laterScene_.empty() && laterFrames_-- == 0) {
    if (pendingScene_.empty()) pendingScene_ = laterScene_;
    laterScene_.clear();
  }
  if (!pendingScene_.empty()) {
    // Whatever was switched on in the frame that leaves the scene still starts before the
    // scene goes: a button turns on the object that hides the banner or shows the advert
    // and loads the next scene in the same handler, and that object's start is its work.
    lifecycle_.runStarts();
    lifecycle_.compact();
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    loadSceneNow(name);
  }
  forEachSystem([](System& s) { s.endFrame(); });
}

// ---------------------------------------------------------------------------------------
// Objects

SceneObject& World::createObject(std::string name, SceneObject* parent) {
  return addToScene(SceneObject::createDetached(*this, std::move(name)), parent);
}

SceneObject& World::addToScene(std::shared_ptr<SceneObject> root, SceneObject* parent) {
  SceneObject& ref = *root;
  // The root parameter holds its own reference, so erasing the old parent's entry can't free the
  // object. Only a former parent is unlinked; a tree without one must not be in roots_ yet.
  if (root->parent_) {
    auto& siblings = root->parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), root), siblings.end());
  }
  root->parent_ = parent;
  if (parent)
    parent->children_.push_back(root);
  else
    roots_.push_back(root);
  // Marks the whole subtree before enterScene, so code run by the waking finds every object linked
  // and flagged.
  setInScene(ref, true);
  if (!parent || parent->inScene_) lifecycle_.enterScene(ref);
  return ref;
}

void World::setInScene(SceneObject& o, bool inScene) {
  o.inScene_ = inScene;
  for (auto& c : o.children_) setInScene(*c, inScene);
}

std::shared_ptr<SceneObject> World::cloneDetached(const SceneObject& original) {
  return cloneTree(*this, original);
}

SceneObject& World::instantiate(const SceneObject& original, SceneObject* parent) {
  return addToScene(cloneDetached(original), parent);
}

void World::destroy(SceneObject& object) {
  // Repeated requests queue the object once. destroyNow sets the same flag, so a late request for
  // an object already torn down does nothing.
  if (object.destroyRequested_) return;
  object.destroyRequested_ = true;
  pendingDestroy_.push_back(std::static_pointer_cast<SceneObject>(object.shared_from_this()));
}

void World::destroy(Component& component) {
  pendingDestroyComponents_.push_back(
      std::static_pointer_cast<Component>(component.shared_from_this()));
}

void World::destroyNow(SceneObject& object) {
  // The parent's list or roots_ may hold the last reference; without this one the object could be
  // freed before the final writes below.
  std::shared_ptr<SceneObject> keep =
      std::static_pointer_cast<SceneObject>(object.shared_from_this());
  // Children first, so each object's components see their children gone before them.
  while (!object.children_.empty()) destroyNow(*object.children_.back());
  for (auto it = object.components_.rbegin(); it != object.components_.rend(); ++it)
    lifecycle_.componentDestroying(**it);
  // Searched from the back: a teardown destroys the last child or root first.
  auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
  // A reverse iterator's base() is one past its element, hence the step. In [A, B, C] with it at
  // B, it.base() is C and std::next(it).base() is B.
  if (auto it = std::find(siblings.rbegin(), siblings.rend(), keep); it != siblings.rend())
    siblings.erase(std::next(it).base());
  // Anyone still holding a shared pointer is left with a detached object, not a link to a parent
  // that may be gone.
  object.parent_ = nullptr;
  object.inScene_ = false;
  object.destroyRequested_ = true;
}

namespace {
SceneObject* findActive(const std::vector<std::shared_ptr<SceneObject>>& list,
                        std::string_view name) {
  for (const auto& o : list) {
    // Skips the whole subtree, so an active child of an inactive object isn't found. The search is
    // depth first: a match under the first root wins over a later root of the same name.
    if (!o->activeSelf()) continue;
    if (o->name() == name) return o.get();
    if (SceneObject* f = findActive(o->children(), name)) return f;
  }
  return nullptr;
}
SceneObject* findTag(const std::vector<std::shared_ptr<SceneObject>>& list, std::string_view tag) {
  for (const auto& o : list) {
    if (!o->activeSelf()) continue;
    if (o->tag() == tag) return o.get();
    if (SceneObject* f = findTag(o->children(), tag)) return f;
  }
  return nullptr;
}
}  // namespace

SceneObject* World::find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) {
    SceneObject* o = findPath(nameOrPath);
    // Activity is checked after the path search, so an inactive first match gives null even if a
    // later object with the same path is active.
    return o && o->activeInHierarchy() ? o : nullptr;
  }
  return findActive(roots_, nameOrPath);
}

SceneObject* World::findPath(std::string_view path) const {
  size_t slash = path.find('/');
  // "Menu/Panel/Ok" gives "Menu" here and passes "Panel/Ok" to findChild. Without a slash, substr
  // takes the whole path.
  std::string_view first = path.substr(0, slash);
  for (const auto& r : roots_)
    if (r->name() == first) {
      if (slash == std::string_view::npos) return r.get();
      // Roots may share a name, so a root lacking the rest of the path doesn't end the search.
      if (SceneObject* o = r->findChild(path.substr(slash + 1))) return o;
    }
  return nullptr;
}

SceneObject* World::findWithTag(std::string_view tag) const { return findTag(roots_, tag); }

// ---------------------------------------------------------------------------------------
// Scenes

void World::registerScene(std::string name, std::function<void(World&)> builder) {
  // Registering a name again replaces its builder.
  scenes_[std::move(name)] = std::move(builder);
}

bool World::hasScene(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

std::vector<std::string> World::sceneNames() const {
  std::vector<std::string> names;
  for (const auto& [n, b] : scenes_) names.push_back(n);
  return names;
}

// An empty pending name means no request, so passing an empty name withdraws an earlier one.
void World::loadScene(std::string_view name) { pendingScene_.assign(name); }

void World::loadSceneAfterThisFrame(std::string_view name) {
  laterScene_.assign(name);
  laterFrames_ = 1;
}

bool World::loadSceneNow(std::string_view name) {
  lastSceneError_.clear();  // so a caller can tell that this load failed, not an earlier one
  auto it = scenes_.find(name);
  if (it == scenes_.end()) {
    lastSceneError_ = "Scene '" + std::string(name) + "' couldn't be loaded: no scene of that name";
    log_.write(lastSceneError_);
    return false;
  }
  // The name may live in the scene that is about to go (a component's field): keep it.
  sceneName_.assign(name);
  laterScene_.clear();  // asked for by the scene that goes
  tearDownScene();
  try {
    it->second(*this);
  } catch (const std::exception& e) {
    tearDownScene();
    lastSceneError_ = e.what();
    log_.write("Scene '" + sceneName_ + "' couldn't be loaded: " + lastSceneError_);
    return false;
  }
  scenesLoaded_.push_back(sceneName_);
  return true;
}

void World::tearDownScene() {
  lifecycle_.beginSceneTeardown();
  while (!roots_.empty()) destroyNow(*roots_.back());
  lifecycle_.endSceneTeardown();
  pendingDestroy_.clear();
  pendingDestroyComponents_.clear();
  lifecycle_.compact();
  forEachSystem([](System& s) { s.sceneUnloading(); });
  // An overlay of the old scene holds nothing in the new one.
  overlayRequested_ = guiOverlayRequested_ = false;
  overlayRootRequested_.reset();
}

}  // namespace zep

namespace zep {

void World::holdTouchesForOverlay(SceneObject* overlay) {
  overlayRequested_ = true;
  if (overlay)
    overlayRootRequested_ = std::static_pointer_cast<SceneObject>(overlay->shared_from_this());
  else
    guiOverlayRequested_ = true;
}

void World::takeOverlayRequests() {
  overlayUp_ = overlayRequested_;
  // An overlay drawn by the GUI lies over every screen element: none of them gets a press.
  guiOverlayUp_ = guiOverlayRequested_;
  overlayRoot_ = guiOverlayUp_ ? std::weak_ptr<SceneObject>() : overlayRootRequested_;
  overlayRequested_ = guiOverlayRequested_ = false;
  overlayRootRequested_.reset();
}

bool World::onTouchOverlay(const SceneObject& object) const {
  if (!overlayUp_) return true;
  const std::shared_ptr<SceneObject> root = overlayRoot_.lock();
  if (!root) return false;
  for (const SceneObject* o = &object; o; o = o->parent())
    if (o == root.get()) return true;
  return false;
}

}  // namespace zep
