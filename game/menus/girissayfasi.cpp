#include "game/menus/girissayfasi.h"

#include "engine/app/app.h"
#include "game/menus/entry_language.h"
#include "game/menus/store_links.h"
#include "game/menus/touch_hits.h"

namespace game::menus {

ZEP_REGISTER(girissayfasi, "girissayfasi") {
  f.field("tipoBotonn", &girissayfasi::tipoBotonn);
  f.field("kamyon", &girissayfasi::kamyon);
  f.field("menu", &girissayfasi::menu);
  f.field("yuklen", &girissayfasi::yuklen);
}

void girissayfasi::update() {
  zep::App& a = zep::appOf(*this);
  zep::UiImage& element = ownElement(*this);
  if (a.device().platform() == zep::Platform::EditorWindows) {
    if (clickHit(a.input(), element)) press();
  } else {
    forEachTouchHit(a.input(), element, [this] { press(); });
  }
}

void girissayfasi::calis() {
  kamyon->setActive(false);
  menu->setActive(false);
  yuklen->setEnabled(true);
}

void girissayfasi::press() {
  zep::App& a = zep::appOf(*this);
  // The loading picture that calis puts up is drawn before the scene goes: the scene
  // changes at the end of the next frame, not of this one.
  switch (tipoBotonn) {
    case Botonn::oyna:
      calis();
      a.loadSceneAfterThisFrame("main_menu");
      break;
    case Botonn::ayar:
      calis();
      a.loadSceneAfterThisFrame(languageScene(a.prefs()));
      break;
    case Botonn::market: a.device().openUrl(publisherPage(a.device().webSettings())); break;
    case Botonn::arka: a.loadScene("yaziyaz"); break;
  }
}

}  // namespace game::menus
