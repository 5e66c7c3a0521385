#include "engine/ui/pointer_events.h"

#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/gui.h"
#include "engine/ui/ui_elements.h"
#include "engine/ui/ui_image.h"

namespace zep {

namespace {

// Which object each pointer pressed. Slots are reused, so steady play allocates nothing.
class PointerPresses : public System {
 public:
  explicit PointerPresses(World&) { slots_.reserve(16); }

  void useGui(Gui& gui) { gui_ = &gui; }

  void press(int pointer, SceneObject& target) {
    Slot* free = nullptr;
    for (Slot& s : slots_) {
      if (s.used && s.pointer == pointer) {
        free = &s;
        break;
      }
      if (!s.used && !free) free = &s;
    }
    if (!free) free = &slots_.emplace_back();
    free->used = true;
    free->pointer = pointer;
    free->target = target.weak_from_this();
  }

  // The object the pointer pressed (nullptr: none, or it is gone); forgets the press.
  std::shared_ptr<Object> release(int pointer) {
    for (Slot& s : slots_)
      if (s.used && s.pointer == pointer) {
        s.used = false;
        std::shared_ptr<Object> target = s.target.lock();
        s.target.reset();
        return target;
      }
    return nullptr;
  }

  // A scene change forgets every press, the GUI's included: a finger that lifts in the
  // new scene must not click whatever stands where the old scene's button was.
  void sceneUnloading() override {
    for (Slot& s : slots_) {
      s.used = false;
      s.target.reset();
    }
    if (gui_) gui_->resetInteraction();
  }

 private:
  struct Slot {
    bool used = false;
    int pointer = 0;
    std::weak_ptr<Object> target;
  };
  Gui* gui_ = nullptr;
  std::vector<Slot> slots_;
};

// The mouse is a pointer of its own, apart from every finger id.
constexpr int kMousePointer = -0x7FFF;

template <class Call>
void notify(World& app, SceneObject& object, const char* what, Call call) {
  // By index: a handler may add components to its own object.
  const auto& components = object.components();
  for (size_t i = 0; i < components.size(); ++i) {
    Component& c = *components[i];
    if ((c.type().callbacks & kPointerEvents) && c.isActiveAndEnabled())
      app.lifecycle().invoke(c, what, call);
  }
}

void pointerDown(World& app, const UiElements& elements, PointerPresses& presses, int pointer,
                 glm::vec2 position) {
  // An overlay that is up takes the press from whatever lies outside it: only its own
  // elements are hit, whatever stands behind them.
  UiImage* hit = elements.topmostAt(position, app.touchOverlayUp());
  if (!hit) {
    presses.release(pointer);
    return;
  }
  SceneObject& object = hit->object();
  const std::shared_ptr<Object> keep = object.shared_from_this();  // alive through handlers
  presses.press(pointer, object);
  notify(app, object, "onPointerDown", [](Component& c) { c.onPointerDown(); });
}

void pointerUp(World& app, PointerPresses& presses, int pointer) {
  std::shared_ptr<Object> target = presses.release(pointer);
  auto* object = static_cast<SceneObject*>(target.get());
  if (!object) return;  // destroyed since the press
  notify(app, *object, "onPointerUp", [](Component& c) { c.onPointerUp(); });
}

}  // namespace

void dispatchPointerEvents(World& app, Gui& gui) {
  const Input& input = app.input();
  const bool mouse = !app.device().isMobile();
  // Both are made in the first frame whatever happens: the presses also reset the GUI on
  // scene changes, and an element first enabled from inside a system's step (a contact
  // callback) must not create a system while the App walks its systems.
  PointerPresses& presses = app.system<PointerPresses>();
  presses.useGui(gui);
  UiElements& elements = app.system<UiElements>();
  // Under an overlay the game sees no touch, but the overlay's own elements do.
  for (const Touch& t : app.touchOverlayUp() ? input.allTouches() : input.touches()) {
    if (t.phase == TouchPhase::Began)
      pointerDown(app, elements, presses, t.fingerId, t.position);
    else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled)
      pointerUp(app, presses, t.fingerId);
  }
  if (mouse)
    for (const MouseButtonEvent& m : input.mouseEvents()) {
      if (m.button != 0) continue;
      if (m.down)
        pointerDown(app, elements, presses, kMousePointer, input.mousePosition());
      else
        pointerUp(app, presses, kMousePointer);
    }
}

}  // namespace zep
