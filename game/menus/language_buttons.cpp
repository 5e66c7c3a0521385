/*
 * Both buttons share one hit test and differ in what follows: dilsec writes the language
 * preference and then loads its own scene, while girisedon reads that preference to pick the entry
 * scene.
 */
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
  zep::App& a = zep::appOf(c);
  zep::UiImage& element = ownElement(c);
  if (!a.device().isMobile()) return clickHit(a.input(), element);
  // Several touches in one frame collapse into a single true, so the caller acts once.
  bool hit = false;
  forEachTouchHit(a.input(), element, [&] { hit = true; });
  return hit;
}
}  // namespace

void dilsec::update() {
  if (!pressed(*this)) return;
  zep::appOf(*this).prefs().setString(kLanguageKey, dil);
  world().loadScene(sahne);
}

void girisedon::update() {
  if (pressed(*this)) world().loadScene(entryScene(zep::appOf(*this).prefs()));
}

}  // namespace game::menus
