#include "engine/app/app.h"

#include <algorithm>

#include "engine/ui/pointer_events.h"

namespace zep {

namespace {
// A frame longer than this is treated as this long, so one hitch cannot run hundreds of
// physics steps.
constexpr float kMaxFrameTime = 1.0f / 3.0f;
}  // namespace

App::App(AppConfig config)
    : World(WorldSettings{config.platform, config.locale, config.logToStderr, config.contentDir}),
      config_(std::move(config)) {
  provide<App>(*this);
  device_.attachBackend(headless_);
  StaticRegistry::resetAll();
  if (config_.inMemoryPrefs)
    prefs_ = PrefStore::inMemory();
  else
    prefs_ = PrefStore::open(
        config_.prefsPath.empty() ? PrefStore::defaultPath() : config_.prefsPath, log_);
}

App::~App() {
  // The scene goes while the services its components may use in onDestroy are still here.
  tearDownScene();
  routines_.stopEverything();
}

// ---------------------------------------------------------------------------------------
// The frame

void App::frame(const FrameInput& in) {
  // 1. Time and input.
  const float raw = in.deltaTime > 0 ? in.deltaTime : 0.0f;
  advanceClocks(raw, std::min(raw, kMaxFrameTime));
  input_.beginFrame(in);
  queueGuiEvents();
  if (screenCovered_) input_.withholdThisFrame();
  takeOverlayRequests();
  if (overlayUp_) input_.withholdForOverlay();
  input_.withholdTouchesOn(coveredAreas());

  // 2. Start pass, then pointer notifications on screen elements.
  lifecycle_.runStarts();
  dispatchPointerEvents(*this, gui_);

  // 3. Fixed steps while the fixed clock is behind the game clock.
  while (beginFixedStep()) {
    lifecycle_.forEach(FrameList::FixedUpdate, "fixedUpdate",
                       [](Component& c) { c.fixedUpdate(); });
    forEachSystem([this](System& s) { s.fixedStep(time_.fixedDeltaTime()); });
    forEachSystem([](System& s) { s.afterFixedStep(); });
    endFixedStep();
  }

  // 4. Update, due timers, routines whose wait is over.
  lifecycle_.forEach(FrameList::Update, "update", [](Component& c) { c.update(); });
  timers_.runDue();
  routines_.resumeDue();

  // 5. Animation and inverse kinematics.
  forEachSystem([this](System& s) { s.animate(time_.deltaTime()); });
  lifecycle_.forEach(FrameList::AnimatorIk, "onAnimatorIk",
                     [](Component& c) { c.onAnimatorIk(0); });
  forEachSystem([](System& s) { s.afterAnimatorIk(); });

  // 6. Late update.
  lifecycle_.forEach(FrameList::LateUpdate, "lateUpdate", [](Component& c) { c.lateUpdate(); });

  // 7. Rendering, then the GUI passes.
  forEachSystem([](System& s) { s.render(); });
  runGuiPasses();

  // 8. End of frame.
  routines_.resumeEndOfFrame();

  // 9. Deferred work.
  finishFrame();
  prefs_->tick();  // preference changes that could not be written yet are retried
  countFrame();
}

void App::queueGuiEvents() {
  guiEvents_.clear();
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
           input_.toGui(input_.mousePosition()));
  if (device_.isMobile() && input_.touchCount() > 0) {
    const Touch& t = input_.touch(0);
    if (t.phase == TouchPhase::Began) push(GuiEventType::PointerDown, input_.toGui(t.position));
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled)
      push(GuiEventType::PointerUp, input_.toGui(t.position));
  }
  for (const auto& k : input_.keyEvents())
    if (k.down) {
      GuiEvent& e = guiEvents_.emplace_back();
      e.type = GuiEventType::Key;
      e.key = static_cast<int>(k.key);
      e.text.clear();
    }
  if (!input_.typedText().empty()) {
    GuiEvent& e = guiEvents_.emplace_back();
    e.type = GuiEventType::Key;
    e.key = 0;
    e.text.assign(input_.typedText());
  }
}

void App::takeTouchFromGui(const Touch& touch) {
  if (touch.phase != TouchPhase::Began) return;
  const glm::vec2 at{touch.position.x,
                     static_cast<float>(input_.screenHeight()) - touch.position.y};
  std::erase_if(guiEvents_, [&](const GuiEvent& e) {
    return e.type == GuiEventType::PointerDown && e.position == at;
  });
}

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

}  // namespace zep
