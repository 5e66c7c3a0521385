/*
 * Each update tests this frame's input against the element on its own object and asks the app for
 * a scene, remembering nothing between frames.
 */
#include "game/menus/back_buttons.h"

#include "engine/app/app.h"
#include "game/menus/touch_hits.h"

namespace game::menus {

ZEP_REGISTER(ikincimenu, "ikincimenu") { f.field("banergizle", &ikincimenu::banergizle); }
ZEP_REGISTER(anamenuyadon, "anamenuyadon") {}

void ikincimenu::update() {
  zep::App& a = zep::appOf(*this);
  zep::UiImage& element = ownElement(*this);
  if (a.device().isMobile()) {
    // The body runs once per touch that began on the button, so two fingers landing in one frame
    // repeat both calls.
    forEachTouchHit(a.input(), element, [&] {
      banergizle->setActive(true);
      a.loadScene("anasayfa");
    });
  } else if (clickHit(a.input(), element)) {
    a.loadScene("anasayfa");
  }
}

void anamenuyadon::update() {
  zep::App& a = zep::appOf(*this);
  zep::UiImage& element = ownElement(*this);
  if (a.device().isMobile())
    forEachTouchHit(a.input(), element, [&] { a.loadScene("main_menu"); });
  else if (clickHit(a.input(), element))
    a.loadScene("main_menu");
}

}  // namespace game::menus
