// The touch and click tests the menu and promotion screens share: a touch hits an element when it
// began in this frame and lies inside it (the element's own hit test); a click is the primary mouse
// button going down this frame with the pointer inside it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/ui/ui_image.h"

namespace game::menus {

// Calls act() once for every touch that hit the element this frame, in touch-list order.
template <class Act>
void forEachTouchHit(const zep::Input& input, const zep::UiImage& element, Act act) {
  for (int i = 0; i < input.touchCount(); ++i) {
    const zep::Touch& t = input.touch(i);
    if (t.phase == zep::TouchPhase::Began && element.hitTest(t.position)) act();
  }
}

inline bool clickHit(const zep::Input& input, const zep::UiImage& element) {
  return input.mouseButtonDown(0) && element.hitTest(input.mousePosition());
}

// The screen element on an object; a missing one is a missing reference.
inline zep::UiImage& elementOn(zep::SceneObject& o) {
  zep::UiImage* e = o.getComponent<zep::UiImage>();
  if (!e) throw zep::MissingReference();
  return *e;
}

// The screen element on the component's own object.
inline zep::UiImage& ownElement(zep::Component& c) { return elementOn(c.object()); }

}  // namespace game::menus
