/*
 * Runs the game one frame at a time and owns the services, the object tree and the scene builders.
 * Code inside a frame mostly leaves requests, such as objects to destroy or a scene to load, and
 * finishFrame carries them out once the frame's callbacks are over. Objects are destroyed through
 * destroyNow, singly or in a whole teardown, which keeps lifecycle notices and list upkeep
 * together. Systems outlive scenes and are told when one unloads.
 */
#include "engine/core/app.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/clone.h"
#include "engine/ui/pointer_events.h"

namespace zep {

namespace {
// A frame longer than this is treated as this long, so one hitch cannot run hundreds of
// physics steps.
constexpr float kMaxFrameTime = 1.0f / 3.0f;
}  // namespace

App::App(AppConfig config)
    : config_(std::move(config)), lifecycle_(*this), routines_(*this), timers_(*this) {
  StaticRegistry::resetAll();
  if (config_.logToStderr) log_.echoTo(stderr);
  device_.setPlatform(config_.platform);
  numberFormat_.setLocale(config_.locale);
  if (config_.inMemoryPrefs)
    prefs_ = PrefStore::inMemory();
  else
    prefs_ = PrefStore::open(
        config_.prefsPath.empty() ? PrefStore::defaultPath() : config_.prefsPath, log_);
}

// The scene goes first, while the systems and services that its components' last callbacks may use
// still exist.
App::~App() {
  tearDownScene();
  routines_.stopEverything();
}

// ---------------------------------------------------------------------------------------
// The frame

void App::frame(const FrameInput& in) {
  // 1. Time and input.
  const float raw = in.deltaTime > 0 ? in.deltaTime : 0.0f;
  // The cap applies to game time alone: at scale 1, a 0.5 s frame moves time_ by 0.333 s but
  // unscaledTime_ by the full 0.5 s.
  const float dt = std::min(raw, kMaxFrameTime);
  const float scaled = dt * time_.timeScale_;
  // The first frame publishes its deltas but leaves both clocks alone; frameCount_ rises only at
  // the very end of a frame.
  if (time_.frameCount_ > 0) {
    time_.unscaledTime_ += raw;
    time_.time_ += scaled;
  }
  time_.unscaledDeltaTime_ = raw;
  time_.deltaTime_ = scaled;
  input_.beginFrame(in);
  queueGuiEvents();
  // Must follow queueGuiEvents, which has already copied the pointer and keys for the GUI passes.
  if (screenCovered_) input_.withholdThisFrame();

  // 2. Start pass, then pointer notifications on screen elements.
  lifecycle_.runStarts();
  dispatchPointerEvents(*this);

  // 3. Fixed steps while the fixed clock is behind the game clock.
  while (time_.fixedTime_ + time_.fixedDeltaTime_ <= time_.time_) {
    // Advanced before the callbacks, so they see their own step's time. With 0.02 s steps,
    // fixedTime_ 0 and time_ 0.05, the loop runs for 0.02 and 0.04 and leaves 0.01 s for a later
    // frame.
    time_.fixedTime_ += time_.fixedDeltaTime_;
    time_.inFixedStep_ = true;
    lifecycle_.forEach(FrameList::FixedUpdate, "fixedUpdate",
                       [](Component& c) { c.fixedUpdate(); });
    for (System* s : systemOrder_) s->fixedStep(time_.fixedDeltaTime_);
    for (System* s : systemOrder_) s->afterFixedStep();
    time_.inFixedStep_ = false;
  }

  // 4. Update, due timers, routines whose wait is over.
  lifecycle_.forEach(FrameList::Update, "update", [](Component& c) { c.update(); });
  timers_.runDue();
  routines_.resumeDue();

  // 5. Animation and inverse kinematics.
  for (System* s : systemOrder_) s->animate(time_.deltaTime_);
  lifecycle_.forEach(FrameList::AnimatorIk, "onAnimatorIk",
                     [](Component& c) { c.onAnimatorIk(0); });
  for (System* s : systemOrder_) s->afterAnimatorIk();

  // 6. Late update.
  lifecycle_.forEach(FrameList::LateUpdate, "lateUpdate", [](Component& c) { c.lateUpdate(); });

  // 7. Rendering, then the GUI passes.
  for (System* s : systemOrder_) s->render();
  runGuiPasses();

  // 8. End of frame.
  routines_.resumeEndOfFrame();

  // 9. Deferred work.
  finishFrame();
  prefs_->tick();  // preference changes that could not be written yet are retried
  ++time_.frameCount_;
}

// Queues mouse, first touch, keys and typed text in that order. The GUI counts y from the opposite
// edge: at height 720, an input y of 700 becomes 20.
void App::queueGuiEvents() {
  guiEvents_.clear();
  const float h = static_cast<float>(input_.screenHeight());
  auto toGui = [h](glm::vec2 p) { return glm::vec2(p.x, h - p.y); };
  auto push = [this](GuiEventType type, glm::vec2 pos) {
    GuiEvent& e = guiEvents_.emplace_back();
    e.type = type;
    e.position = pos;
    e.key = 0;
    e.text.clear();
  };
  for (const auto& m : input_.mouseEvents())
    if (m.button == 0)
      push(m.down ? GuiEventType::PointerDown : GuiEventType::PointerUp,
           toGui(input_.mousePosition()));
  if (device_.isMobile() && input_.touchCount() > 0) {
    const Touch& t = input_.touch(0);
    if (t.phase == TouchPhase::Began) push(GuiEventType::PointerDown, toGui(t.position));
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled)
      push(GuiEventType::PointerUp, toGui(t.position));
  }
  for (const auto& k : input_.keyEvents())
    if (k.down) {
      GuiEvent& e = guiEvents_.emplace_back();
      e.type = GuiEventType::Key;
      e.key = static_cast<int>(k.key);
      e.text.clear();
    }
  // The frame's typed text travels as one event with key 0, apart from the key presses above.
  if (!input_.typedText().empty()) {
    GuiEvent& e = guiEvents_.emplace_back();
    e.type = GuiEventType::Key;
    e.key = 0;
    e.text.assign(input_.typedText());
  }
}

// Each pass walks the whole Gui list, so a click that goes down and up within one frame calls a
// component's onGui three times: down, up, repaint.
void App::runGuiPasses() {
  const int w = input_.screenWidth(), h = input_.screenHeight();
  auto pass = [&](const GuiEvent& e) {
    gui_.beginPass(e, w, h);
    lifecycle_.forEach(FrameList::Gui, "onGui", [this](Component& c) {
      gui_.beginComponent();
      c.onGui(gui_);
    });
    gui_.endPass();
  };
  for (const GuiEvent& e : guiEvents_) pass(e);
  pass(repaintEvent_);
}

// Components go before objects, and both before a scene load. The queues hold weak pointers, so an
// entry whose target has already died, such as a child freed with its parent, is skipped.
void App::finishFrame() {
  for (auto& weak : pendingDestroyComponents_)
    if (auto c = weak.lock()) {
      lifecycle_.componentDestroying(*c);
      auto& list = c->object().components_;
      list.erase(std::remove(list.begin(), list.end(), c), list.end());
    }
  pendingDestroyComponents_.clear();
  for (auto& weak : pendingDestroy_)
    if (auto o = weak.lock()) destroyNow(*o);
  pendingDestroy_.clear();
  lifecycle_.compact();
  if (!pendingScene_.empty()) {
    // Whatever was switched on in the frame that leaves the scene still starts before the
    // scene goes: a button turns on the object that hides the banner or shows the advert
    // and loads the next scene in the same handler, and that object's start is its work.
    lifecycle_.runStarts();
    lifecycle_.compact();
    // Read after the starts above, so a scene requested by one of them replaces the earlier name.
    // Clearing it before the load keeps a request made by the teardown or the builder pending
    // until the next frame ends.
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    loadSceneNow(name);
  }
  for (System* s : systemOrder_) s->endFrame();
}

// ---------------------------------------------------------------------------------------
// Objects

SceneObject& App::createObject(std::string name, SceneObject* parent) {
  return addToScene(SceneObject::createDetached(*this, std::move(name)), parent);
}

// The by-value pointer keeps the tree alive while it leaves its old parent's list. roots_ is not
// searched, so the tree must not already be a root.
SceneObject& App::addToScene(std::shared_ptr<SceneObject> root, SceneObject* parent) {
  SceneObject& ref = *root;
  if (root->parent_) {
    auto& siblings = root->parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), root), siblings.end());
  }
  root->parent_ = parent;
  if (parent)
    parent->children_.push_back(root);
  else
    roots_.push_back(root);
  setInScene(ref, true);
  // inScene_ is set on the whole subtree first, because isActiveAndEnabled depends on it.
  if (!parent || parent->inScene_) lifecycle_.enterScene(ref);
  return ref;
}

void App::setInScene(SceneObject& o, bool inScene) {
  o.inScene_ = inScene;
  for (auto& c : o.children_) setInScene(*c, inScene);
}

std::shared_ptr<SceneObject> App::cloneDetached(const SceneObject& original) {
  return cloneTree(*this, original);
}

SceneObject& App::instantiate(const SceneObject& original, SceneObject* parent) {
  return addToScene(cloneDetached(original), parent);
}

// A repeated call finds the flag set and queues nothing. The object stays in the tree until
// finishFrame.
void App::destroy(SceneObject& object) {
  if (object.destroyRequested_) return;
  object.destroyRequested_ = true;
  pendingDestroy_.push_back(std::static_pointer_cast<SceneObject>(object.shared_from_this()));
}

void App::destroy(Component& component) {
  pendingDestroyComponents_.push_back(
      std::static_pointer_cast<Component>(component.shared_from_this()));
}

// keep holds the object through its removal from the owning list, which could otherwise free it
// halfway. Each recursive call takes its child out of children_, and that ends the loop.
void App::destroyNow(SceneObject& object) {
  std::shared_ptr<SceneObject> keep =
      std::static_pointer_cast<SceneObject>(object.shared_from_this());
  // Children first, so each object's components see their children gone before them.
  while (!object.children_.empty()) destroyNow(*object.children_.back());
  for (auto it = object.components_.rbegin(); it != object.components_.rend(); ++it)
    lifecycle_.componentDestroying(**it);
  // Searched from the back: a teardown destroys the last child or root first.
  auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
  // A reverse iterator's base() lies one past its element: for index 1, base() is index 2 and
  // std::next(it).base() is index 1, the one to erase.
  if (auto it = std::find(siblings.rbegin(), siblings.rend(), keep); it != siblings.rend())
    siblings.erase(std::next(it).base());
  object.parent_ = nullptr;
  object.inScene_ = false;
  object.destroyRequested_ = true;
}

namespace {
// Depth first, parent before children. An inactive object hides its whole subtree from the search.
SceneObject* findActive(const std::vector<std::shared_ptr<SceneObject>>& list,
                        std::string_view name) {
  for (const auto& o : list) {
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

SceneObject* App::find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) {
    SceneObject* o = findPath(nameOrPath);
    return o && o->activeInHierarchy() ? o : nullptr;
  }
  return findActive(roots_, nameOrPath);
}

// For "UI/Panel/Title", the root must be named UI and findChild gets "Panel/Title". Roots may
// share a name, so one without that child does not end the search.
SceneObject* App::findPath(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (const auto& r : roots_)
    if (r->name() == first) {
      if (slash == std::string_view::npos) return r.get();
      if (SceneObject* o = r->findChild(path.substr(slash + 1))) return o;
    }
  return nullptr;
}

SceneObject* App::findWithTag(std::string_view tag) const { return findTag(roots_, tag); }

// ---------------------------------------------------------------------------------------
// Scenes

void App::registerScene(std::string name, SceneBuilder builder) {
  scenes_[std::move(name)] = std::move(builder);
}

bool App::hasScene(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

std::vector<std::string> App::sceneNames() const {
  std::vector<std::string> names;
  for (const auto& [n, b] : scenes_) names.push_back(n);
  return names;
}

// An empty name cancels a pending request, since an empty pendingScene_ means there is none.
void App::loadScene(std::string_view name) { pendingScene_.assign(name); }

// An unknown name fails before the teardown, so the current scene stays. If the builder throws a
// std::exception, the half-built tree is removed and no scene is left, while sceneName_ keeps the
// failed name.
bool App::loadSceneNow(std::string_view name) {
  lastSceneError_.clear();  // so a caller can tell that this load failed, not an earlier one
  auto it = scenes_.find(name);
  if (it == scenes_.end()) {
    lastSceneError_ = "Scene '" + std::string(name) + "' couldn't be loaded: no scene of that name";
    log_.write(lastSceneError_);
    return false;
  }
  // The name may live in the scene that is about to go (a component's field): keep it.
  sceneName_.assign(name);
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

// roots_ is checked again after each removal, so a root added by a component's last callback goes
// too. Systems hear of the unload only once the tree is empty.
void App::tearDownScene() {
  lifecycle_.beginSceneTeardown();
  while (!roots_.empty()) destroyNow(*roots_.back());
  lifecycle_.endSceneTeardown();
  pendingDestroy_.clear();
  pendingDestroyComponents_.clear();
  lifecycle_.compact();
  for (System* s : systemOrder_) s->sceneUnloading();
}

}  // namespace zep
