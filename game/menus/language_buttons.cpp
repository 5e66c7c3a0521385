#include "game/menus/language_buttons.h"

#include "engine/app/app.h"
#include "game/menus/entry_language.h"
#include "game/menus/touch_hits.h"

namespace game::menus {

ZEP_REGISTER(dilsec, "dilsec") {
  f.field("dil", &dilsec::dil);
  f.field("sahne", &dilsec::sahne);
}
ZEP_REGISTER(girisedon, "girisedon") {}

namespace {
// Whether the element on c's object was touched (mobile) or clicked (elsewhere) this frame.
bool pressed(zep::Component& c) {
  zep::App& a = c.app();
  zep::UiImage& element = ownElement(c);
  if (!a.device().isMobile()) return clickHit(a.input(), element);
  bool hit = false;
  forEachTouchHit(a.input(), element, [&] { hit = true; });
  return hit;
}
}  // namespace

void dilsec::update() {
  if (!pressed(*this)) return;
  app().prefs().setString(kLanguageKey, dil);
  app().loadScene(sahne);
}

void girisedon::update() {
  if (pressed(*this)) app().loadScene(entryScene(app().prefs()));
}

}  // namespace game::menus
